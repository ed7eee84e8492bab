/*
 * Keeps one shop popup in a static slot, builds its contents once, and refills its list from the
 * shop manager whenever a purchase or a video update may have changed the rows. getInstance makes
 * the popup and registers it with the manager as a view; display then puts it on the pop-up layer,
 * makes sure the contents exist, scrolls and reports the pages. A card's BUY event goes to onBuy,
 * which calls the manager and reloads the list. The list and the page dots drive each other
 * through listeners, and followingList_ keeps that from looping. Because dispose is empty, the
 * contents outlast a close, and destroy takes them apart.
 */
#include "orvid/popups/ShopPopup.h"

#include <stdexcept>

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/game/ui/CoinCounter.h"
#include "orvid/popups/shop/ShopItem.h"
#include "orvid/ui/ShopArt.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/List.h"
#include "platform/ui/PageIndicator.h"
#include "platform/ui/PopUpManager.h"
#include "services/KALMOService.h"
#include "ui/Scale9BG.h"
#include "utils/FM.h"
#include "utils/Trad.h"

namespace zindo::orvid {

namespace {

// Returns a reference, so getInstance can fill the pointer and destroyInstance can empty it. The
// static is made at the first call, so it does not depend on the initialisation order of other
// globals.
std::shared_ptr<ShopPopup>& slot() {
    static std::shared_ptr<ShopPopup> popup;
    return popup;
}

}  // namespace

// The constructor is public because make_shared needs it, while the private Token type keeps
// outside code from naming its first argument.
ShopPopup::ShopPopup(Token, ShopManager& shop, ZindoDataManager& store)
    : BasePopup(Trad::instance().trans("SHOP"), "", "", {}, ShopArt::texture("pixel_orange_light"),
                ShopArt::texture("btn_close")),
      shopManager_(shop),
      store_(store) {
    setName("shopPopup");
    // Reaching the stage and show() both lead to ensureBuilt; whichever comes first builds the
    // contents, and the later call returns at once.
    addEventListener(fw::Event::ADDED_TO_STAGE, fw::ListenerKey(this, "built"),
                     [this](fw::Event&) { ensureBuilt(); });
}

ShopPopup::~ShopPopup() = default;

ShopPopup& ShopPopup::getInstance() {
    auto& popup = slot();
    if (!popup) {
        if (!ShopManager::hasInstance()) {
            throw std::logic_error("The shop table is made at start-up, before the shop popup");
        }
        // The slot is filled before build() runs, so a getInstance() call made during the build
        // gets this same popup. A shared_ptr must own the popup anyway, because show() calls
        // shared_from_this().
        popup = std::make_shared<ShopPopup>(Token{}, ShopManager::instance(), Main::dataManager());
        popup->build();
        // The manager gets a weak pointer, so it does not keep the popup alive after
        // destroyInstance.
        ShopManager::instance().setView(std::weak_ptr<IShopView>(popup));
    }
    return *popup;
}

bool ShopPopup::hasInstance() {
    return slot() != nullptr;
}

void ShopPopup::destroyInstance() {
    // Emptying the slot first makes hasInstance() false while destroy() runs; the local pointer
    // keeps the object alive until that call is over.
    auto popup = std::move(slot());
    slot().reset();
    if (popup) {
        popup->destroy();
    }
}

void ShopPopup::setBgSize() {
    bgPopup_->setWidth(Constants::STAGE_WIDTH);
    bgPopup_->setHeight(Constants::STAGE_HEIGHT);
}

// When bgPopup_ is still null, this returns without setting builtOnStage_, so a later call can
// still do the work.
void ShopPopup::ensureBuilt() {
    if (builtOnStage_ || !bgPopup_) {
        return;
    }
    builtOnStage_ = true;
    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;
    const std::string font = FM::instance().getFont(Constants::FONT_REGULAR);

    descriptionTF_->setVisible(false);

    titleDecoImage_ = ShopArt::image("store_green");
    titleDecoImage_->setX((w - titleDecoImage_->width()) / 2);
    titleDecoImage_->setY(0);
    titleDecoImage_->setTouchable(false);
    addChildAt(titleDecoImage_, getChildIndex(bgPopup_.get()) + 1);

    titleBgImage_ = std::make_shared<Scale9BG>();
    titleBgImage_->setName("titleBg");
    titleBgImage_->setSize(292, 56);
    titleBgImage_->setX((w - 292) / 2);
    titleBgImage_->setY(0);
    titleBgImage_->setTouchable(false);
    addChildAt(titleBgImage_, getChildIndex(titleDecoImage_.get()) + 1);

    titleTF_->setFontName(font);
    titleTF_->setFontSize(30);
    titleTF_->setColor(0x3B2A4A);
    titleTF_->setBoxSize(280, 30);
    titleTF_->setHAlign(fw::TextField::HAlign::Center);
    titleTF_->setX(titleBgImage_->x() + (292 - 280) / 2);
    titleTF_->setY(titleBgImage_->y() + 7);
    // The title starts at 7 and is 30 high, so it ends at 37. The list is therefore h - 37 high
    // and, raised by 7, starts at 30.
    const double titleBottom = titleTF_->y() + titleTF_->boxHeight();

    button_->setLabel("");
    button_->setSize(43, 43);
    button_->setX(w - 43);
    button_->setY(0);

    shopList_ = std::make_shared<fw::List>();
    shopList_->setName("shopList");
    shopList_->setSize(w, h - titleBottom);
    shopList_->setX(0);
    shopList_->setY(titleBottom - 7);
    shopList_->setHorizontalScrollPolicy(fw::ScrollPolicy::On);
    shopList_->setVerticalScrollPolicy(fw::ScrollPolicy::Off);
    shopList_->setSnapToPages(true);
    // One page is one card plus one gap, 162 + 2 = 164, so a page step moves exactly one card and
    // a page index is also an item index. Changing the card width or the gap means changing
    // PAGE_WIDTH too.
    shopList_->setPageWidth(PAGE_WIDTH);
    shopList_->setIsSelectable(false);
    auto layout = std::make_shared<fw::HorizontalLayout>();
    layout->setHorizontalAlign(fw::ListLayout::HorizontalAlign::Center);
    layout->setVerticalAlign(fw::ListLayout::VerticalAlign::Middle);
    layout->setGap(CARD_GAP);
    // This padding lets the first and last cards stand in the middle of the screen. On a stage 320
    // wide it would be (320 - 162) / 2 = 79 on each side.
    const double side = (w - ShopItem::TYPICAL_WIDTH) / 2;
    layout->setPadding(0, side, 0, side);
    shopList_->setLayout(layout);
    ZindoDataManager* store = &store_;
    shopList_->setItemRendererFactory([store] { return std::make_shared<ShopItem>(*store); });
    shopList_->setItems(shopManager_.getShopData());
    // BUY bubbles, so this one listener on the list hears its cards, and the factory has nothing
    // to connect.
    fw::listen(*shopList_, ShopItem::BUY, fw::ListenerKey(this, "buy"),
               [this](const std::string& productId) { onBuy(productId); });
    // Taking the close button's index puts the list beneath the button, so the full-width list
    // cannot cover it.
    addChildAt(shopList_, getChildIndex(button_.get()));

    coinCounter_ = std::make_shared<CoinCounter>(true, &store_, false);
    coinCounter_->setName("shopCoinCounter");
    coinCounter_->setX(4);
    coinCounter_->setY(4);
    addChild(coinCounter_);

    pageIndicator_ = std::make_shared<fw::PageIndicator>(ShopArt::texture("btn_page_off"),
                                                         ShopArt::texture("btn_page_on"));
    pageIndicator_->setName("shopPages");
    pageIndicator_->setGap(10);
    pageIndicator_->setPageCount(shopList_->horizontalPageCount());
    // The page count sets the width of the row of dots, so the indicator is validated before its
    // actual size is read for centring.
    pageIndicator_->validate();
    pageIndicator_->setX((w - pageIndicator_->actualWidth()) / 2);
    pageIndicator_->setY(shopList_->y() + shopList_->actualHeight() - 15 - pageIndicator_->actualHeight());
    pageIndicator_->addEventListener(fw::Event::CHANGE, fw::ListenerKey(this, "page"), [this](fw::Event&) {
        // A dot that follows the list's own scrolling must not start another scroll.
        if (!followingList_) {
            shopList_->scrollToPageIndex(pageIndicator_->selectedIndex(), 0.25);
        }
    });
    shopList_->addEventListener(fw::List::SCROLL, fw::ListenerKey(this, "scroll"),
                                [this](fw::Event&) { followDots(); });
    addChild(pageIndicator_);

    // The first build opens on the second card without animation. The dots are then set directly,
    // so they do not rely on a SCROLL event from the jump.
    shopList_->scrollToPageIndex(1, 0);
    followDots();
}

// Setting the index can raise CHANGE, whose handler would scroll the list again. The flag covers
// only events sent during the setSelectedIndex call.
void ShopPopup::followDots() {
    followingList_ = true;
    pageIndicator_->setSelectedIndex(shopList_->horizontalPageIndex());
    followingList_ = false;
}

void ShopPopup::show() {
    auto& popUps = fw::PopUpManager::instance();
    if (!popUps.isPopUp(this)) {
        popUps.addPopUp(shared_from_this(), true, true);
        isDisplayed_ = true;
        ensureBuilt();
    }
}

void ShopPopup::sendPages() {
    KALMOService::instance().xitiSendPage("Boutique::Achat_pieces::Accueil_achat_pieces");
    KALMOService::instance().xitiSendPage("Boutique::Achat_bonus::Accueil_achat_bonus");
}

// show() has to come first, since focusOn does nothing without a list. The 0.5 s default applies
// only to an empty id: display("") glides for 0.5 s, while display(id) with no duration jumps at
// once.
void ShopPopup::display(const std::string& focusProductID, double animationDuration) {
    show();
    std::string focus = focusProductID;
    if (focus.empty()) {
        focus = ShopManager::VIDEO_COINS_OFFER;
        if (animationDuration == 0) {
            animationDuration = 0.5;
        }
    }
    focusOn(focus, animationDuration);
    sendPages();
}

void ShopPopup::displayWithoutFocus() {
    show();
    sendPages();
}

// Finds the row in the manager's table, then looks for that same row in the list and uses its
// position as the page. An unknown id, or a product that is not listed now, leaves the list where
// it is.
void ShopPopup::focusOn(const std::string& productID, double animationDuration) {
    if (!shopList_) {
        return;
    }
    const auto& products = shopManager_.products();
    const auto it = products.find(productID);
    if (it == products.end()) {
        return;
    }
    const auto& items = shopList_->dataProvider();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].as<ShopProduct>() == it->second) {
            shopList_->scrollToPageIndex(static_cast<int>(i), animationDuration);
            return;
        }
    }
}

