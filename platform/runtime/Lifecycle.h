#pragma once

#include <string>
#include <vector>

#include "platform/core/Signal.h"

namespace fw {

// Application lifecycle as the game sees it: activate and deactivate (window focus and minimise on the
// desktop, the system's own on mobile), invoke with the launch arguments, and the back key (Escape on the
// desktop). The backend calls the trigger operations; each announcement runs inside the uncaught-error guard.
class Lifecycle {
public:
    Signal<> activated;
    Signal<> deactivated;
    Signal<const std::vector<std::string>&> invoked;
    Signal<> backKey;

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
