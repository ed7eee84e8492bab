/*
 * Shows the checkpoints as a sideways paged list and turns a tap on one into a stored choice
 * followed by an event that asks for the game screen. The list's scroll position is the master:
 * onScroll() derives the backdrop, the connecting lines and the page dots from it. The top row
 * holds coins, shop and either a login or a ranking button, and is fitted again after a login.
 * Leaving happens once, guarded by a flag that picking and going back share. Login replies can
 * outlive the screen, so they check a token that dispose() revokes.
 */
#include "orvid/screens/MapScreen.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/data/ZindoDataState.h"
#include "orvid/game/ui/CoinCounter.h"
#include "orvid/popup/LeaderboardPopup.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "orvid/ui/IRankingSource.h"
#include "orvid/ui/LoginButton.h"
#include "orvid/ui/MenuBackground.h"
#include "orvid/ui/RankingButton.h"
#include "orvid/ui/ShopButton.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/core/Utf8.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/List.h"
#include "platform/ui/PageIndicator.h"
#include "platform/ui/PopUpManager.h"
#include "services/KALMOService.h"
#include "sound/SoundEngine.h"
#include "utils/Assets.h"
#include "utils/FM.h"
#include "utils/Trad.h"
#include "utils/logger/Logs.h"

namespace zindo::orvid {

namespace {

constexpr const char* SCREEN = "map";

// Gives null when no asset manager is set, so callers must cope with a missing texture.
std::shared_ptr<fw::Texture> texture(const std::string& name) {
    const auto& assets = Assets::assets();
    return assets ? assets->getTexture(name) : nullptr;
}

// A missing texture is replaced by a transparent 1 by 1 one, so the caller always gets an image it
// can size and place.
std::shared_ptr<fw::Image> picture(const std::string& name) {
    auto t = texture(name);
    auto image = std::make_shared<fw::Image>(t ? t : fw::Texture::fromColor(1, 1, 0x00000000));
    image->setName(name);
    return image;
}

void click() {
    SoundEngine::instance().playSound("click", 0.4);
}

// The parameters logged with a button's event, telling on which screen it was tapped.
nlohmann::json where() {
    return {{"screen", SCREEN}};
}

// Null when no environment is running; the entry renderers are then created with a null generator.
fw::Random* randomOfApp() {
    const auto* env = Main::runningEnvironment();
    return env ? env->random : nullptr;
}

// The runs of digits and of other characters of a name.
std::vector<std::string> runsOf(const std::string& name) {
    // A new run starts whenever the kind of character changes: "2_10" gives "2", "_" and "10". A
    // run is created just before a character goes into it, so none is empty and front() can be
    // called on each. The casts are needed because isdigit is undefined for negative char values.
    std::vector<std::string> runs;
    for (char c : name) {
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (runs.empty() || (std::isdigit(static_cast<unsigned char>(runs.back().front())) != 0) != digit) {
            runs.emplace_back();
        }
        runs.back().push_back(c);
    }
    return runs;
}

// Compares two runs of digits as numbers (without converting: any length).
int compareNumbers(const std::string& a, const std::string& b) {
    // Leading zeros go first, so "007" becomes "7" and "000" becomes an empty string, which ranks
    // below any other number. After that the longer string is the larger number, and for equal
    // lengths text order is number order: "10" beats "9" by length, "12" beats "10" by its second
    // digit.
    auto strip = [](const std::string& s) {
        const auto first = s.find_first_not_of('0');
        return first == std::string::npos ? std::string() : s.substr(first);
    };
    const std::string x = strip(a);
    const std::string y = strip(b);
    if (x.size() != y.size()) {
        return x.size() < y.size() ? -1 : 1;
    }
    return x.compare(y);
}

}  // namespace

MapScreen::MapScreen() {
    setName("map");
}

MapScreen::~MapScreen() {
    // Revoked here as well as in dispose(), so a login reply finds the token dead even if the
    // screen is destroyed without being disposed.
    alive_.revoke();
}

// Entry n must stand at index n: pickEntry() receives the number, while entryRenderer() and the
// scrolling to the last activated checkpoint use it as an index. The result has NUM_CHECK_POINT +
// 1 entries, because the "T" entry takes index 0 with a fixed 1 in place of a stored time.
std::vector<std::shared_ptr<CheckPointItemRenderer::Entry>> MapScreen::entriesFrom(
    const ZindoDataManager& store) {
    std::vector<std::shared_ptr<CheckPointItemRenderer::Entry>> entries;
    const int selected = store.getSelectedCheckPointNumber();
    entries.push_back(std::make_shared<CheckPointItemRenderer::Entry>(
        CheckPointItemRenderer::Entry{0, "T", 1, selected == 0}));
    for (int n = 1; n <= ZindoDataState::NUM_CHECK_POINT; ++n) {
        entries.push_back(std::make_shared<CheckPointItemRenderer::Entry>(
            CheckPointItemRenderer::Entry{n, std::to_string(n), store.getCheckPointTime(n), selected == n}));
    }
    return entries;
}

// Orders names run by run, with digits compared as numbers, so "2_9" comes before "2_10" although
// plain text order says the opposite. The first differing run decides.
bool MapScreen::payableNameLess(const std::string& a, const std::string& b) {
    const auto x = runsOf(a);
    const auto y = runsOf(b);
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        const bool xDigits = std::isdigit(static_cast<unsigned char>(x[i].front())) != 0;
        const bool yDigits = std::isdigit(static_cast<unsigned char>(y[i].front())) != 0;
        int order = 0;
        if (xDigits && yDigits) {
            order = compareNumbers(x[i], y[i]);
            if (order == 0) {
                order = x[i].compare(y[i]);  // "01" and "1": a fixed order all the same
            }
        } else {
            // At least one of the runs is not a number here, so plain text order is used.
            order = x[i].compare(y[i]);
        }
        if (order != 0) {
            return order < 0;
        }
    }
    // All shared runs are equal, so the name with fewer runs comes first: "2" before "2_1". Equal
    // names give false, as a strict order must.
    return x.size() < y.size();
}

