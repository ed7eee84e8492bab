#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/assets/AssetManager.h"
#include "utils/Assets.h"

namespace zindo::test {

// Adds the run screen's baked atlas ("gamesheet": the hero, the wheels, the revive offer's pictures) to
// the asset manager of a scene that already holds the edition's sheet.
inline void loadGameSheet() {
    const std::filesystem::path app = ZINDO_APP_DIR;
    const auto& assets = Assets::assets();
    if (!assets) {
        throw std::logic_error("no asset manager to add the game sheet to");
    }
    assets->enqueue((app / "textures/1x/gamesheet.png").string());
    assets->enqueue((app / "textures/1x/gamesheet.xml").string());
    assets->loadQueueNow();
    if (!assets->errors().empty()) {
        throw std::runtime_error("the game sheet does not load: " + assets->errors().front());
    }
}

}  // namespace zindo::test
