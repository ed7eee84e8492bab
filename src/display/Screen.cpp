/*
 * Routes removal from the stage into one teardown, and wraps each back-key handler so that
 * PopUpBackKey is asked first and an empty handler is harmless.
 */
#include "display/Screen.h"

#include "platform/core/Event.h"
#include "ui/PopUpBackKey.h"

namespace zindo {

Screen::Screen() {
    addEventListener(fw::Event::REMOVED_FROM_STAGE, fw::ListenerKey(this, "onRemovedFromStage"),
                     [this](fw::Event& e) {
                         if (e.target() == this) {
                             onRemovedFromStage();
                         }
                     });
}

void Screen::setBackButtonHandler(std::function<void()> handler) {
    fw::Screen::setBackButtonHandler([handler = std::move(handler)] {
        if (!PopUpBackKey::handle() && handler) {
            handler();
        }
    });
}

void Screen::onRemovedFromStage() {
    // A screen already disposed is left alone, so its children are not torn down twice.
    if (isDisposed()) {
        return;
    }
    removeChildren(0, -1, true);
    dispose();
}

}  // namespace zindo
