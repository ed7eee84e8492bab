#pragma once

#include <memory>
#include <vector>

#include "platform/services/DialogPresenter.h"
#include "platform/services/NativeDialogs.h"
#include "platform/services/StandInService.h"

namespace fw {

// Alerts drawn by a presenter (the in-game panel) and answered by the player; without a presenter (headless
// runs, tests) they are answered by the script: call "dialogs.alert", success closes with the button
// data.button (default 0), cancel and failure cancel. Section "dialogs": "supported" (default true).
class LocalNativeDialogs : public NativeDialogs, public StandInService {
public:
    LocalNativeDialogs(MainLoop& loop, std::shared_ptr<ServiceScript> script);

    void setPresenter(DialogPresenter* presenter) { presenter_ = presenter; }

    bool isSupported() const override;
    void showAlert(const AlertRequest& request) override;

    const std::vector<AlertRequest>& shown() const { return shown_; }

private:
    void answer(int id, const std::string& type, const std::string& button);

    DialogPresenter* presenter_ = nullptr;
    std::vector<AlertRequest> shown_;
};

}  // namespace fw
