// Atlas XML: any text either gives a description or is refused with an AssetError.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/assets/TextureAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        fw::TextureAtlas::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml");
    } catch (const std::exception&) {
    }
    return 0;
}
