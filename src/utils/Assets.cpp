#include "utils/Assets.h"

#include <stdexcept>

#include "platform/assets/AssetManager.h"
#include "platform/display/Image.h"

namespace zindo {

namespace {
std::shared_ptr<fw::AssetManager>& holder() {
    static std::shared_ptr<fw::AssetManager> manager;
    return manager;
}
}  // namespace

Assets::Assets() {
    throw std::logic_error("Don't");
}

std::shared_ptr<fw::AssetManager> Assets::create(double scaleFactor, bool useMipMap) {
    // Textures are drawn without mipmaps by the batcher; the flag is kept for the callers' sake.
    (void)useMipMap;
    holder() = std::make_shared<fw::AssetManager>(scaleFactor);
    return holder();
}

const std::shared_ptr<fw::AssetManager>& Assets::assets() {
    return holder();
}

void Assets::release() {
    holder().reset();
}

std::shared_ptr<fw::Image> Assets::image(const std::string& textureName) {
    const auto& manager = assets();
    auto texture = manager ? manager->getTexture(textureName) : nullptr;
    return texture ? fw::Image::named(std::move(texture), textureName) : nullptr;
}

}  // namespace zindo
