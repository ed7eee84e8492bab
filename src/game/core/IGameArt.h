#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/core/IGameClip.h"
#include "platform/display/DisplayObject.h"

namespace zindo {

// Where the game world takes its pictures from: still images by texture name, animations by the prefix
// of their texture list, and the few texts drawn inside the world (checkpoint numbers). The application
// builds it over its asset manager; tests give a fake with known sizes and frame counts.
class IGameArt {
public:
    virtual ~IGameArt() = default;

    // A still picture of the named texture, pivot at its top-left corner.
    virtual std::shared_ptr<fw::DisplayObject> image(const std::string& textureName) = 0;
    // An animation over the texture list of that prefix, stopped on its first frame until played.
    virtual std::shared_ptr<IGameClip> clip(const std::string& texturePrefix, double fps) = 0;
    // A text box of the given size with the text centred both ways, shrunk to fit.
    virtual std::shared_ptr<fw::DisplayObject> text(const std::string& text, double width, double height,
                                                    const std::string& fontName, double fontSize,
                                                    std::uint32_t color) = 0;
};

}  // namespace zindo
