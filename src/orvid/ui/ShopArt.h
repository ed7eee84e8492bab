#pragma once

#include <memory>
#include <string>

namespace fw {
class Image;
class Texture;
}  // namespace fw

namespace zindo::orvid {

// The baked pictures of the shop and its widgets, by texture name from the asset manager. A picture the
// shop needs and the manager does not hold is an error of the bake: it throws naming the texture.
class ShopArt {
public:
    ShopArt() = delete;

    static std::shared_ptr<fw::Texture> texture(const std::string& name);
    // An image of the texture, named after it (scene tests find it by that name).
    static std::shared_ptr<fw::Image> image(const std::string& name);
};

}  // namespace zindo::orvid
