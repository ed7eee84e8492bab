// Particle files: parsed or refused with an error.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/display/ParticleConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        fw::ParticleConfig::fromXml(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.pex");
    } catch (const std::exception&) {
    }
    return 0;
}
