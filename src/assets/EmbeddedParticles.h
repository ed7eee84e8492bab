#pragma once

#include <string_view>

namespace zindo::story {

// Particle-emitter configurations built into the program.
class EmbeddedParticles {
public:
    EmbeddedParticles() = delete;

    // The sparkle that bursts from a star of the result panel as it lights: a short spray of small stars
    // thrown upwards and falling back, fading out, at most 30 at once.
    static const std::string_view stardustParticleXML;
};

}  // namespace zindo::story