// The result of buyItem is not looked at; the list is reloaded after each call, so the cards show
// whatever the manager now holds.
void ShopPopup::onBuy(const std::string& productID) {
    if (productID.empty()) {
        return;
    }
    shopManager_.buyItem(productID);
    reloadOnSamePage();
}

void ShopPopup::reloadOnSamePage() {
    if (!shopList_) {
        return;
    }
    // The page is read before the items are replaced, because it describes the old list.
    // Validating after setItems brings the page count up to date before the dots take it.
    const int page = shopList_->horizontalPageIndex();
    shopList_->setItems(shopManager_.getShopData());
    shopList_->validate();
    // The dots follow the list when it loses a page (the partner gift taken, an upgrade at its top).
    pageIndicator_->setPageCount(shopList_->horizontalPageCount());
    pageIndicator_->validate();
    pageIndicator_->setX((Constants::STAGE_WIDTH - pageIndicator_->actualWidth()) / 2);
    shopList_->scrollToPageIndex(page, 0);
    followDots();
}

void ShopPopup::videoUpdateData() {
    reloadOnSamePage();
}

// The flag drops before the event goes out, so listeners to POPUP_CLOSED already read
// isDisplayed() as false. The base class handles the press after them.
void ShopPopup::actionBtnTriggered() {
    isDisplayed_ = false;
    fw::dispatch(*this, POPUP_CLOSED);
    BasePopup::actionBtnTriggered();
}

