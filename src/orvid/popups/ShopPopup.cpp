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

std::shared_ptr<ShopPopup>& slot() {
    static std::shared_ptr<ShopPopup> popup;
    return popup;
}

}  // namespace

ShopPopup::ShopPopup(Token, ShopManager& shop, ZindoDataManager& store)
    : BasePopup(Trad::instance().trans("SHOP"), "", "", {}, ShopArt::texture("pixel_orange_light"),
                ShopArt::texture("btn_close")),
      _shopManager(shop),
      store_(store) {
    setName("shopPopup");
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
        popup = std::make_shared<ShopPopup>(Token{}, ShopManager::instance(), Main::dataManager());
        popup->build();
        ShopManager::instance().setView(std::weak_ptr<IShopView>(popup));
    }
    return *popup;
}

bool ShopPopup::hasInstance() {
    return slot() != nullptr;
}

void ShopPopup::destroyInstance() {
    auto popup = std::move(slot());
    slot().reset();
    if (popup) {
        popup->destroy();
    }
}

void ShopPopup::setBgSize() {
    bgPopup->setWidth(Constants::STAGE_WIDTH);
    bgPopup->setHeight(Constants::STAGE_HEIGHT);
}

void ShopPopup::ensureBuilt() {
    if (builtOnStage_ || !bgPopup) {
        return;
    }
    builtOnStage_ = true;
    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;
    const std::string font = FM::instance().getFont(Constants::FONT_REGULAR);

    descriptionTF->setVisible(false);

    _titleDecoImage = ShopArt::image("store_green");
    _titleDecoImage->setX((w - _titleDecoImage->width()) / 2);
    _titleDecoImage->setY(0);
    _titleDecoImage->setTouchable(false);
    addChildAt(_titleDecoImage, getChildIndex(bgPopup.get()) + 1);

    _titleBgImage = std::make_shared<Scale9BG>();
    _titleBgImage->setName("titleBg");
    _titleBgImage->setSize(292, 56);
    _titleBgImage->setX((w - 292) / 2);
    _titleBgImage->setY(0);
    _titleBgImage->setTouchable(false);
    addChildAt(_titleBgImage, getChildIndex(_titleDecoImage.get()) + 1);

    _titleTF->setFontName(font);
    _titleTF->setFontSize(30);
    _titleTF->setColor(0x3B2A4A);
    _titleTF->setBoxSize(280, 30);
    _titleTF->setHAlign(fw::TextField::HAlign::Center);
    _titleTF->setX(_titleBgImage->x() + (292 - 280) / 2);
    _titleTF->setY(_titleBgImage->y() + 7);
    const double titleBottom = _titleTF->y() + _titleTF->boxHeight();

    button->setLabel("");
    button->setSize(43, 43);
    button->setX(w - 43);
    button->setY(0);

    _shopList = std::make_shared<fw::List>();
    _shopList->setName("shopList");
    _shopList->setSize(w, h - titleBottom);
    _shopList->setX(0);
    _shopList->setY(titleBottom - 7);
    _shopList->setHorizontalScrollPolicy(fw::ScrollPolicy::On);
    _shopList->setVerticalScrollPolicy(fw::ScrollPolicy::Off);
    _shopList->setSnapToPages(true);
    _shopList->setPageWidth(PAGE_WIDTH);
    _shopList->setIsSelectable(false);
    auto layout = std::make_shared<fw::HorizontalLayout>();
    layout->setHorizontalAlign(fw::ListLayout::HorizontalAlign::Center);
    layout->setVerticalAlign(fw::ListLayout::VerticalAlign::Middle);
    layout->setGap(CARD_GAP);
    const double side = (w - ShopItem::TYPICAL_WIDTH) / 2;
    layout->setPadding(0, side, 0, side);
    _shopList->setLayout(layout);
    ZindoDataManager* store = &store_;
    _shopList->setItemRendererFactory([store] { return std::make_shared<ShopItem>(*store); });
    _shopList->setItems(_shopManager.getShopData());
    fw::listen(*_shopList, ShopItem::BUY, fw::ListenerKey(this, "buy"),
               [this](const std::string& productId) { onBuy(productId); });
    addChildAt(_shopList, getChildIndex(button.get()));

    _coinCounter = std::make_shared<CoinCounter>(true, &store_, false);
    _coinCounter->setName("shopCoinCounter");
    _coinCounter->setX(4);
    _coinCounter->setY(4);
    addChild(_coinCounter);

    _pageIndicator = std::make_shared<fw::PageIndicator>(ShopArt::texture("btn_page_off"),
                                                         ShopArt::texture("btn_page_on"));
    _pageIndicator->setName("shopPages");
    _pageIndicator->setGap(10);
    _pageIndicator->setPageCount(_shopList->horizontalPageCount());
    _pageIndicator->validate();
    _pageIndicator->setX((w - _pageIndicator->actualWidth()) / 2);
    _pageIndicator->setY(_shopList->y() + _shopList->actualHeight() - 15 - _pageIndicator->actualHeight());
    _pageIndicator->addEventListener(fw::Event::CHANGE, fw::ListenerKey(this, "page"), [this](fw::Event&) {
        // A dot that follows the list's own scrolling must not start another scroll.
        if (!followingList_) {
            _shopList->scrollToPageIndex(_pageIndicator->selectedIndex(), 0.25);
        }
    });
    _shopList->addEventListener(fw::List::SCROLL, fw::ListenerKey(this, "scroll"),
                                [this](fw::Event&) { followDots(); });
    addChild(_pageIndicator);

    _shopList->scrollToPageIndex(1, 0);
    followDots();
}

