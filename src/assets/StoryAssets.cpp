/*
 * Looks pictures up by name in the shared asset manager and supplies substitutes for absent ones.
 * The other lookups go through texture(), so a missing name is recorded in missing_ whichever way
 * it was asked for.
 */
#include "assets/StoryAssets.h"

#include <algorithm>

#include "debug/Debug.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "utils/Assets.h"

namespace zindo::story {

std::shared_ptr<fw::Texture> StoryAssets::texture(const std::string& name) {
    const auto& assets = Assets::assets();
    auto found = assets ? assets->getTexture(name) : nullptr;
    // The insert succeeds only for a name not yet in the set, which limits the log to one line per
    // name until forget(). With no asset manager set, a name counts as missing too.
    if (!found && missing_.insert(name).second) {
        Debug::log("The story picture \"" + name + "\" is not loaded");
    }
    return found;
}

std::shared_ptr<fw::Texture> StoryAssets::textureOrStandIn(const std::string& name, int width, int height) {
    if (auto found = texture(name)) {
        return found;
    }
    return fw::Texture::fromColor(std::max(1, width), std::max(1, height), 0xFF59312F);
}

std::shared_ptr<fw::Image> StoryAssets::image(const std::string& name) {
    auto found = texture(name);
    if (!found) {
        return nullptr;
    }
    auto picture = std::make_shared<fw::Image>(found);
    picture->setName(name);
    return picture;
}

std::shared_ptr<fw::Image> StoryAssets::imageOrBlank(const std::string& name, double width, double height) {
    if (auto picture = image(name)) {
        return picture;
    }
    // The cast drops fractions, so a width of 0.5 becomes 0 and is raised to 1 to keep the texture
    // from being empty.
    auto blank = std::make_shared<fw::Image>(fw::Texture::fromColor(
        std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height)), 0x00000000));
    blank->setName(name);
    return blank;
}

}  // namespace zindo::story
