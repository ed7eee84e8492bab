/*
 * Builds images, clips and texts for the game world from loaded textures. Image and clip requests
 * share one fallback: a missing name is traced once and replaced by a transparent texture, so
 * callers get a usable object either way.
 */
#include "game/core/AssetGameArt.h"

#include "debug/Debug.h"
#include "game/core/MovieClipGameClip.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "utils/AssetsDictionary.h"

namespace zindo {

namespace {
// One transparent 1x1 texture is made on the first call and shared by every missing picture.
std::shared_ptr<fw::Texture> emptyTexture() {
    static const std::shared_ptr<fw::Texture> texture = fw::Texture::fromColor(1, 1, 0x00000000, 1.0);
    return texture;
}
}  // namespace

// Neither the asset manager nor the texture lists are owned here, so both must outlive this
// object.
AssetGameArt::AssetGameArt(const fw::AssetManager& assets, AssetsDictionary* textureLists)
    : assets_(assets), textureLists_(textureLists) {}

void AssetGameArt::traceMissing(const std::string& name) {
    // The insert succeeds only for a new name, which keeps a picture requested repeatedly from
    // filling the log.
    if (missing_.insert(name).second) {
        Debug::log("[AssetGameArt] no texture named " + name);
    }
}

std::shared_ptr<fw::DisplayObject> AssetGameArt::image(const std::string& textureName) {
    auto texture = assets_.getTexture(textureName);
    if (!texture) {
        traceMissing(textureName);
        texture = emptyTexture();
    }
    // The image keeps the requested name even when it shows the empty texture.
    return fw::Image::named(std::move(texture), textureName);
}

std::shared_ptr<IGameClip> AssetGameArt::clip(const std::string& texturePrefix, double fps) {
    auto textures = textureLists_ != nullptr ? textureLists_->getTextures(texturePrefix)
                                             : assets_.getTextures(texturePrefix);
    if (textures.empty()) {
        traceMissing(texturePrefix);
        // Gives the movie one frame to hold, so it is never built from an empty list.
        textures.push_back(emptyTexture());
    }
    auto movie = std::make_shared<fw::MovieClip>(std::move(textures), fps);
    movie->setName(texturePrefix);
    // The clip is handed over stopped, so it is up to the caller to start it.
    movie->stop();
    return std::make_shared<MovieClipGameClip>(std::move(movie));
}

std::shared_ptr<fw::DisplayObject> AssetGameArt::text(const std::string& text, double width, double height,
                                                      const std::string& fontName, double fontSize,
                                                      std::uint32_t color) {
    auto field = std::make_shared<fw::TextField>(width, height, text, fontName, fontSize, color);
    field->setHAlign(fw::TextField::HAlign::Center);
    field->setVAlign(fw::TextField::VAlign::Center);
    field->setAutoScale(true);
    return field;
}

}  // namespace zindo
