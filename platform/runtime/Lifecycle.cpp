#include "platform/runtime/Lifecycle.h"

namespace fw {

void Lifecycle::activate() {
    if (active_) {
        return;
    }
    active_ = true;
    activated.emit();
}

void Lifecycle::deactivate() {
    if (!active_) {
        return;
    }
    active_ = false;
    deactivated.emit();
}

void Lifecycle::invoke(std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
    const std::vector<std::string> current = arguments_;  // a listener may invoke again
    invoked.emit(current);
}

void Lifecycle::pressBack() {
    backKey.emit();
}

Lifecycle& Lifecycle::instance() {
    static Lifecycle lifecycle;
    return lifecycle;
}

}  // namespace fw