// Picks the bought payable checkpoint from which a run chosen at checkpoint n should start. A
// positive value for the next checkpoint rules it out. Otherwise the greatest matching name wins:
// for n = 2 and "2_10", "2_9", "3_1" the first is kept, "2_9" is not greater and "3_1" belongs to
// 3, so the result is "2_10". With no match the result is empty.
std::optional<std::string> MapScreen::payableCheckPointFor(int n, int nextCheckPointValue,
                                                           const std::vector<std::string>& bought) {
    if (nextCheckPointValue > 0) {
        return std::nullopt;
    }
    std::optional<std::string> last;
    for (const auto& name : bought) {
        // Ownership is read from the first character alone, so a name starting with "12" counts
        // for 1. The empty test must come first, since front() needs a character.
        if (name.empty() || name.front() - '0' != n) {
            continue;
        }
        if (!last || payableNameLess(*last, name)) {
            last = name;
        }
    }
    return last;
}

void MapScreen::initialize() {
    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;
    auto& trad = Trad::instance();
    auto* store = Main::hasDataManager() ? &Main::dataManager() : nullptr;

    KALMOService::instance().xitiSendPage("Niveaux::Menu_niveaux");
    Logs::getInstance().logEvent("Screen_Map");

    backdrop_ = std::make_unique<MenuBackground>();
    addChild(backdrop_->getBackGround());

    // The counter is made and placed before the shop button, whose base position is the counter's
    // right edge.
    coinCounter_ = std::make_shared<CoinCounter>(true, store);
    coinCounter_->setName("coinCounter");
    coinCounter_->setPosition(0, 0);
    shopBtn_ = std::make_shared<ShopButton>(texture("btn_shop"), fw::utf8ToUpper(trad.trans("SHOP")));
    shopBtn_->setName("btn_shop");
    shopBtn_->setFontName(FM::instance().getFont(Constants::FONT_REGULAR));
    shopBtn_->setFontSize(20);
    shopBtn_->setFontColor(0xFFFFFF);
    shopBtn_->setLabelBox({57, 12, 100, 30});
    shopBtn_->labelField().setAutoScale(true);
    shopBtn_->validate();
    shopBaseX_ = coinCounter_->x() + coinCounter_->width();
    shopBtn_->setPosition(shopBaseX_, 0);
    shopBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "shop"),
                               [this](fw::Event&) { onShop(); });

    backBtn_ = std::make_shared<fw::Button>(texture("btn_arrow"));
    backBtn_->setName("btn_arrow");
    backBtn_->validate();
    backBtn_->setPosition(-12, h - backBtn_->height());
    backBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "back"),
                               [this](fw::Event&) { onBack(); });

    // The list is built and validated first because the page indicator below asks it for its page
    // count. The line strip is added before the list so that the lines are drawn beneath the
    // entries.
    buildList();
    buildLineStrip();
    addChild(lineStrip_);
    addChild(list_);

    pageIndicator_ = std::make_shared<fw::PageIndicator>(texture("btn_page_off"), texture("btn_page_on"));
    pageIndicator_->setName("pageIndicator");
    pageIndicator_->setGap(10);
    pageIndicator_->setPageCount(list_->horizontalPageCount());
    pageIndicator_->validate();
    pageIndicator_->setX((w - pageIndicator_->width()) / 2);
    pageIndicator_->setY(h - 20);
    pageIndicator_->addEventListener(fw::Event::CHANGE, fw::ListenerKey(this, "page"), [this](fw::Event&) {
        // onScroll() also sets the indicator's selected index. Comparing with the list's page
        // first keeps such a change from starting another scroll; a differing page means the user
        // chose it on the indicator.
        if (list_ && list_->horizontalPageIndex() != pageIndicator_->selectedIndex()) {
            list_->scrollToPageIndex(pageIndicator_->selectedIndex(), 0.25);
        }
    });
    addChild(pageIndicator_);

    inviteBtn_ = std::make_shared<fw::Button>(texture("btn_facebook_login"));
    inviteBtn_->setName("inviteButton");
    inviteBtn_->setFontName(FM::instance().getFont(Constants::FONT_REGULAR));
    inviteBtn_->setFontSize(25);
    inviteBtn_->setFontColor(0xFFFFFF);
    inviteBtn_->setLabelBox({51, 18, 203, 34});
    inviteBtn_->labelField().setAutoScale(true);
    inviteBtn_->setLabel(trad.trans("FB_INVITE_FRIENDS"));
    // Scaled before it is measured, so the centring and the place above the page indicator use the
    // reduced size.
    inviteBtn_->setScaleX(0.7);
    inviteBtn_->setScaleY(0.7);
    inviteBtn_->validate();
    inviteBtn_->setX((w - inviteBtn_->width()) / 2);
    inviteBtn_->setY(pageIndicator_->y() - inviteBtn_->height());
    inviteBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "invite"),
                                 [this](fw::Event&) { onInvite(); });
    addChild(inviteBtn_);

    // A stored username counts as logged in. Such a player gets the ranking button if a ranking
    // source exists, and neither button if not; a player without a username, or without a store,
    // gets the login button.
    const bool linked = store && !store->getDataState().getUsername().empty();
    if (linked && rankingSource()) {
        addRankingButton();
    } else if (!linked) {
        addLoginButton();
    }

    // Added after the login or ranking button to lie above it; onLoggedIn() repeats this order.
    addChild(shopBtn_);
    addChild(coinCounter_);
    addChild(backBtn_);
    if (loginBtn_) {
        // Must wait until the right-hand button exists, as its width decides how much room the
        // shop button has. With neither button the width taken is 0.
        fitShopButton(loginBtn_->width(), true);
    } else {
        fitShopButton(rankingBtn_ ? rankingBtn_->width() : 0, false);
    }

    // The jump takes no time, and the direct onScroll() call then brings the lines, backdrop and
    // page dots to the new position. If a scroll event has already done so, the difference is 0
    // and the call moves nothing.
    list_->scrollToPageIndex(store ? store->getLastActivatedCheckPointNumber() : 0, 0);
    onScroll();

    // The back key leads back to the title (a popup on top takes it first).
    setBackBtnHandler([this] { onBack(); });
    SoundEngine::instance().playMusic("theme", 0.3);
}