void ShopPopup::dispose() {}

// Takes the popup off the layer first, then drops its listeners on the list and the dots before
// disposing them, so their teardown cannot call back into it. The hasInstance() check avoids
// creating a pop-up manager just to remove something.
void ShopPopup::destroy() {
    if (fw::PopUpManager::hasInstance() && fw::PopUpManager::instance().isPopUp(this)) {
        fw::PopUpManager::instance().removePopUp(this, false);
    }
    isDisplayed_ = false;
    if (shopList_) {
        shopList_->removeEventListenersOf(this);
        shopList_->removeFromParent();
        shopList_->dispose();
        shopList_.reset();
    }
    if (pageIndicator_) {
        pageIndicator_->removeEventListenersOf(this);
        pageIndicator_->removeFromParent();
        pageIndicator_->dispose();
        pageIndicator_.reset();
    }
    if (titleBgImage_) {
        titleBgImage_->removeFromParent();
        titleBgImage_->dispose();
        titleBgImage_.reset();
    }
    if (coinCounter_) {
        coinCounter_->removeFromParent();
        coinCounter_->dispose();
        coinCounter_.reset();
    }
    // The base version is named explicitly, because this class's own dispose() is empty and would
    // release nothing.
    BasePopup::dispose();
}

}  // namespace zindo::orvid
