#pragma once

#include <filesystem>

#include "baker/lib/Raster.h"

namespace zindo::tools {

// PNG and JPEG files. Errors throw std::runtime_error naming the file.
class ImageFile {
public:
    static void writePng(const std::filesystem::path& path, const Raster& image);
    // JPEG has no alpha: the picture is laid over `background` (0xRRGGBB) first.
    static void writeJpeg(const std::filesystem::path& path, const Raster& image, int quality = 90,
                          unsigned background = 0x000000);
    static Raster readPng(const std::filesystem::path& path);
    static Raster readJpeg(const std::filesystem::path& path);
};

}  // namespace zindo::tools
