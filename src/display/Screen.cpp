#include "display/Screen.h"

#include "platform/core/Event.h"

namespace zindo {

Screen::Screen() {
    addEventListener(fw::Event::REMOVED_FROM_STAGE, fw::ListenerKey(this, "onRemovedFromStage"),
                     [this](fw::Event& e) {
                         if (e.target() == this) {
                             onRemovedFromStage();
                         }
                     });
}

void Screen::onRemovedFromStage() {
    if (isDisposed()) {
        return;
    }
    removeChildren(0, -1, true);
    dispose();
}

}  // namespace zindo
