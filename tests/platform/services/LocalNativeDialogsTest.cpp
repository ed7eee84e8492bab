/*
 * Checks that an alert gets at most one answer and that it arrives as an event on the loop. With
 * no presenter set, the script answers; with one, showAlert hands it the request and two
 * callbacks, which the test calls when it likes. The fixture flattens events to type:id:button
 * strings, so a whole sequence can be compared at once.
 */
#include "platform/services/LocalNativeDialogs.h"

#include <gtest/gtest.h>

#include "support/LoopDriver.h"

namespace {

using zindo::test::LoopDriver;

// Keeps the callbacks of the latest alert, since a second presentAlert overwrites the first pair.
// A test must answer one alert before it shows the next.
class HeldPresenter : public fw::DialogPresenter {
public:
    void presentAlert(const fw::AlertRequest& request, std::function<void(int)> choose,
                      std::function<void()> cancel) override {
        shown.push_back(request.title);
        this->choose = std::move(choose);
        this->cancel = std::move(cancel);
    }
    std::vector<std::string> shown;
    std::function<void(int)> choose;
    std::function<void()> cancel;
};

class LocalNativeDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialogs.events.add([this](const fw::DialogEvent& e) {
            // The button index is text and is empty for a cancel, which is why such a string ends
            // in a colon, as in cancelled:101:.
            seen.push_back(e.type + ":" + std::to_string(e.id) + ":" + e.buttonIndex);
        });
    }
    fw::AlertRequest alert(int id) { return {id, "RESET_CONFIRM", "", {"CANCEL", "OK"}}; }

    LoopDriver driver;
    std::shared_ptr<fw::ServiceScript> script = std::make_shared<fw::ServiceScript>();
    fw::LocalNativeDialogs dialogs{driver.loop(), script};
    std::vector<std::string> seen;
};

TEST_F(LocalNativeDialogsTest, ScriptedAnswersWithoutAPanel) {
    script->once("dialogs.alert", fw::ServiceOutcome::Success, 50, {{"button", 1}});
    script->once("dialogs.alert", fw::ServiceOutcome::Cancel);
    script->once("dialogs.alert", fw::ServiceOutcome::Success, -1,
                 {{"button", 7}});  // no such button: the first
    script->once("dialogs.alert", fw::ServiceOutcome::Silence);
    // The alerts take the queued outcomes in order, 100 the first and 103 the last. 103 draws
    // Silence, so four alerts leave three strings.
    for (int id : {100, 101, 102, 103}) {
        dialogs.showAlert(alert(id));
    }
    EXPECT_TRUE(seen.empty());
    driver.run(1000);
    EXPECT_EQ(seen, (std::vector<std::string>{"closed:100:1", "cancelled:101:", "closed:102:0"}));
}

TEST_F(LocalNativeDialogsTest, PanelAnswerIsDeliveredOnTheLoopOnce) {
    HeldPresenter panel;
    dialogs.setPresenter(&panel);
    dialogs.showAlert(alert(76532));
    // No loop turn has run yet: the panel is asked inside showAlert, and just the answer waits for
    // the loop.
    ASSERT_EQ(panel.shown, std::vector<std::string>{"RESET_CONFIRM"});
    panel.choose(1);
    panel.cancel();  // too late: the first answer counts
    panel.choose(0);
    EXPECT_TRUE(seen.empty());
    driver.pump();
    EXPECT_EQ(seen, std::vector<std::string>{"closed:76532:1"});

    dialogs.showAlert(alert(5));
    // The alert has buttons 0 and 1. An index outside them is ignored without using up the answer,
    // so the cancel after it still counts.
    panel.choose(9);  // not a button of this alert
    panel.cancel();
    driver.pump();
    EXPECT_EQ(seen.back(), "cancelled:5:");
}

TEST_F(LocalNativeDialogsTest, PanelOutlivingTheServiceAnswersNobody) {
    HeldPresenter panel;
    {
        fw::LocalNativeDialogs shortLived(driver.loop(), script);
        shortLived.setPresenter(&panel);
        shortLived.showAlert(alert(1));
    }
    // The panel still holds callbacks made by the service, so they must cope with its end. The
    // loop is then checked to be empty as well.
    panel.choose(0);  // must not touch the destroyed service
    driver.run(100);
    EXPECT_EQ(driver.loop().pendingTasks(), 0u);
}

}  // namespace
