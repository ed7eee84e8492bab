/*
 * Routes the back key to the topmost pop-up, and lets a pop-up answer it by firing its button's
 * "triggered" event, so both ways of closing share one path.
 */
#include "ui/PopUpBackKey.h"

#include <memory>

#include "platform/core/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "ui/IBackKeyClosable.h"

namespace zindo {

bool PopUpBackKey::handle() {
    if (!fw::PopUpManager::hasInstance()) {
        return false;
    }
    fw::DisplayObject* top = fw::PopUpManager::instance().topLevelPopUp();
    if (top == nullptr) {
        return false;
    }
    // Closing may dispose the pop-up and drop the manager's hold on it.
    const auto keep = top->shared_from_this();
    if (auto* closable = dynamic_cast<IBackKeyClosable*>(top)) {
        // The answer is ignored on purpose of the rule below: a pop-up that refuses to close, or
        // isn't closable at all, still uses up the key.
        closable->closeOnBackKey();
    }
    return true;
}

bool PopUpBackKey::press(fw::Button* button) {
    if (button == nullptr || !button->visible() || !button->isEnabled()) {
        return false;
    }
    // Listeners may dispose the button during this call, so it isn't touched afterwards.
    button->dispatchEventWith(fw::Event::TRIGGERED);
    return true;
}

}  // namespace zindo
