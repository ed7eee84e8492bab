#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/AssetList.h"
#include "baker/lib/AtlasXml.h"
#include "baker/lib/Raster.h"

namespace zindo::tools {

// Draws every region of the list's ready families at scale 1 and 2, trims them (keeping their frame)
// unless flagged no-trim, packs them onto the atlas pages and writes textures/{s}x/<page>.png + .xml;
// writes the single pictures beside them.
class AtlasBaker {
public:
    struct Picture {
        std::string name;
        Raster pixels;  // untrimmed
        bool noTrim = false;
    };
    struct Page {
        std::string name;
        Raster pixels;
        std::vector<AtlasRegion> regions;
    };

    AtlasBaker(const AssetList& list, const ArtRegistry& art, unsigned jobs);

    // Names of ready assets without a drawing (the bake refuses to run while any is missing).
    std::vector<std::string> missingDrawings() const;

    // Rasterises one asset frame at a scale: a transparent canvas of ceil(size x scale) pixels.
    static Raster render(const DrawFn& fn, double width, double height, double scale, int frame,
                         int frameCount);
    // Trims and packs pictures onto one page; throws when they do not fit on maxSize x maxSize.
    static Page packPage(const std::string& name, std::vector<Picture> pictures, int maxSize, int padding);

    // Bakes everything into outDir (build/app); returns the number of files written.
    int bake(const std::filesystem::path& outDir) const;

private:
    const AssetList& list_;
    const ArtRegistry& art_;
    unsigned jobs_;
};

}  // namespace zindo::tools
