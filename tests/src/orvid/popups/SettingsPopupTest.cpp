// The settings popup: its banner buttons, the reminders switch and its log, and clearing the data after
// the confirmation (saved at once; any other answer, or an answer after the popup is gone, clears nothing).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvid/data/ZindoDataManager.h"
#include "orvid/data/ZindoDataState.h"
#include "orvid/popups/SettingsPopup.h"
#include "orvid/services/NotificationManager.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/services/DialogEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "sound/SoundEngine.h"
#include "support/progress/FakeLocalNotifications.h"
#include "support/shop/ShopScene.h"
#include "ui/SoundButton.h"

namespace zindo::orvid {
namespace {

using Names = std::vector<std::string>;

// A plain struct and not a gtest fixture, so a test can pick the starting state of the reminders
// and build a new scene for each of its cases. Every scene has its own storage, notifications and
// popup, while the popup manager and the notification manager are shared instances that the
// destructor must clear.
struct SettingsScene {
    explicit SettingsScene(bool remindersOn = false) {
        // The manager comes first because the popup's reminders label depends on whether it is
        // registered. Creating the popup earlier would leave it without the state it has to show.
        auto& manager = NotificationManager::createInstance(notifications, s.storage);
        manager.init();
        if (remindersOn) {
            manager.register_();
        }
        popup = SettingsPopup::create("Paramètres");
        fw::PopUpManager::instance().addPopUp(popup, true, true);
        s.frames(2);
        // Whatever was logged while the scene was being set up is dropped, so logged() starts with
        // the first tap of the test.
        s.tracker->calls.clear();
    }
    // This body runs before the members are destroyed. The popups go first, while the notification
    // manager still exists, and then the manager goes before the notifications and storage it was
    // given.
    ~SettingsScene() {
        fw::PopUpManager::instance().removeAllPopUps(true);
        NotificationManager::destroyInstance();
    }
    // A missing button counts as a failed tap, so the caller's assertion reports it instead of a
    // crash.
    bool tap(fw::Button* button) { return button && s.ts.tap(*button); }
    // A store read back from the saved file, as after a restart.
    std::unique_ptr<ZindoDataManager> restarted() {
        // A new LocalStorage on the same directory shares no memory with the running store, so a
        // value found here must have been written to the file.
        auto store =
            std::make_unique<ZindoDataManager>(std::make_shared<fw::LocalStorage>(s.dir.path()), later);
        store->regenerateLocalState();
        return store;
    }
    test::ShopScene s;
    zindo::testing::FakeLocalNotifications notifications;
    // The reread store runs on its own clock, set one second after the scene's start, as a later
    // launch would be.
    fw::ManualTimeSource later{test::ShopScene::START_MS + 1000};
    std::shared_ptr<SettingsPopup> popup;
};

TEST(SettingsPopupTest, TheRemindersButtonSwitchesAndNamesTheStateBeforeThePress) {
    struct Case {
        // The label names what a press will do, while the event names the state before it. With
        // reminders on, the button offers to switch them off, the press logs Btn_Notification_ON,
        // and afterwards the manager is unregistered.
        bool onBefore;
        const char* labelBefore;
        const char* event;
        const char* labelAfter;
    };
    const std::vector<Case> cases = {
        {true, "DÉSACTIVER LES NOTIFICATIONS", "Btn_Notification_ON", "ACTIVER LES NOTIFCATIONS"},
        {false, "ACTIVER LES NOTIFCATIONS", "Btn_Notification_OFF", "DÉSACTIVER LES NOTIFICATIONS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // Declared inside the loop, so the destructor takes the shared managers down before the
        // next case sets them up again.
        SettingsScene scene(c.onBefore);
        auto* button = scene.popup->remindersButton();
        EXPECT_EQ(SettingsPopup::remindersLabelKey(c.onBefore),
                  std::string(c.onBefore ? "LOCAL_PUSH_OFF" : "LOCAL_PUSH_ON"));
        EXPECT_EQ(button->label(), c.labelBefore);
        ASSERT_TRUE(scene.tap(button));
        EXPECT_EQ(NotificationManager::instance().isRegistered(), !c.onBefore);
        EXPECT_EQ(button->label(), c.labelAfter);
        EXPECT_EQ(scene.s.logged(), Names{std::string("logEvent ") + c.event + R"( {"screen":"params"})"});
        // The choice is kept for the next start.
        zindo::testing::FakeLocalNotifications again;
        // This second manager is built directly, beside the shared instance, with fresh
        // notifications and the same storage. After init() its state can only have come from what
        // the press saved.
        NotificationManager reread(again, scene.s.storage);
        reread.init();
        EXPECT_EQ(reread.isRegistered(), !c.onBefore);
    }
}

TEST(SettingsPopupTest, WithoutASocialConnectionTheSocialButtonsAreOff) {
    SettingsScene scene;
    EXPECT_FALSE(scene.popup->disconnectButton()->isEnabled());
    EXPECT_FALSE(scene.popup->publishButton()->isEnabled());
    EXPECT_TRUE(scene.popup->rateButton()->isEnabled());
    EXPECT_TRUE(scene.popup->clearDataButton()->isEnabled());
    // The login flow counts the permission as granted while nobody is connected.
    EXPECT_EQ(scene.popup->publishButton()->label(), "PUBLIE LE SCORE");
    // The result is left unchecked, since what matters is that pressing a disabled button logs
    // nothing.
    scene.tap(scene.popup->disconnectButton());
    EXPECT_TRUE(scene.s.logged().empty());
}

TEST(SettingsPopupTest, ClearDataAsksAndClearsOnlyOnOk) {
    struct Case {
        const char* what;
        const char* answer;  // the alert panel's button tapped, or "" to cancel it with the back key
        bool cleared;
        Names logged;
    };
    // The two ways to decline differ in the log. The Annuler button adds no line after
    // Btn_Clear_Data, while the back key adds Clear_Data_Cancel. Neither one clears anything.
    const std::vector<Case> cases = {
        {"ok",
         "alertButton1",
         true,
         {R"(logEvent Btn_Clear_Data {"screen":"params"})", R"(logEvent Data_Cleared {"screen":"params"})"}},
        {"cancel button", "alertButton0", false, {R"(logEvent Btn_Clear_Data {"screen":"params"})"}},
        {"cancelled",
         "",
         false,
         {R"(logEvent Btn_Clear_Data {"screen":"params"})",
          R"(logEvent Clear_Data_Cancel {"screen":"params"})"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsScene scene;
        auto& store = scene.s.store();
        // Each kind of data checked below gets a value that differs from its cleared one. A new
        // store holds 150 gold, so this makes 4150, and clearing must bring back 150.
        store.increaseGold(4000);
        // The time comes first and the checkpoint number second: checkpoint 1 is saved with time
        // 3, which getCheckPointTime(1) reads back below. Once cleared it gives -1.
        store.saveCheckPointTime(3, 1);
        store.savePCP("1_1");
        store.setSelectedCheckPointNumber(1);
        store.setSelectedPCPName("1_1");
        // Forget what the preparation logged, so the case's list starts at the clear button.
        scene.s.tracker->calls.clear();

        ASSERT_TRUE(scene.tap(scene.popup->clearDataButton()));
        ASSERT_EQ(scene.s.dialogs->shown().size(), 1u);
        const auto& alert = scene.s.dialogs->shown().front();
        EXPECT_EQ(alert.id, 100);
        // The position in this list is the number in the panel's button name: alertButton0 is
        // Annuler and alertButton1 is OK.
        EXPECT_EQ(alert.buttons, (Names{"Annuler", "OK"}));
        EXPECT_TRUE(scene.popup->isAwaitingConfirmation());
        scene.s.frames(2);
        if (std::string(c.answer).empty()) {
            ASSERT_TRUE(scene.s.alerts->handleBackKey());
        } else {
            ASSERT_TRUE(scene.s.ts.tapByName(c.answer));
        }
        scene.s.frames(2);
        EXPECT_FALSE(scene.popup->isAwaitingConfirmation());
        EXPECT_EQ(scene.s.logged(), c.logged);
        const auto saved = scene.restarted();
        // The running store and the one read from the file must agree. A clear that changed only
        // memory would pass on the first and fail on the second.
        for (const ZindoDataManager* st : {static_cast<const ZindoDataManager*>(&store),
                                           static_cast<const ZindoDataManager*>(saved.get())}) {
            EXPECT_EQ(st->getGoldAmount(), c.cleared ? 150 : 4150);
            EXPECT_EQ(st->getCheckPointTime(1), c.cleared ? -1 : 3);
            EXPECT_EQ(st->isPCPActivated("1_1"), !c.cleared);
        }
        // The two selections are checked on the running store only. Cleared, the number falls back
        // to 0 and the name has no value.
        EXPECT_EQ(store.getSelectedCheckPointNumber(), c.cleared ? 0 : 1);
        EXPECT_EQ(store.getSelectedPCPName().has_value(), !c.cleared);
    }
}

TEST(SettingsPopupTest, AnAnswerAfterThePopupIsGoneIsDropped) {
    SettingsScene scene;
    scene.s.store().increaseGold(1000);
    ASSERT_TRUE(scene.tap(scene.popup->clearDataButton()));
    // The popup goes while the confirmation is still up (the application closes it).
    fw::PopUpManager::instance().removePopUp(scene.popup.get(), true);
    // The manager has let go of the popup above, and this drops the scene's own reference, so the
    // test no longer keeps it alive when the answer arrives.
    scene.popup.reset();
    scene.s.frames(2);
    // The confirmation panel outlives the popup, so OK can still be tapped. The gold stays at 150
    // + 1000 = 1150 in memory and in the file.
    ASSERT_TRUE(scene.s.ts.tapByName("alertButton1"));
    scene.s.frames(2);
    EXPECT_EQ(scene.s.store().getGoldAmount(), 1150);
    EXPECT_EQ(scene.restarted()->getGoldAmount(), 1150);
}

TEST(SettingsPopupTest, TheSoundButtonMutesAndTheCloseButtonRemovesThePopup) {
    SettingsScene scene;
    // The sound engine is one shared instance, so the test first makes sure it is not muted and
    // ends with the second tap, which unmutes it again.
    auto& sound = SoundEngine::instance();
    ASSERT_FALSE(sound.muted());
    ASSERT_TRUE(scene.s.ts.tap(*scene.popup->soundButton()));
    EXPECT_TRUE(sound.muted());
    ASSERT_TRUE(scene.s.ts.tap(*scene.popup->soundButton()));
    EXPECT_FALSE(sound.muted());
    ASSERT_TRUE(scene.tap(scene.popup->actionButton()));
    EXPECT_EQ(fw::PopUpManager::instance().numPopUps(), 0);
}

}  // namespace
}  // namespace zindo::orvid