void MapScreen::buildList() {
    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;
    const double size = CheckPointItemRenderer::typicalSize;
    list_ = std::make_shared<fw::List>();
    list_->setName("checkPointList");
    list_->setWidth(w);
    list_->setHeight(h);
    list_->setHorizontalScrollPolicy(fw::ScrollPolicy::On);
    list_->setVerticalScrollPolicy(fw::ScrollPolicy::Off);
    list_->setSnapToPages(true);
    // One page is one entry plus its gap, so snapping advances by exactly one entry and the page
    // index equals the checkpoint number.
    list_->setPageWidth(size + ITEM_GAP);
    list_->setIsSelectable(false);
    auto layout = std::make_shared<fw::HorizontalLayout>();
    layout->setGap(ITEM_GAP);
    // The side padding lets the first and last entries reach the middle of the stage. With a stage
    // 320 wide, entries of 200 and a gap of 20, the padding is 60 and each page step 220.
    layout->setPadding(0, (w - size) / 2, 0, (w - size) / 2);
    layout->setHorizontalAlign(fw::ListLayout::HorizontalAlign::Center);
    layout->setVerticalAlign(fw::ListLayout::VerticalAlign::Middle);
    list_->setLayout(layout);
    fw::Random* random = randomOfApp();
    // The generator pointer is captured by value now, so renderers created later still use the one
    // found at this moment.
    list_->setItemRendererFactory([random] { return std::make_shared<CheckPointItemRenderer>(random); });
    // Without a data manager the list stays empty but is still usable by the code that follows.
    if (Main::hasDataManager()) {
        list_->setItems(entriesFrom(Main::dataManager()));
    }
    list_->addEventListener(fw::List::SCROLL, fw::ListenerKey(this, "scroll"),
                            [this](fw::Event&) { onScroll(); });
    list_->addEventListener(CheckPointItemRenderer::TRIGGERED, fw::ListenerKey(this, "pick"),
                            [this](fw::Event& e) {
                                // The tap ends here and is not passed to the screen's ancestors.
                                // An event without a number yields -1, which pickEntry() refuses.
                                e.stopPropagation();
                                pickEntry(e.dataOr<int>(-1));
                            });
    list_->validate();
}

