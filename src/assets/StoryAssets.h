#pragma once

#include <memory>
#include <set>
#include <string>

namespace fw {
class Image;
class Texture;
}  // namespace fw

namespace zindo::story {

// How the story screens reach their pictures: textures and images by name from the asset manager. A
// texture that is not loaded gives nullptr and one trace naming it (once per name), so a missing atlas
// never stops a screen: the screen shows what it has and its buttons still lead away.
class StoryAssets {
public:
    StoryAssets() = delete;

    static std::shared_ptr<fw::Texture> texture(const std::string& name);
    // An image of the texture, named after it; nullptr when the texture is missing.
    static std::shared_ptr<fw::Image> image(const std::string& name);
    // An image of the texture or, when it is missing, a transparent stand-in of the given size (so that
    // what is laid out against it keeps its place).
    static std::shared_ptr<fw::Image> imageOrBlank(const std::string& name, double width, double height);
    // The texture or, when it is missing, a plain stand-in of the given size, so that a button keeps a
    // size the player can press.
    static std::shared_ptr<fw::Texture> textureOrStandIn(const std::string& name, int width, int height);
    // The names asked for and not found since the last forget().
    static const std::set<std::string>& missing() { return missing_; }
    static void forget() { missing_.clear(); }

private:
    static inline std::set<std::string> missing_;
};

}  // namespace zindo::story
