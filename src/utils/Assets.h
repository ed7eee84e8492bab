#pragma once

#include <memory>
#include <string>

namespace fw {
class AssetManager;
class Image;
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
    // An image of the loaded texture of that name, named after it; nullptr when no such texture is loaded.
    static std::shared_ptr<fw::Image> image(const std::string& textureName);
};

}  // namespace zindo
