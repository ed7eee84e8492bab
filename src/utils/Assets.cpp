#include "utils/Assets.h"

#include <stdexcept>

#include "platform/assets/AssetManager.h"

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

}  // namespace zindo
