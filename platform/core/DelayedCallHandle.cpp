/*
 * Forwards to a delayed call through a weak reference, locked for each use so the call cannot
 * vanish midway; once it is gone, queries report an inactive handle.
 */
#include "platform/core/DelayedCallHandle.h"

#include "platform/core/DelayedCall.h"

namespace fw {

void DelayedCallHandle::cancel() {
    if (auto c = call_.lock()) {
        c->cancel();
    }
    call_.reset();
}

bool DelayedCallHandle::isActive() const {
    auto c = call_.lock();
    return c && !c->isComplete();
}

int DelayedCallHandle::repeatCount() const {
    auto c = call_.lock();
    return c && !c->isComplete() ? c->repeatCount() : 0;
}

void DelayedCallHandle::setRepeatCount(int count) {
    if (auto c = call_.lock()) {
        c->setRepeatCount(count);
    }
}

}  // namespace fw
