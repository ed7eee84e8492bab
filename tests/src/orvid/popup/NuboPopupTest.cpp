// The partner-app popup: its close button, its download button and its look.
#include "orvid/popup/NuboPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/TextField.h"
#include "platform/runtime/RecordingUrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "support/GoldenImage.h"
#include "support/shop/ShopScene.h"

namespace zindo::orvid {
namespace {

// Each test hands the popup this recording opener, so an address the download button lets through
// is only noted in opened() and can be compared.
class NuboPopupTest : public ::testing::Test {
protected:
    test::ShopScene s;
    fw::RecordingUrlOpener opener;
};

TEST_F(NuboPopupTest, CloseTakesItAwayWithoutDisposingSoItCanComeBack) {
    auto popup = std::make_shared<NuboPopup>(&opener, "https://nubo.example/get");
    auto& popUps = fw::PopUpManager::instance();
    // Both rounds use the same object. The second one shows that closing left the buttons and
    // their listeners working, which a disposing removal would not.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        popUps.addPopUp(popup, true, true);
        s.frames(1);
        ASSERT_TRUE(popUps.isPopUp(popup.get()));
        ASSERT_TRUE(s.ts.tap(*popup->closeButton()));
        EXPECT_FALSE(popUps.isPopUp(popup.get()));
        // Being off the stage while still having its four children is what tells a plain removal
        // from a disposed popup.
        EXPECT_EQ(popup->stage(), nullptr);
        EXPECT_EQ(popup->numChildren(), 4) << "its parts stay for the next time";
    }
    EXPECT_TRUE(opener.opened().empty());
    EXPECT_TRUE(s.logged().empty()) << "no log goes with either button";
}

TEST_F(NuboPopupTest, DownloadOpensTheAddressAsItIsAndRefusesAnUnsafeOne) {
    struct Case {
        const char* address;
        bool opened;
    };
    // The form of the address decides. An empty one, one with a space or a line break and one with
    // no scheme are refused, while "$(reboot);x" after a proper scheme and host goes through
    // unchanged.
    for (const Case& c :
         {Case{"https://nubo.example/get?app=zindo", true}, Case{"", false},
          Case{"https://nubo.example/a b", false}, Case{"https://x.example/$(reboot);x", true},
          Case{"nubo.example/no-scheme", false}, Case{"https://x.example/\nSet:1", false}}) {
        SCOPED_TRACE(c.address);
        // The opener is shared by all six cases, so it is emptied first and the size checked below
        // counts this case's tap alone.
        opener.clear();
        auto popup = std::make_shared<NuboPopup>(&opener, c.address);
        fw::PopUpManager::instance().addPopUp(popup, true, true);
        s.frames(1);
        ASSERT_TRUE(s.ts.tap(*popup->downloadButton()));
        // This has to be an assertion that stops the test, because front() below must not be
        // called on an empty list.
        ASSERT_EQ(opener.opened().size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(opener.opened().front(), c.address);
        }
        EXPECT_TRUE(fw::PopUpManager::instance().isPopUp(popup.get())) << "it stays open";
        // The download button does not close the popup, so the loop removes it before the next
        // case puts its own on the screen.
        fw::PopUpManager::instance().removePopUp(popup.get(), true);
    }
}

TEST_F(NuboPopupTest, ADestroyedPopupHearsNoButton) {
    auto popup = std::make_shared<NuboPopup>(&opener, "https://nubo.example/get");
    fw::PopUpManager::instance().addPopUp(popup, true, true);
    s.frames(1);
    // destroy() leaves the popup in the manager with its buttons still on the stage. The taps
    // below therefore still land, and only the reactions to them are gone.
    popup->destroy();
    ASSERT_TRUE(s.ts.tap(*popup->downloadButton()));
    ASSERT_TRUE(s.ts.tap(*popup->closeButton()));
    EXPECT_TRUE(opener.opened().empty());
    // The close button no longer removes anything, so the test has to do it itself.
    EXPECT_TRUE(fw::PopUpManager::instance().isPopUp(popup.get()));
    fw::PopUpManager::instance().removePopUp(popup.get(), true);
}

TEST_F(NuboPopupTest, Screenshot) {
    auto popup = std::make_shared<NuboPopup>(&opener, "https://nubo.example/get");
    // The texts are read before the popup is added, so they must be in place once the constructor
    // returns.
    EXPECT_EQ(popup->descriptionField()->text(), NuboPopup::DESCRIPTION);
    EXPECT_EQ(popup->downloadButton()->label(), "Télécharge l'application");
    fw::PopUpManager::instance().addPopUp(popup, true, true);
    s.frames(2);
    EXPECT_TRUE(test::GoldenImage::matches(test::GoldenImage::render(s.ts.engine(), 480, 320), "nubo_popup"));
}

}  // namespace
}  // namespace zindo::orvid
