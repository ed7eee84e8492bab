// Image decoding (png seeds): decoded or refused with an error, never a crash or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/display/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        fw::ImageDecoder::decodeMemory(std::vector<std::uint8_t>(data, data + size), "fuzz.png");
    } catch (const std::exception&) {
    }
    return 0;
}
