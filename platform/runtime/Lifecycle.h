#pragma once

#include <string>
#include <vector>

#include "platform/runtime/CallbackList.h"

namespace fw {

// Application lifecycle as the game sees it: activate and deactivate (window focus and minimise on the
// desktop, the system's own on mobile), invoke with the launch arguments, and the back key (Escape on the
// desktop). The backend calls the trigger operations; listeners run inside the uncaught-error guard.
class Lifecycle {
public:
    CallbackList<> activated;
    CallbackList<> deactivated;
    CallbackList<const std::vector<std::string>&> invoked;
    CallbackList<> backKey;

    // Only real changes are announced: a second activate in a row is ignored.
    void activate();
    void deactivate();
    // Remembers the arguments, so that a listener added later can still read them.
    void invoke(std::vector<std::string> arguments);
    void pressBack();

    bool isActive() const { return active_; }
    const std::vector<std::string>& arguments() const { return arguments_; }

    static Lifecycle& instance();

private:
    bool active_ = true;
    std::vector<std::string> arguments_;
};

}  // namespace fw