void MapScreen::buildLineStrip() {
    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;
    lineStrip_ = std::make_shared<fw::Sprite>();
    lineStrip_->setName("lineStrip");
    lineStrip_->setTouchable(false);
    // Each line spans the gap between two entries' centres, less the strip's gap.
    const double lineWidth = CheckPointItemRenderer::typicalSize + ITEM_GAP - LINE_GAP;
    double lineHeight = 0;
    // NUM_CHECK_POINT lines join the NUM_CHECK_POINT + 1 entries; the fading one then follows the
    // last entry.
    for (int i = 0; i < ZindoDataState::NUM_CHECK_POINT; ++i) {
        auto line = picture("line");
        line->setWidth(lineWidth);
        line->setX(i * (lineWidth + LINE_GAP));
        lineHeight = line->height();
        lineStrip_->addChild(line);
    }
    auto fading = picture("line_fading");
    fading->setWidth(lineWidth);
    fading->setX(ZindoDataState::NUM_CHECK_POINT * (lineWidth + LINE_FADING_GAP));
    lineStrip_->addChild(fading);
    // Half the stage width is where the first entry's centre lies at scroll position 0. onScroll()
    // shifts the strip from here by differences, so this must match that starting position.
    lineStrip_->setX(w / 2 + 10);
    lineStrip_->setY((h - lineHeight) / 2);
}

// Fits the shop button between the coin counter and the right-hand button of the given width. With
// 80 free and a button 100 wide, it is scaled by 0.8; with 120 free and a width of 95, it keeps
// its size and moves right by 12, half the spare 25 cut to a whole number. Beside the login button
// the target width is 20 larger.
void MapScreen::fitShopButton(double rightWidth, bool besideLogin) {
    const double w = Constants::STAGE_WIDTH;
    // Scale and position are reset first, because the call after a login must measure the natural
    // size and not one already shrunk.
    shopBtn_->setScaleX(1);
    shopBtn_->setScaleY(1);
    shopBtn_->setX(shopBaseX_);
    const double free = w - (coinCounter_->x() + coinCounter_->width()) - rightWidth;
    const double limit = besideLogin ? free + 20 : free;
    if (shopBtn_->width() > free) {
        const double scale = limit / shopBtn_->width();
        shopBtn_->setScaleX(scale);
        shopBtn_->setScaleY(scale);
    } else {
        shopBtn_->setX(shopBaseX_ + static_cast<int>((free - shopBtn_->width()) / 2));
    }
}

// Null when there is no list, or when the list gives no renderer of this type for n.
CheckPointItemRenderer* MapScreen::entryRenderer(int n) const {
    return list_ ? dynamic_cast<CheckPointItemRenderer*>(list_->itemRendererAt(n)) : nullptr;
}

