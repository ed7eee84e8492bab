#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace zindo {

// A button that only answers touches inside the circle centred on its bounds, whose radius is half its
// width less 8 points (a point on the rim is outside).
class RoundButton : public fw::Button {
public:
    explicit RoundButton(std::shared_ptr<fw::Texture> upState, std::string text = "",
                         std::shared_ptr<fw::Texture> downState = nullptr);

    fw::DisplayObject* hitTest(const fw::Point& localPoint, bool forTouch = false) override;
};

}  // namespace zindo
