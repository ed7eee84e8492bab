// Bitmap-font files (text and XML forms): parsed or refused with an error.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/assets/BitmapFontDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        fw::BitmapFontDescription::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                         "fuzz.fnt");
    } catch (const std::exception&) {
    }
    return 0;
}
