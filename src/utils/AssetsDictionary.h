#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class AssetManager;
class Texture;
}  // namespace fw

namespace zindo {

// Keeps the animation frame lists the game core asks for by name prefix, so the asset manager is asked
// once per screen; the screen loader cleans it at every switch, since the atlases may be gone.
class AssetsDictionary {
public:
    using TextureList = std::vector<std::shared_ptr<fw::Texture>>;

    // Binds the asset manager and makes a fresh instance with an empty cache.
    static void init(std::shared_ptr<fw::AssetManager> assetManager);
    // Throws "You need to init this class" while no asset manager is bound.
    static AssetsDictionary& instance();
    // Unbinds (the application's end, tests).
    static void release();

    const TextureList& getTextures(const std::string& name);
    void clean();
    std::size_t size() const { return textureDictionary_.size(); }

private:
    std::map<std::string, TextureList> textureDictionary_;
};

}  // namespace zindo