void ShopPopup::followDots() {
    followingList_ = true;
    _pageIndicator->setSelectedIndex(_shopList->horizontalPageIndex());
    followingList_ = false;
}

void ShopPopup::show() {
    auto& popUps = fw::PopUpManager::instance();
    if (!popUps.isPopUp(this)) {
        popUps.addPopUp(shared_from_this(), true, true);
        _isDisplayed = true;
        ensureBuilt();
    }
}

void ShopPopup::sendPages() {
    KALMOService::instance().xitiSendPage("Boutique::Achat_pieces::Accueil_achat_pieces");
    KALMOService::instance().xitiSendPage("Boutique::Achat_bonus::Accueil_achat_bonus");
}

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

void ShopPopup::focusOn(const std::string& productID, double animationDuration) {
    if (!_shopList) {
        return;
    }
    const auto& products = _shopManager.products();
    const auto it = products.find(productID);
    if (it == products.end()) {
        return;
    }
    const auto& items = _shopList->dataProvider();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].as<ShopProduct>() == it->second) {
            _shopList->scrollToPageIndex(static_cast<int>(i), animationDuration);
            return;
        }
    }
}

void ShopPopup::onBuy(const std::string& productID) {
    if (productID.empty()) {
        return;
    }
    _shopManager.buyItem(productID);
    reloadOnSamePage();
}

void ShopPopup::reloadOnSamePage() {
    if (!_shopList) {
        return;
    }
    const int page = _shopList->horizontalPageIndex();
    _shopList->setItems(_shopManager.getShopData());
    _shopList->validate();
    // The dots follow the list when it loses a page (the partner gift taken, an upgrade at its top).
    _pageIndicator->setPageCount(_shopList->horizontalPageCount());
    _pageIndicator->validate();
    _pageIndicator->setX((Constants::STAGE_WIDTH - _pageIndicator->actualWidth()) / 2);
    _shopList->scrollToPageIndex(page, 0);
    followDots();
}

void ShopPopup::videoUpdateData() {
    reloadOnSamePage();
}

void ShopPopup::actionBtnTriggered() {
    _isDisplayed = false;
    fw::dispatch(*this, POPUP_CLOSED);
    BasePopup::actionBtnTriggered();
}

void ShopPopup::dispose() {}

void ShopPopup::destroy() {
    if (fw::PopUpManager::hasInstance() && fw::PopUpManager::instance().isPopUp(this)) {
        fw::PopUpManager::instance().removePopUp(this, false);
    }
    _isDisplayed = false;
    if (_shopList) {
        _shopList->removeEventListenersOf(this);
        _shopList->removeFromParent();
        _shopList->dispose();
        _shopList.reset();
    }
    if (_pageIndicator) {
        _pageIndicator->removeEventListenersOf(this);
        _pageIndicator->removeFromParent();
        _pageIndicator->dispose();
        _pageIndicator.reset();
    }
    if (_titleBgImage) {
        _titleBgImage->removeFromParent();
        _titleBgImage->dispose();
        _titleBgImage.reset();
    }
    if (_coinCounter) {
        _coinCounter->removeFromParent();
        _coinCounter->dispose();
        _coinCounter.reset();
    }
    BasePopup::dispose();
}

}  // namespace zindo::orvid
