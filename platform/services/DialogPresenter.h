#pragma once

#include <functional>

#include "platform/services/AlertRequest.h"

namespace fw {

// Draws an alert as an in-game modal panel (implemented by the display layer). The panel calls choose with
// the index of the pressed button, or cancel (back key); only the first of the two counts.
class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    virtual void presentAlert(const AlertRequest& request, std::function<void(int)> choose,
                              std::function<void()> cancel) = 0;
};

}  // namespace fw
