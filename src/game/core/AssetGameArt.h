#pragma once

#include <set>
#include <string>

#include "game/core/IGameArt.h"
#include "platform/assets/AssetManager.h"

namespace zindo {

class AssetsDictionary;

// The game world's pictures from the asset manager: still images by texture name, animations over the
// texture list of a prefix (through the texture-list cache when one is given), and bitmap-font texts. A
// texture that is not loaded gives an empty, invisible picture and one debug trace naming it, so a missing
// picture never stops a run.
class AssetGameArt : public IGameArt {
public:
    explicit AssetGameArt(const fw::AssetManager& assets, AssetsDictionary* textureLists = nullptr);

    std::shared_ptr<fw::DisplayObject> image(const std::string& textureName) override;
    std::shared_ptr<IGameClip> clip(const std::string& texturePrefix, double fps) override;
    std::shared_ptr<fw::DisplayObject> text(const std::string& text, double width, double height,
                                            const std::string& fontName, double fontSize,
                                            std::uint32_t color) override;

private:
    void traceMissing(const std::string& name);

    const fw::AssetManager& assets_;
    AssetsDictionary* textureLists_;
    std::set<std::string> missing_;
};

}  // namespace zindo
