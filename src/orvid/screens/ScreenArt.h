#pragma once

#include <functional>
#include <memory>
#include <string>

namespace fw {
class Button;
class DisplayObjectContainer;
class Image;
}  // namespace fw

namespace zindo::orvid {

// Small helpers the edition's screens share to lay out the baked art: images and buttons by texture
// name (nothing when the texture is missing, with the asset manager's trace), the landscape backdrop,
// and the content scale that pictures drawn at run time are rasterised at.
class ScreenArt {
public:
    ScreenArt() = delete;

    static std::shared_ptr<fw::Image> image(const std::string& textureName);
    // A button whose "triggered" plays the click family at 0.4 and then calls `onTriggered`; `label` is a
    // translation key (none: no label).
    static std::shared_ptr<fw::Button> button(const std::string& textureName,
                                              std::function<void()> onTriggered,
                                              const std::string& label = "");
    // Sky, mountains, clouds and land across the whole stage.
    static void addBackdrop(fw::DisplayObjectContainer& screen);

    static double contentScale() { return contentScale_; }
    static void setContentScale(double scale) { contentScale_ = scale > 0 ? scale : 1.0; }

private:
    static inline double contentScale_ = 1.0;
};

}  // namespace zindo::orvid
