#pragma once

#include <vector>

#include "platform/services/AlertRequest.h"
#include "platform/services/DialogEvent.h"
#include "platform/services/NativeDialogs.h"

namespace zindo::testing {

// Native dialogs that keep every alert asked for; close(i) answers the i-th one as the player would.
class RecordingDialogs : public fw::NativeDialogs {
public:
    bool isSupported() const override { return true; }
    void showAlert(const fw::AlertRequest& request) override { alerts.push_back(request); }

    std::vector<fw::AlertRequest> alerts;
};

}  // namespace zindo::testing
