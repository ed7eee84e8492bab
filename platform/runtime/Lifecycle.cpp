/*
 * Turns backend triggers into signals. One flag, active from the start, filters the activate and
 * deactivate pair, so the first announcement of that pair can only be a deactivation.
 */
#include "platform/runtime/Lifecycle.h"

#include "platform/core/UncaughtErrors.h"

namespace fw {

void Lifecycle::activate() {
    if (active_) {
        return;
    }
    // The flag changes before the dispatch, so a listener that asks isActive() already sees the
    // new state.
    active_ = true;
    UncaughtErrors::guard("activate", [this] { activated.dispatch(); });
}

void Lifecycle::deactivate() {
    if (!active_) {
        return;
    }
    active_ = false;
    UncaughtErrors::guard("deactivate", [this] { deactivated.dispatch(); });
}

void Lifecycle::invoke(std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
    const std::vector<std::string> current = arguments_;  // a listener may invoke again
    UncaughtErrors::guard("invoke", [&] { invoked.dispatch(current); });
}

void Lifecycle::pressBack() {
    UncaughtErrors::guard("back key", [this] { backKey.dispatch(); });
}

Lifecycle& Lifecycle::instance() {
    static Lifecycle lifecycle;
    return lifecycle;
}

}  // namespace fw
