/*
 * Builds a panel whose texture must already be loaded when the constructor runs.
 */
#include "ui/Scale9BG.h"

#include <stdexcept>

#include "platform/assets/AssetManager.h"
#include "utils/Assets.h"

namespace zindo {

namespace {
// Evaluated before the base constructor, so a missing manager or texture throws here and no null
// texture reaches the base.
std::shared_ptr<fw::Texture> panelTexture() {
    const auto& assets = Assets::assets();
    auto texture = assets ? assets->getTexture("bg_9scale") : nullptr;
    if (!texture) {
        throw std::runtime_error("The panel texture \"bg_9scale\" is not loaded");
    }
    return texture;
}
}  // namespace

Scale9BG::Scale9BG() : fw::Scale9Image(panelTexture(), fw::Rectangle(9, 9, 66, 70)) {}

}  // namespace zindo
