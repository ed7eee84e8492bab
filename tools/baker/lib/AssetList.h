#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zindo::tools {

enum class AssetKind { Single, Frames, NineSlice, ThreeSlice, Picture, Font, Sound };

// One item of the asset list (assets/list/*.json).
struct AssetEntry {
    std::string name;
    AssetKind kind = AssetKind::Single;
    std::string family;    // the list file's family
    std::string file;      // the list file it came from
    bool pending = false;  // its family has not been drawn yet
    std::string drawing;   // drawing name (defaults to name)
    // Regions and pictures.
    std::string atlas;  // regions: the atlas holding it
    int page2x = 0;     // regions: page of the atlas at scale 2 (0 = the atlas itself)
    double width = 0;   // points
    double height = 0;
    double pivotX = 0.5;  // fractions of the size (documentation of where the art is anchored)
    double pivotY = 0.5;
    int frames = 1;
    // Frame lists whose frames differ in size (a frame's width can be read by the game, e.g. as a
    // radius): one (width, height) per frame in points; empty when every frame has `width` x `height`.
    std::vector<std::pair<double, double>> frameSizes;
    bool noTrim = false;
    std::vector<double> grid;  // nine-slice x, y, w, h; three-slice fixed, stretchable
    std::string type = "png";  // pictures: file extension
    std::vector<int> scales{1, 2};
    // Fonts.
    std::string source;
    std::string fallback;
    int fontSize = 0;    // pixels at scale 1
    double outline = 0;  // points
    // Characters the font holds besides the French set: every character of the texts of the listed
    // data files ("texts", paths from the assets folder) and of the code point ranges ("ranges").
    std::vector<char32_t> extraChars;
};

struct AtlasSpec {
    std::string name;
    int pages2x = 1;
};

// The list of every asset the game names, read from one folder of JSON files. Errors name the file.
class AssetList {
public:
    static AssetList load(const std::filesystem::path& folder);

    const std::vector<AssetEntry>& assets() const { return assets_; }
    const std::vector<AtlasSpec>& atlases() const { return atlases_; }
    const AtlasSpec* atlas(const std::string& name) const;

    // The size in points of frame `frame` (the asset's size unless it lists frame sizes).
    static std::pair<double, double> frameSize(const AssetEntry& entry, int frame);
    // Region names of an asset in play order: frame lists get "_00", "_01"... (wider when needed).
    static std::vector<std::string> regionNames(const AssetEntry& entry);
    // The page file of an atlas: page 0 is the atlas name, page n the name followed by n.
    static std::string pageName(const std::string& atlas, int page);
    static const char* kindName(AssetKind kind);

private:
    std::vector<AssetEntry> assets_;
    std::vector<AtlasSpec> atlases_;
};

}  // namespace zindo::tools