void MapScreen::onScroll() {
    if (!list_) {
        return;
    }
    const double position = list_->horizontalScrollPosition();
    // The backdrop and the lines move by the difference since the last call, so
    // lastScrollPosition_ has to be updated on each pass; otherwise the same distance would be
    // applied again.
    const double d = position - lastScrollPosition_;
    if (backdrop_) {
        backdrop_->update(fw::Point(d, 0));
    }
    lineStrip_->setX(lineStrip_->x() - d);
    lastScrollPosition_ = position;
    if (pageIndicator_) {
        pageIndicator_->setSelectedIndex(list_->horizontalPageIndex());
    }
}

void MapScreen::pickEntry(int n) {
    // A second tap after leaving has begun is ignored, as is a number outside 0 to
    // NUM_CHECK_POINT.
    if (leaving_ || n < 0 || n > ZindoDataState::NUM_CHECK_POINT || !Main::hasDataManager()) {
        return;
    }
    auto& store = Main::dataManager();
    const std::string number = std::to_string(n);
    KALMOService::instance().xitiSendPage("Checkpoint::Checkpoint" + number);
    Logs::getInstance().logEvent("Btn_Checkpoint" + number, where());
    store.setSelectedCheckPointNumber(n);
    std::vector<std::string> bought;
    for (const auto& name : store.getDataState().getProperty(ZindoDataState::PAYABLE_CHECK_POINT)) {
        // Values that are not strings are skipped, since get<std::string>() would throw on them.
        if (name.is_string()) {
            bought.push_back(name.get<std::string>());
        }
    }
    // Both choices are stored before the event goes out, so whoever handles it finds them ready.
    // The payable name is set on every pick, even to nothing, which clears the one left from an
    // earlier pick.
    store.setSelectedPCPName(payableCheckPointFor(n, store.getCheckPointTime(n + 1), bought));
    click();
    leaving_ = true;
    // A listener may drop its reference to this screen while handling the event; this one keeps it
    // alive until the method returns.
    auto keep = shared_from_this();
    dispatchEventWith(Main::GAME_SCREEN, false);
}

void MapScreen::onBack() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    // Keeps the screen alive through the dispatch, as in pickEntry().
    auto keep = shared_from_this();
    dispatchEventWith(Main::TITLE_SCREEN, true);
    click();
}

void MapScreen::onShop() {
    Logs::getInstance().logEvent("Btn_Shop", where());
    // The shop needs both the popup manager and the shop manager; without either, the tap is still
    // logged and heard but opens nothing.
    if (fw::PopUpManager::hasInstance() && ShopManager::hasInstance()) {
        ShopPopup::getInstance().display();
    }
    click();
}

// Turns the exception thrown when no standard source can be had into null, so callers can use a
// simple test.
std::shared_ptr<IRankingSource> MapScreen::rankingSource() {
    try {
        return IRankingSource::standard();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

void MapScreen::addLoginButton() {
    loginBtn_ = std::make_shared<LoginButton>();
    loginBtn_->setX(Constants::STAGE_WIDTH - loginBtn_->width());
    loginBtn_->setY(-LOGIN_BUTTON_RISE);
    loginBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "login"),
                                [this](fw::Event&) { onLogin(); });
    addChild(loginBtn_);
}

void MapScreen::addRankingButton() {
    rankingBtn_ = std::make_shared<RankingButton>();
    rankingBtn_->setX(Constants::STAGE_WIDTH - rankingBtn_->width());
    rankingBtn_->setY(0);
    rankingBtn_->addEventListener(RankingButton::DISPLAY_LEADERBOARD, fw::ListenerKey(this, "ranking"),
                                  [this](fw::Event&) { onRanking(); });
    addChild(rankingBtn_);
}

void MapScreen::onLogin() {
    Logs::getInstance().logEvent("Btn_Facebook", where());
    // Further taps do nothing while the login runs.
    loginBtn_->removeEventListenersOf(this);
    click();
    // The reply may come after the screen is gone. The token is captured next to the raw this
    // pointer and tested before the pointer is used.
    auto alive = alive_.watch();
    FacebookManager::instance().login(
        [this, alive] {
            if (!!alive) {
                onLoggedIn();
            }
        },
        [this, alive] {
            if (!!alive) {
                onLoginFailed();
            }
        },
        true);
}

// Puts back the listener that onLogin() removed, so the player can try again. Also used when a
// login succeeds without giving a username or a ranking source.
void MapScreen::onLoginFailed() {
    if (loginBtn_) {
        loginBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "login"),
                                    [this](fw::Event&) { onLogin(); });
    }
}

