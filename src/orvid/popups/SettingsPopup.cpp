/*
 * Shows the game's settings: rating, social logout and publishing permission, reminders, clearing
 * the data and the sound. create makes the popup, builds the base parts and then lays out the
 * banners; each banner has its own handler, which calls the service concerned. Answers that come
 * later, from the permission request or the native alert, are checked against alive_, which
 * dispose and the destructor revoke. The clear-data alert also needs a listener on the native
 * dialogs, tracked in dialogListener_ so that it can be taken off again.
 */
#include "orvid/popups/SettingsPopup.h"

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/services/NotificationManager.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/core/Utf8.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/services/DialogEvent.h"
#include "platform/services/GameServices.h"
#include "platform/services/NativeDialogs.h"
#include "platform/services/RatePrompt.h"
#include "platform/ui/Button.h"
#include "services/KALMOService.h"
#include "sound/SoundEngine.h"
#include "ui/Scale9BG.h"
#include "ui/SoundButton.h"
#include "utils/Assets.h"
#include "utils/FM.h"
#include "utils/Trad.h"
#include "utils/logger/Logs.h"

namespace zindo::orvid {

namespace {

std::shared_ptr<fw::Texture> texture(const std::string& name) {
    const auto& assets = Assets::assets();
    return assets ? assets->getTexture(name) : nullptr;
}

void click() {
    SoundEngine::instance().playSound("click", 0.4);
}

void log(const std::string& name) {
    Logs::getInstance().logEvent(name, nlohmann::json{{"screen", "params"}});
}

// The running game's manager is preferred; the shared one is asked for only when hasInstance says
// it exists. The result can be null, so callers must check it.
NotificationManager* reminders() {
    auto* root = Main::running();
    if (root && root->notificationManager()) {
        return root->notificationManager();
    }
    return NotificationManager::hasInstance() ? &NotificationManager::instance() : nullptr;
}

fw::NativeDialogs* dialogs() {
    const auto* env = Main::runningEnvironment();
    return env ? env->dialogs : nullptr;
}

}  // namespace

SettingsPopup::SettingsPopup(std::string title, std::string description, std::string btnLbl,
                             Callback btnCallback)
    : BasePopup(std::move(title), std::move(description), std::move(btnLbl), std::move(btnCallback),
                texture("bg_popup"), texture("btn_close")) {
    setName("settingsPopup");
}

SettingsPopup::~SettingsPopup() {
    alive_.revoke();
    stopListeningToDialog();
}

// Use this rather than the constructor, which makes none of the banners or panels. layout runs
// after build and reads bgPopup_ and titleTF_ without a null check, so both must exist by then.
std::shared_ptr<SettingsPopup> SettingsPopup::create(std::string title, std::string description,
                                                     std::string btnLbl, Callback btnCallback) {
    auto popup = std::make_shared<SettingsPopup>(std::move(title), std::move(description), std::move(btnLbl),
                                                 std::move(btnCallback));
    popup->build();
    popup->layout();
    return popup;
}

// The label tells what the next press will do, so it is the reverse of the state: with reminders
// on the key is LOCAL_PUSH_OFF, and the press unregisters.
const char* SettingsPopup::remindersLabelKey(bool remindersOn) {
    return remindersOn ? "LOCAL_PUSH_OFF" : "LOCAL_PUSH_ON";
}

void SettingsPopup::setBgSize() {
    bgPopup_->setWidth(430);
    bgPopup_->setHeight(320);
}

// The name follows the label key, so a button looked up by name answers to a different one after
// its label changes.
void SettingsPopup::setBannerLabel(fw::Button& button, const std::string& labelKey) {
    button.setLabel(fw::utf8ToUpper(Trad::instance().trans(labelKey)));
    button.setName(labelKey);
}

std::shared_ptr<fw::Button> SettingsPopup::banner(const std::string& textureName,
                                                  const std::string& labelKey) {
    auto button = std::make_shared<fw::Button>(texture(textureName));
    button->setFontName(FM::instance().getFont(Constants::FONT_REGULAR));
    button->setFontSize(16);
    button->setFontColor(0xFFFFFF);
    button->setLabelBox({7, 3, 121, 21});
    button->labelField().setAutoScale(true);
    setBannerLabel(*button, labelKey);
    button->setScaleX(BANNER_SCALE);
    button->setScaleY(BANNER_SCALE);
    // Validated last, once the label and scale are set, because layout reads the banner's width
    // and height to space the grid.
    button->validate();
    return button;
}

void SettingsPopup::layout() {
    const double popupW = bgPopup_->width();

    titlePanel_ = std::make_shared<Scale9BG>();
    titlePanel_->setName("titlePanel");
    titlePanel_->setWidth(293);
    titlePanel_->setHeight(54);
    titlePanel_->setX((popupW - 293) / 2);
    titlePanel_->setY(0);
    titlePanel_->setTouchable(false);
    // Put at the title's own index, which moves the title one place up and leaves the panel behind
    // it.
    addChildAt(titlePanel_, getChildIndex(titleTF_.get()));
    titleTF_->setFontName(FM::instance().getFont(Constants::FONT_REGULAR));
    titleTF_->setFontSize(30);
    titleTF_->setBoxSize(273, 44);
    titleTF_->setVAlign(fw::TextField::VAlign::Center);
    titleTF_->setX(titlePanel_->x() + 10);
    titleTF_->setY(titlePanel_->y() + 5);

    if (button_) {
        button_->setLabel("");
        button_->setX(popupW - 60);
        button_->setY(1);
        button_->setWidth(43);
        button_->setHeight(43);
    }

    buttonPanel_ = std::make_shared<Scale9BG>();
    buttonPanel_->setName("buttonPanel");
    buttonPanel_->setWidth(385);
    buttonPanel_->setHeight(125);
    buttonPanel_->setX(26);
    buttonPanel_->setY(titlePanel_->y() + 54 + 5);
    buttonPanel_->setTouchable(false);
    addChild(buttonPanel_);

    auto& facebook = FacebookManager::instance();
    const bool authenticated = facebook.isAuthenticated();
    rateBtn_ = banner("store_banner_green", "RATE_APPLICATION");
    disconnectBtn_ = banner("store_banner_blue", "FB_DISCONNECT");
    publishBtn_ = banner("store_banner_blue", facebook.isPublishActionsGranted() ? "FB_PUBLISH_ACTION_ON"
                                                                                 : "FB_PUBLISH_ACTION_OFF");
    auto* manager = reminders();
    // No manager counts as not registered, so the banner then offers to turn reminders on.
    remindersBtn_ = banner("store_banner_blue", remindersLabelKey(manager && manager->isRegistered()));
    clearBtn_ = banner("store_banner_red", "CLEAR_DATA");
    disconnectBtn_->setIsEnabled(authenticated);
    publishBtn_->setIsEnabled(authenticated);

    // Two columns: the social pair on the left, rate, reminders and clear data on the right.
    const double panelX = buttonPanel_->x();
    const double panelY = buttonPanel_->y();
    const double bannerW = rateBtn_->width();
    const double bannerH = rateBtn_->height();
    // Two banners leave three equal gaps across, and three banners leave four down. For a banner
    // of 170 by 35 the gaps are (385 - 340) / 3 = 15 and (125 - 105) / 4 = 5, so the columns start
    // 15 and 200 into the panel and the rows 5, 45 and 85.
    const double columnGap = (385 - 2 * bannerW) / 3;
    const double rowGap = (125 - 3 * bannerH) / 4;
    const double leftX = panelX + columnGap;
    const double rightX = panelX + 2 * columnGap + bannerW;
    auto row = [&](int i) { return panelY + rowGap + i * (bannerH + rowGap); };
    // Half a row step centres the pair against the three rows: with the same banner the step is
    // 40, so the two start at 25 and 65 and leave 25 free above and below.
    disconnectBtn_->setPosition(leftX, row(0) + (bannerH + rowGap) / 2);
    publishBtn_->setPosition(leftX, row(1) + (bannerH + rowGap) / 2);
    rateBtn_->setPosition(rightX, row(0));
    remindersBtn_->setPosition(rightX, row(1));
    clearBtn_->setPosition(rightX, row(2));

    // Each listener is keyed by this and a word of its own; dispose relies on that owner to remove
    // them through removeEventListenersOf.
    auto listen = [this](fw::Button& b, const char* key, void (SettingsPopup::*handler)()) {
        b.addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, key),
                           [this, handler](fw::Event&) { (this->*handler)(); });
    };
    listen(*rateBtn_, "rate", &SettingsPopup::onRate);
    listen(*disconnectBtn_, "disconnect", &SettingsPopup::onDisconnect);
    listen(*publishBtn_, "publish", &SettingsPopup::onPublish);
    listen(*remindersBtn_, "reminders", &SettingsPopup::onReminders);
    listen(*clearBtn_, "clear", &SettingsPopup::onClearData);
    for (const auto& b : {rateBtn_, disconnectBtn_, publishBtn_, remindersBtn_, clearBtn_}) {
        addChild(b);
    }

    soundBtn_ = std::make_shared<SoundButton>("btn_sound_on_pause", "btn_sound_off_pause");
    soundBtn_->validate();
    soundBtn_->setX((popupW - soundBtn_->width()) / 2);
    soundBtn_->setY(panelY + 125 + 10);
    addChild(soundBtn_);
    if (button_) {
        addChild(button_);  // the close button_ on top of the panels
    }
}

