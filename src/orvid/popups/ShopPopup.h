#pragma once

#include <memory>
#include <string>

#include "orvid/data/IShopView.h"
#include "platform/core/EventType.h"
#include "ui/BasePopup.h"

namespace fw {
class List;
class PageIndicator;
class Image;
}  // namespace fw

namespace zindo {
class Scale9BG;
}

namespace zindo::orvid {

class CoinCounter;
class ShopManager;
class ZindoDataManager;

// The coin shop as the player sees it: one full-screen modal popup that lives across showings, with
// the shop's rows as a horizontally paged list of cards (one per page), the title, the coin counter,
// page dots and a close button. A card's press buys its row and rebuilds the list on the same page.
//
// The shop table (ShopManager) and the progress store (Main's) are made at start-up, before the popup
// is first asked for.
class ShopPopup : public BasePopup, public IShopView {
    struct Token {};

public:
    static constexpr fw::EventType<void> POPUP_CLOSED{"popupClosed"};
    static constexpr double PAGE_WIDTH = 164;
    static constexpr double CARD_GAP = 2;

    ShopPopup(Token, ShopManager& shop, ZindoDataManager& store);
    ~ShopPopup() override;

    // The one popup, made on first use.
    static ShopPopup& getInstance();
    static ShopPopup& instance() { return getInstance(); }
    static bool hasInstance();
    // Destroys the popup (when there is one); the next use builds a new one. The shop table stays.
    static void destroyInstance();

    // Shows the popup (once on the pop-up layer) and scrolls to the product's card; an empty id stands
    // for the shop video, over 0.5 s when no duration is given. Sends the two shop pages every time.
    void display(const std::string& focusProductID = "", double animationDuration = 0);
    // What the coin counter's "+" does: display without the focus, the list stays on its page.
    void displayWithoutFocus();
    // Scrolls to the card of the row held under that id, when the row is listed.
    void focusOn(const std::string& productID, double animationDuration = 0);
    void videoUpdateData() override;

    bool isDisplayed() const { return isDisplayed_; }
    fw::List* shopList() const { return shopList_.get(); }
    fw::PageIndicator* pageIndicator() const { return pageIndicator_.get(); }
    CoinCounter* coinCounter() const { return coinCounter_.get(); }

    // Does nothing: the pop-up layer disposes what it removes, and the popup is shown again later.
    void dispose() override;
    void destroy();

protected:
    void setBgSize() override;
    void actionBtnTriggered() override;

private:
    void ensureBuilt();
    void show();
    void sendPages();
    void onBuy(const std::string& productID);
    void reloadOnSamePage();
    void followDots();

    ShopManager& shopManager_;
    ZindoDataManager& store_;
    bool isDisplayed_ = false;
    bool builtOnStage_ = false;
    bool followingList_ = false;
    std::shared_ptr<fw::List> shopList_;
    std::shared_ptr<fw::PageIndicator> pageIndicator_;
    std::shared_ptr<Scale9BG> titleBgImage_;
    std::shared_ptr<fw::Image> titleDecoImage_;
    std::shared_ptr<CoinCounter> coinCounter_;
};

}  // namespace zindo::orvid
