#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/AliveToken.h"
#include "platform/core/ListenerKey.h"
#include "ui/BasePopup.h"

namespace fw {
class Button;
struct DialogEvent;
}  // namespace fw

namespace zindo {
class Scale9BG;
class SoundButton;
}  // namespace zindo

namespace zindo::orvid {

// The settings panel opened from the title: rate the game, disconnect from the social network, grant the
// score-publishing permission, reminders on or off, clear the player's data after a confirmation, and the
// sound toggle. The close button removes it.
class SettingsPopup : public BasePopup {
public:
    // The confirmation asked before the data is cleared, and the index of its "OK" button.
    static constexpr int CLEAR_DATA_ALERT_ID = 100;
    static constexpr const char* CLEAR_DATA_CONFIRM_INDEX = "1";
    static constexpr double BANNER_SCALE = 1.2;

    SettingsPopup(std::string title = "", std::string description = "", std::string btnLbl = "",
                  Callback btnCallback = {});
    ~SettingsPopup() override;

    // Built and laid out; the title screen gives only the title.
    static std::shared_ptr<SettingsPopup> create(std::string title = "", std::string description = "",
                                                 std::string btnLbl = "", Callback btnCallback = {});

    // The reminders button's label key for the reminders' state.
    static const char* remindersLabelKey(bool remindersOn);

    fw::Button* rateButton() const { return rateBtn_.get(); }
    fw::Button* disconnectButton() const { return disconnectBtn_.get(); }
    fw::Button* publishButton() const { return publishBtn_.get(); }
    fw::Button* remindersButton() const { return remindersBtn_.get(); }
    fw::Button* clearDataButton() const { return clearBtn_.get(); }
    SoundButton* soundButton() const { return soundBtn_.get(); }
    bool isAwaitingConfirmation() const { return dialogListener_.has_value(); }

    void dispose() override;

protected:
    void setBgSize() override;

private:
    void layout();
    std::shared_ptr<fw::Button> banner(const std::string& textureName, const std::string& labelKey);
    static void setBannerLabel(fw::Button& button, const std::string& labelKey);

    void onRate();
    void onDisconnect();
    void onPublish();
    void onReminders();
    void onClearData();
    void onDialog(const fw::DialogEvent& event);
    void stopListeningToDialog();

    fw::AliveToken alive_;
    std::shared_ptr<Scale9BG> titlePanel_;
    std::shared_ptr<Scale9BG> buttonPanel_;
    std::shared_ptr<fw::Button> rateBtn_;
    std::shared_ptr<fw::Button> disconnectBtn_;
    std::shared_ptr<fw::Button> publishBtn_;
    std::shared_ptr<fw::Button> remindersBtn_;
    std::shared_ptr<fw::Button> clearBtn_;
    std::shared_ptr<SoundButton> soundBtn_;
    std::optional<fw::ListenerKey> dialogListener_;
};

}  // namespace zindo::orvid