void SettingsPopup::onRate() {
    log("Btn_Rate_Application");
    KALMOService::instance().xitiSendPage("Parametres::Notation", "action");
    const auto* env = Main::runningEnvironment();
    if (env && env->games) {
        if (auto* prompt = env->games->ratePrompt()) {
            prompt->openRatingPage();
        }
    }
}

void SettingsPopup::onDisconnect() {
    KALMOService::instance().xitiSendPage("Parametres::Deconnexion", "action");
    log("Btn_Facebook_Disconnect");
    FacebookManager::instance().logout();
    disconnectBtn_->setIsEnabled(false);
    publishBtn_->setIsEnabled(false);
    click();
}

void SettingsPopup::onPublish() {
    log("Btn_Facebook_Permissions");
    click();
    auto& facebook = FacebookManager::instance();
    if (facebook.isPublishActionsGranted()) {
        setBannerLabel(*publishBtn_, "FB_PUBLISH_ACTION_ON");
        return;
    }
    // The permission's answer comes later: it reaches the popup only while it lives.
    facebook.requestPublishActions([this, alive = alive_.watch()] {
        if (!!alive && publishBtn_) {
            setBannerLabel(*publishBtn_, "FB_PUBLISH_ACTION_ON");
        }
    });
}

void SettingsPopup::onReminders() {
    auto* manager = reminders();
    if (!manager) {
        return;
    }
    if (manager->isRegistered()) {
        log("Btn_Notification_ON");
        manager->unregister();
    } else {
        log("Btn_Notification_OFF");
        manager->register_();
    }
    // The manager is asked again, so the label shows what it reports and not what was requested.
    setBannerLabel(*remindersBtn_, remindersLabelKey(manager->isRegistered()));
}

