// Image decoding (jpeg seeds): decoded or refused with an error, never a crash or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <vector>

#include "platform/display/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    int width = -1;
    int height = -1;
    try {
        const auto image = fw::ImageDecoder::decodeMemory(bytes, "fuzz.jpeg");
        width = image.width;
        height = image.height;
    } catch (const std::exception&) {
    }
    // The checks at load time pass or refuse with an error; what they pass and decodes has their size.
    try {
        const auto header = fw::ImageDecoder::inspect(bytes, "fuzz.jpeg");
        if (width >= 0 && (header.width != width || header.height != height)) {
            std::abort();
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
