#pragma once

#include "platform/core/Signal.h"
#include "platform/services/AlertRequest.h"
#include "platform/services/DialogEvent.h"

namespace fw {

// Native alert dialogs. showAlert answers later with a "closed" or "cancelled" event carrying the alert's id.
class NativeDialogs {
public:
    virtual ~NativeDialogs() = default;

    Signal<const DialogEvent&> events;

    virtual bool isSupported() const = 0;
    virtual void showAlert(const AlertRequest& request) = 0;
};

}  // namespace fw
