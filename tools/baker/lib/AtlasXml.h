#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "baker/lib/Raster.h"

namespace zindo::tools {

// One region of an atlas page, in pixels. The frame is where the trimmed picture sits inside its
// untrimmed size: frameX and frameY are the negated trim offsets (0 or below), as region readers expect.
struct AtlasRegion {
    std::string name;
    PixelRect rect;
    int frameX = 0;
    int frameY = 0;
    int frameWidth = 0;
    int frameHeight = 0;
};

// Writes the region file of an atlas page:
// <TextureAtlas imagePath="x.png"><SubTexture name x y width height frameX frameY frameWidth frameHeight/>...
class AtlasXml {
public:
    static std::string toXml(const std::string& imagePath, std::vector<AtlasRegion> regions);
    static void write(const std::filesystem::path& path, const std::string& imagePath,
                      const std::vector<AtlasRegion>& regions);
    static std::string escape(const std::string& text);
};

}  // namespace zindo::tools
