#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Rectangle.h"
#include "platform/display/Texture.h"

namespace fw {

// Named regions of one texture. The region file is XML:
//   <TextureAtlas imagePath="sheet.png">
//     <SubTexture name="coin0001" x="0" y="0" width="20" height="20"
//                 [frameX="-2" frameY="-1" frameWidth="24" frameHeight="22"] [rotated="true"]/>
//   </TextureAtlas>
// Attributes come in any order; numbers are pixels of the image (divided by the texture's scale here);
// frame* place trimmed art in its original box; rotated marks a region stored turned by 90 degrees.
// Region textures are made once and shared: removing the atlas does not invalidate those in use.
class TextureAtlas {
public:
    struct Region {
        std::string name;
        Rectangle region;                // pixels of the image
        std::optional<Rectangle> frame;  // pixels; only when frameWidth and frameHeight are positive
        bool rotated = false;
        int line = 0;  // in the region file, for messages
    };
    struct Description {
        std::string imagePath;  // as written; empty when absent
        std::vector<Region> regions;
    };

    // Parses a region file; throws AssetError naming the file and line for malformed XML, a root that is
    // not <TextureAtlas>, and SubTextures without a name or with missing, non-numeric or negative sizes.
    static Description parse(std::string_view xml, const std::string& fileName);
    static Description parseFile(const std::string& path);

    explicit TextureAtlas(std::shared_ptr<Texture> texture);
    // Throws AssetError when a region lies outside the texture.
    TextureAtlas(std::shared_ptr<Texture> texture, const Description& description,
                 const std::string& fileName = {});

    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // The region's texture, or nullptr.
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // Frames of `prefix` (see NameOrder), in natural order.
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix) const;
    std::vector<std::string> getNames(std::string_view prefix = {}) const;
    bool hasRegion(std::string_view name) const { return getTexture(name) != nullptr; }
    std::size_t size() const { return textures_.size(); }

    // `region` and `frame` in points of the atlas texture. A name given twice replaces the region.
    void addRegion(const std::string& name, const Rectangle& region,
                   std::optional<Rectangle> frame = std::nullopt, bool rotated = false);
    void removeRegion(std::string_view name);

private:
    std::shared_ptr<Texture> texture_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace fw
