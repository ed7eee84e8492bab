#pragma once

#include <memory>

namespace fw {
class AssetManager;
}

namespace zindo {

// The static holder of the one asset manager: every part of the game reaches textures, atlases, fonts
// and sounds through Assets::assets().
class Assets {
public:
    // A static holder: constructing it throws "Don't".
    Assets();

    // Makes the asset manager for that texture scale, keeps it and returns it (the bootstrap calls it).
    static std::shared_ptr<fw::AssetManager> create(double scaleFactor, bool useMipMap = false);
    // The asset manager (nullptr before create).
    static const std::shared_ptr<fw::AssetManager>& assets();
    // Forgets the manager (the application's end, tests).
    static void release();
};

}  // namespace zindo
