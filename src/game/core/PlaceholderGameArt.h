#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/IGameArt.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/Texture.h"

namespace zindo {

// The game's pictures from an asset manager, with a plain coloured disc or square in place of every
// texture the manager does not hold, so a level can be looked at before all of its art exists (the bare
// level screen). Wheels and coins draw as discs, everything else as squares.
class PlaceholderGameArt : public IGameArt {
public:
    PlaceholderGameArt(const fw::AssetManager& assets, IGameArt& real);

    std::shared_ptr<fw::DisplayObject> image(const std::string& textureName) override;
    std::shared_ptr<IGameClip> clip(const std::string& texturePrefix, double fps) override;
    std::shared_ptr<fw::DisplayObject> text(const std::string& text, double width, double height,
                                            const std::string& fontName, double fontSize,
                                            std::uint32_t color) override;

    // The names drawn as stand-ins so far (the textures the manager did not hold), in name order.
    std::vector<std::string> placeholderNames() const;

private:
    std::shared_ptr<fw::Texture> placeholder(const std::string& name);

    const fw::AssetManager& assets_;
    IGameArt& real_;
    std::map<std::string, std::shared_ptr<fw::Texture>> placeholders_;
};

}  // namespace zindo
