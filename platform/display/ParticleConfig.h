#pragma once

#include <string>
#include <string_view>

namespace fw {

// The settings of a particle emitter. Angles are radians, times seconds, sizes points, colours RGBA in
// [0, 1]; every "...Variance" spreads its value uniformly by +/- that amount. fromXml reads the common
// particle-designer XML (<particleEmitterConfig> with <angle value="…"/> in degrees, <startColor red=…/>,
// and so on); missing elements keep the defaults below.
class ParticleConfig {
public:
    struct Color {
        double r = 1.0;
        double g = 1.0;
        double b = 1.0;
        double a = 1.0;
    };
    enum class EmitterType { Gravity, Radial };

    EmitterType emitterType = EmitterType::Gravity;
    double emitterX = 0.0;
    double emitterY = 0.0;
    double emitterXVariance = 0.0;
    double emitterYVariance = 0.0;
    int maxParticles = 100;
    double lifespan = 1.0;
    double lifespanVariance = 0.0;
    double startSize = 20.0;
    double startSizeVariance = 0.0;
    double endSize = 20.0;
    double endSizeVariance = 0.0;
    double emitAngle = 0.0;
    double emitAngleVariance = 0.0;
    double startRotation = 0.0;
    double startRotationVariance = 0.0;
    double endRotation = 0.0;
    double endRotationVariance = 0.0;
    // Gravity emitter.
    double speed = 100.0;
    double speedVariance = 0.0;
    double gravityX = 0.0;
    double gravityY = 0.0;
    double radialAcceleration = 0.0;
    double radialAccelerationVariance = 0.0;
    double tangentialAcceleration = 0.0;
    double tangentialAccelerationVariance = 0.0;
    // Radial emitter.
    double maxRadius = 100.0;
    double maxRadiusVariance = 0.0;
    double minRadius = 0.0;
    double minRadiusVariance = 0.0;
    double rotatePerSecond = 0.0;
    double rotatePerSecondVariance = 0.0;
    // Colours.
    Color startColor;
    Color startColorVariance{0.0, 0.0, 0.0, 0.0};
    Color endColor;
    Color endColorVariance{0.0, 0.0, 0.0, 0.0};
    // Emission time for start() without a duration; negative: until stopped.
    double duration = -1.0;
    // Additive blending (blend destination ONE in the designer file).
    bool additive = false;
    // The texture file named in the XML, if any (informational).
    std::string textureName;

    // Throws AssetError naming the file and line for malformed XML, a wrong root or a non-numeric value.
    static ParticleConfig fromXml(std::string_view xml, const std::string& fileName = {});
};

}  // namespace fw