void MapScreen::onLoggedIn() {
    if (!Main::hasDataManager()) {
        return;
    }
    auto& store = Main::dataManager();
    // The ranking button needs both a username and a source; lacking either, the login button
    // stays and is made to work again.
    if (store.getDataState().getUsername().empty() || !rankingSource()) {
        onLoginFailed();
        return;
    }
    if (loginBtn_) {
        loginBtn_->removeFromParent(true);
        loginBtn_.reset();
    }
    addRankingButton();
    // The new ranking button was added last and would lie on top, so these three are added again
    // to restore the order set in initialize().
    addChild(shopBtn_);
    addChild(coinCounter_);
    addChild(backBtn_);
    // The ranking button's width replaces the login button's, so the room for the shop button is
    // worked out anew.
    fitShopButton(rankingBtn_->width(), false);
    // The login may have replaced the player state: the entries come from the store again.
    list_->setItems(entriesFrom(store));
    list_->validate();
    list_->scrollToPageIndex(store.getLastActivatedCheckPointNumber(), 1.0);
    // The coins too are read again, for the same reason as the entries.
    coinCounter_->syncCoin();
}

void MapScreen::onRanking() {
    KALMOService::instance().xitiSendPage("Parametres::Classement");
    Logs::getInstance().logEvent("Btn_Ranking", where());
    auto source = rankingSource();
    if (!source || !fw::PopUpManager::hasInstance()) {
        return;
    }
    // The popup is made at the first opening and reused afterwards, so it keeps the source it was
    // given then.
    if (!rankingPopup_) {
        rankingPopup_ = std::make_shared<LeaderboardPopup>(source);
    }
    fw::PopUpManager::instance().addPopUp(rankingPopup_, true, true);
    // With the permission already granted the board loads at once; otherwise loading waits for the
    // reply to the request, while the popup is already on screen.
    if (source->isPublishActionsGranted()) {
        rankingPopup_->getLeaderboard();
    } else {
        // A weak reference, so a late reply neither keeps the popup alive nor touches it after
        // dispose() has released it.
        std::weak_ptr<LeaderboardPopup> popup = rankingPopup_;
        source->requestPublishActions([popup] {
            if (auto shown = popup.lock()) {
                shown->getLeaderboard();
            }
        });
    }
}

void MapScreen::onInvite() {
    FacebookManager::instance().inviteFriends();
}

void MapScreen::dispose() {
    // Comes first so that a login reply finds the token dead before any widget is taken apart. The
    // tests below also allow disposal of a screen that was never initialized.
    alive_.revoke();
    if (rankingBtn_) {
        rankingBtn_->removeEventListenersOf(this);
        rankingBtn_->destroy();
    }
    if (rankingPopup_) {
        // The popup belongs to the popup manager's display, not to this screen's children, so it
        // has to be taken off there before it is destroyed.
        if (fw::PopUpManager::hasInstance()) {
            fw::PopUpManager::instance().removePopUp(rankingPopup_.get());
        }
        rankingPopup_->destroy();
        rankingPopup_.reset();
    }
    if (loginBtn_) {
        loginBtn_->removeEventListenersOf(this);
    }
    if (inviteBtn_) {
        inviteBtn_->removeEventListenersOf(this);
        inviteBtn_->removeFromParent(true);
        inviteBtn_.reset();
    }
    if (list_) {
        // The listeners capture a raw this pointer, so they are removed even from widgets whose
        // references are kept here.
        list_->removeEventListenersOf(this);
    }
    if (pageIndicator_) {
        pageIndicator_->removeEventListenersOf(this);
    }
    for (auto* b : {&backBtn_}) {
        if (*b) {
            (*b)->removeEventListenersOf(this);
            (*b)->removeFromParent(true);
            b->reset();
        }
    }
    if (shopBtn_) {
        shopBtn_->removeEventListenersOf(this);
        shopBtn_->removeFromParent(true);
        shopBtn_.reset();
    }
    if (coinCounter_) {
        coinCounter_->removeFromParent(true);
        coinCounter_.reset();
    }
    if (backdrop_) {
        // The background is detached from the screen before its owner is destroyed.
        backdrop_->getBackGround()->removeFromParent();
        backdrop_->destroy();
        backdrop_.reset();
    }
    Screen::dispose();
}

}  // namespace zindo::orvid
