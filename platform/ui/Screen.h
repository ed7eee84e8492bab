#pragma once

#include <functional>
#include <string>

#include "platform/ui/Control.h"

namespace fw {

class ScreenNavigator;

// A screen shown by a ScreenNavigator. The navigator tells it its id and itself before adding it, and
// calls its back handler when the device's back key is pressed while it is the active screen.
class Screen : public Control {
public:
    Screen();
    ~Screen() override;

    const std::string& screenID() const { return screenID_; }
    ScreenNavigator* owner() const { return owner_; }

    // What the back key does while this screen is shown; none: the key does nothing.
    const std::function<void()>& backButtonHandler() const { return backButtonHandler_; }
    void setBackButtonHandler(std::function<void()> handler) { backButtonHandler_ = std::move(handler); }

private:
    friend class ScreenNavigator;
    std::string screenID_;
    ScreenNavigator* owner_ = nullptr;
    std::function<void()> backButtonHandler_;
};

}  // namespace fw
