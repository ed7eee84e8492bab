// The two upgrade offers: what they log, the requests they send and that they guard nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvid/Main.h"
#include "orvid/popup/DiamondPopup.h"
#include "orvid/popup/MagnetPopup.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "support/GoldenImage.h"
#include "support/shop/ShopScene.h"

namespace zindo::orvid {
namespace {

using Lines = std::vector<std::string>;

// The popups here are added straight to the main view, except in the screenshot test, so it is the
// test that decides when an offer leaves the stage.
class UpgradePopupTest : public ::testing::Test {
protected:
    test::ShopScene s;
};

TEST_F(UpgradePopupTest, EachOfferLogsAndRequestsButGuardsNothing) {
    struct Case {
        // A factory instead of a finished popup: the creation line is logged while the popup is
        // made, so making it must wait until the tracker has been cleared for the case.
        std::function<std::shared_ptr<UpgradePopup>()> make;
        const char* made;
        const char* screen;
        const char* shopRequest;
        const char* closeRequest;
        const char* title;
        const char* picture;
    };
    const Case cases[] = {
        {[] { return std::make_shared<MagnetPopup>(); }, "Popup_Magnet", "popup_magnet",
         MagnetPopup::SHOP_REQUEST, MagnetPopup::CLOSE_REQUEST,
         "Super, ton aimant attire encore plus de pièces !", "popup_magnet"},
        {[] { return std::make_shared<DiamondPopup>(); }, "Popup_Diamond", "popup_diamond",
         DiamondPopup::SHOP_REQUEST, DiamondPopup::CLOSE_REQUEST,
         "Bravo, tes diamants brillent encore plus !", "diamond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        s.tracker->calls.clear();
        auto popup = c.make();
        Lines seen;
        for (const char* type : {c.shopRequest, c.closeRequest}) {
            // Both listeners write to one list, so the order of the requests is checked as well as
            // their number. The type is captured by value because the loop variable changes
            // between the two.
            popup->addEventListener(type, [&seen, type](fw::Event&) { seen.push_back(type); });
        }
        s.main->addChild(popup);
        s.frames(1);
        EXPECT_EQ(popup->titleField()->text(), c.title);
        EXPECT_TRUE(s.ts.findByTexture(c.picture));
        EXPECT_EQ(popup->shopButton()->label(), "BOUTIQUE");

        // Two taps show that the shop request is not used up by the first one: the popup sends and
        // logs it again each time.
        ASSERT_TRUE(s.ts.tap(*popup->shopButton()));
        ASSERT_TRUE(s.ts.tap(*popup->shopButton()));
        ASSERT_TRUE(s.ts.tap(*popup->closeButton()));
        EXPECT_EQ(seen, (Lines{c.shopRequest, c.shopRequest, c.closeRequest}));
        const std::string shop = std::string("logEvent Btn_Shop {\"screen\":\"") + c.screen + "\"}";
        // Four things happen but three lines are expected: one for the creation and one for each
        // shop tap. The close tap sends its request without a log line.
        EXPECT_EQ(s.logged(), (Lines{std::string("logEvent ") + c.made + " {}", shop, shop}));
        EXPECT_TRUE(popup->stage()) << "it stays where it is; its owner removes it";

        auto* shopButton = popup->shopButton();
        // destroy() empties the popup, which could free the button and leave the raw pointer
        // dangling. This shared pointer keeps it alive for the dispatch below.
        auto keep = std::static_pointer_cast<fw::Button>(shopButton->sharedFromThis());
        popup->destroy();
        EXPECT_EQ(popup->numChildren(), 0);
        // The button is no longer on the popup and cannot be tapped, so its event is sent by hand.
        // The count stays at the three requests from before.
        keep->dispatchEventWith(fw::Event::TRIGGERED, true);
        EXPECT_EQ(seen.size(), 3u) << "a destroyed popup sends nothing";
        // A destroyed popup is still a child of the main view. It is taken off here so that the
        // next case finds only its own buttons and picture.
        popup->removeFromParent(true);
    }
}

TEST_F(UpgradePopupTest, MagnetPopupScreenshot) {
    auto popup = std::make_shared<MagnetPopup>();
    fw::PopUpManager::instance().addPopUp(popup, true, true);
    s.frames(2);
    EXPECT_TRUE(
        test::GoldenImage::matches(test::GoldenImage::render(s.ts.engine(), 480, 320), "magnet_popup"));
}

}  // namespace
}  // namespace zindo::orvid
