/*
 * Looks shop pictures up by name and turns a missing one into an exception, so callers get a
 * usable texture or a throw, with no null to check for.
 */
#include "orvid/ui/ShopArt.h"

#include <stdexcept>

#include "platform/assets/AssetManager.h"
#include "platform/display/Image.h"
#include "utils/Assets.h"

namespace zindo::orvid {

std::shared_ptr<fw::Texture> ShopArt::texture(const std::string& name) {
    const auto& assets = Assets::assets();
    // Having no asset manager counts as a missing texture.
    auto found = assets ? assets->getTexture(name) : nullptr;
    if (!found) {
        throw std::runtime_error("The shop's texture \"" + name + "\" is not loaded");
    }
    return found;
}

std::shared_ptr<fw::Image> ShopArt::image(const std::string& name) {
    return fw::Image::named(texture(name), name);
}

}  // namespace zindo::orvid