void SettingsPopup::onClearData() {
    KALMOService::instance().xitiSendPage("Parametres::Vider_les_donnees", "action");
    log("Btn_Clear_Data");
    click();
    auto* native = dialogs();
    // The data is cleared only after a confirmed alert, so without native dialogs the press ends
    // here and erases nothing.
    if (!native || !native->isSupported()) {
        return;
    }
    auto& trad = Trad::instance();
    // A second press would otherwise leave two listeners, and one OK would reset the data twice.
    stopListeningToDialog();
    // Added before the alert is shown, so an answer given at once is still heard.
    dialogListener_ = native->events.add([this, alive = alive_.watch()](const fw::DialogEvent& e) {
        if (!!alive) {
            onDialog(e);
        }
    });
    // CLEAR_DATA_CONFIRM_INDEX must match the place of OK in this list; swapping the buttons
    // without changing it would make the cancel button erase the data.
    native->showAlert({CLEAR_DATA_ALERT_ID, trad.trans("RESET_CONFIRM"), "", {trad.trans("CANCEL"), "OK"}});
}

void SettingsPopup::onDialog(const fw::DialogEvent& event) {
    // The listener can hear answers to other alerts too, so the id is compared first.
    if (event.id != CLEAR_DATA_ALERT_ID) {
        return;
    }
    if (event.type == fw::DialogEvent::kClosed) {
        stopListeningToDialog();
        if (event.buttonIndex == CLEAR_DATA_CONFIRM_INDEX) {
            log("Data_Cleared");
            if (Main::hasDataManager()) {
                Main::dataManager().resetData();
            }
            // The shop instance goes on every confirmed reset, even when there was no data
            // manager.
            ShopPopup::destroyInstance();
        }
    } else if (event.type == fw::DialogEvent::kCancelled) {
        log("Clear_Data_Cancel");
        stopListeningToDialog();
    }
}

// With nothing registered this returns at once, so it can be called repeatedly; if the dialogs are
// gone it just forgets the handle.
void SettingsPopup::stopListeningToDialog() {
    if (!dialogListener_) {
        return;
    }
    if (auto* native = dialogs()) {
        native->events.remove(*dialogListener_);
    }
    dialogListener_.reset();
}

void SettingsPopup::dispose() {
    // Revoked first, so that an answer arriving during the teardown finds the popup gone.
    alive_.revoke();
    stopListeningToDialog();
    // The loop runs over the members' addresses, so reset clears the members themselves and not
    // copies.
    for (auto* b : {&rateBtn_, &disconnectBtn_, &publishBtn_, &remindersBtn_, &clearBtn_}) {
        if (*b) {
            (*b)->removeEventListenersOf(this);
            (*b)->removeFromParent(true);
            b->reset();
        }
    }
    if (soundBtn_) {
        soundBtn_->removeFromParent(true);
        soundBtn_.reset();
    }
    for (auto* panel : {&titlePanel_, &buttonPanel_}) {
        if (*panel) {
            (*panel)->removeFromParent(true);
            panel->reset();
        }
    }
    BasePopup::dispose();
}

}  // namespace zindo::orvid
