/*
 * Checks that the buffer fits the stated size, then lets libpng's simplified API write the file in
 * one call.
 */
#include "platform/render/PngWriter.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

namespace fw {

void PngWriter::write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The signs are tested first, as a negative size would turn huge in the cast. A 2x3 picture
    // needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        throw std::runtime_error("Cannot write \"" + path + "\": pixel buffer does not match " +
                                 std::to_string(width) + "x" + std::to_string(height));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error("Cannot write \"" + path + "\": " + why);
    }
}

}  // namespace fw
