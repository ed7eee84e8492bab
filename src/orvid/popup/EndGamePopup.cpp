/*
 * Builds the end-of-run panel, counts the run's result up on it and keeps the score in step with
 * the social network. The constructor creates the fixed parts, setData() stores the run and adds
 * the login button or the ranking, then startAnimation() reads those stored values, so setData()
 * has to come first. Scores go from sendScore() to readScores(), directly or after a login, a
 * granted permission or a retry. Login and score answers arrive later, so they check the alive
 * token and destroyed_ before touching the panel. deactivate() hides what the animation showed,
 * and destroy() ends the panel for good.
 */
#include "orvid/popup/EndGamePopup.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "debug/Debug.h"
#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/game/ui/CoinCounter.h"
#include "orvid/popup/ShareLinks.h"
#include "orvid/services/IMiniRanking.h"
#include "orvid/services/RunSocial.h"
#include "orvid/ui/ShopArt.h"
#include "orvid/ui/ShopButton.h"
#include "platform/core/Juggler.h"
#include "platform/core/Random.h"
#include "platform/core/Tween.h"
#include "platform/core/Utf8.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/runtime/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scale9Image.h"
#include "services/KALMOService.h"
#include "sound/SoundEngine.h"
#include "utils/FM.h"
#include "utils/NumberFormatter.h"
#include "utils/Trad.h"
#include "utils/logger/Logs.h"

namespace zindo::orvid {

namespace {

constexpr double kCoinPanelWidth = 300;
constexpr double kCoinPanelHeight = 50;
constexpr double kCoinPanelY = 112;
constexpr double kButtonsY = 258;
// Near enough to nothing to be unseen, yet not zero, so the button's transform can still be
// inverted.
constexpr double kTinyScale = 0.0000001;

// Built at the first call and shared by the press logs, so that each names the same screen.
const nlohmann::json& screenData() {
    static const nlohmann::json data = {{"screen", "endGamePopup"}};
    return data;
}

void click() {
    SoundEngine::instance().playSound("click", 0.4);
}

// The button is validated before it is returned because the constructor reads actualWidth() at
// once to size label boxes and place neighbours.
std::shared_ptr<fw::Button> labelledButton(const char* texture, const std::string& label, double fontSize) {
    auto b = std::make_shared<fw::Button>(ShopArt::texture(texture), label);
    b->setName(texture);
    b->setFontName(FM::instance().getFont(Constants::FONT_REGULAR));
    b->setFontSize(fontSize);
    b->setFontColor(0xFFFFFF);
    b->labelField().setAutoScale(true);
    b->validate();
    return b;
}

// Buttons grow about their centre: the pivot is the middle and the position the middle's.
void centrePivot(fw::Button& b, double left, double top) {
    b.validate();
    b.setPivot(b.actualWidth() / 2, b.actualHeight() / 2);
    // Adding half the size makes up for the moved pivot: with left 100 and a width of 60 the pivot
    // is 30 and x is 130, so the left edge still falls on 100 at full scale.
    b.setX(left + b.actualWidth() / 2);
    b.setY(top + b.actualHeight() / 2);
}

}  // namespace

// social_ is chosen from services_, not from the parameter, which has been moved from by then.
// This relies on services_ being declared before social_ in the class.
EndGamePopup::EndGamePopup(Services services)
    : services_(std::move(services)), social_(services_.social ? services_.social : &RunSocial::instance()) {
    setName("endGamePopup");
    const std::string font = FM::instance().getFont(Constants::FONT_REGULAR);
    auto& trad = Trad::instance();

    // Children are added from back to front: the backgrounds first, then the texts and buttons
    // that must be drawn over them.
    bg_ = ShopArt::image("bg_popup");
    bg_->setWidth(POPUP_WIDTH);
    bg_->setHeight(POPUP_HEIGHT);
    addChild(bg_);
    sunshine_ = ShopArt::image("bg_sunshine");
    sunshine_->setWidth(POPUP_WIDTH);
    sunshine_->setHeight(POPUP_HEIGHT);
    sunshine_->setTouchable(false);
    addChild(sunshine_);

    scoreBg_ = ShopArt::image("bg_score");
    scoreBg_->setX(40);
    scoreBg_->setY(26);
    scoreBg_->setTouchable(false);
    addChild(scoreBg_);
    // The field is 20 narrower and 12 lower than its background, and is shifted by 10 and 6 below,
    // which leaves an even margin on opposite sides.
    distanceTF_ =
        std::make_shared<fw::TextField>(scoreBg_->width() - 20, scoreBg_->height() - 12, "0 M",
                                        FM::instance().getFont(Constants::FONT_BIG_NUMBERS), 44, 0xFFFFFF);
    distanceTF_->setName("endDistance");
    distanceTF_->setHAlign(fw::TextField::HAlign::Center);
    distanceTF_->setVAlign(fw::TextField::VAlign::Center);
    distanceTF_->setAutoScale(true);
    distanceTF_->setTouchable(false);
    distanceTF_->setX(scoreBg_->x() + 10);
    distanceTF_->setY(scoreBg_->y() + 6);
    addChild(distanceTF_);

    coinBg_ = std::make_shared<fw::Scale9Image>(ShopArt::texture("bg_9scale"), fw::Rectangle(9, 9, 66, 70));
    coinBg_->setName("bg_9scale");
    coinBg_->setSize(kCoinPanelWidth, kCoinPanelHeight);
    coinBg_->setX((POPUP_WIDTH - kCoinPanelWidth) / 2);
    coinBg_->setY(kCoinPanelY);
    coinBg_->setTouchable(false);
    addChild(coinBg_);
    coinIcon_ = ShopArt::image("icon_coin");
    coinTF_ = std::make_shared<fw::TextField>(120, 36, "0", font, 30, 0x3B2A4A);
    coinTF_->setName("endCoins");
    coinTF_->setHAlign(fw::TextField::HAlign::Left);
    coinTF_->setVAlign(fw::TextField::VAlign::Center);
    coinTF_->setAutoScale(true);
    coinTF_->setTouchable(false);
    // The icon and number are centred as a pair, counting 90 for the number although its field is
    // 120 wide. With an icon 32 wide the pair is 130: the panel starts at 65, the icon at 150 and
    // the number at 190.
    const double pairWidth = coinIcon_->width() + 8 + 90;
    coinIcon_->setX(coinBg_->x() + (kCoinPanelWidth - pairWidth) / 2);
    coinIcon_->setY(kCoinPanelY + (kCoinPanelHeight - coinIcon_->height()) / 2);
    coinIcon_->setTouchable(false);
    coinTF_->setX(coinIcon_->x() + coinIcon_->width() + 8);
    coinTF_->setY(kCoinPanelY + (kCoinPanelHeight - 36) / 2);
    addChild(coinIcon_);
    addChild(coinTF_);

    facebookBtn_ = labelledButton("btn_facebook_mini", fw::utf8ToUpper(trad.trans("SHARE")), 16);
    // The label starts at 40 and ends 8 before the right edge, since 40 + (width - 48) = width -
    // 8.
    facebookBtn_->setLabelBox(fw::Rectangle(40, 6, facebookBtn_->actualWidth() - 48, 28));
    facebookBtn_->setX(POPUP_WIDTH - facebookBtn_->actualWidth() - 14);
    facebookBtn_->setY(18);
    addChild(facebookBtn_);
    twitterBtn_ = labelledButton("btn_twitter_mini", fw::utf8ToUpper(trad.trans("TWEET")), 16);
    twitterBtn_->setLabelBox(fw::Rectangle(40, 6, twitterBtn_->actualWidth() - 48, 28));
    twitterBtn_->setX(facebookBtn_->x());
    twitterBtn_->setY(facebookBtn_->y() + facebookBtn_->actualHeight() + 4);
    addChild(twitterBtn_);

    shopBtn_ = std::make_shared<ShopButton>(ShopArt::texture("btn_shop"), fw::utf8ToUpper(trad.trans("SHOP")),
                                            nullptr, services_.store);
    shopBtn_->setName("btn_shop");
    shopBtn_->setFontName(font);
    shopBtn_->setFontSize(20);
    shopBtn_->setFontColor(0xFFFFFF);
    // The label ends left of the badge in the button's top-right corner, which would cover its last letter.
    shopBtn_->setLabelBox(fw::Rectangle(48, 8, 86, 28));
    shopBtn_->labelField().setAutoScale(true);
    replayBtn_ = labelledButton("btn_replay", fw::utf8ToUpper(trad.trans("REPLAY")), 20);
    replayBtn_->setLabelBox(fw::Rectangle(44, 8, replayBtn_->actualWidth() - 54, 28));
    shopBtn_->validate();
    const double rowWidth = shopBtn_->actualWidth() + 10 + replayBtn_->actualWidth();
    // The row sits 22 right of the centre, away from the map button in the bottom-left corner. Two
    // buttons 140 wide make a row of 290, which starts at (430 - 290) / 2 + 22 = 92.
    const double rowLeft = (POPUP_WIDTH - rowWidth) / 2 + 22;
    centrePivot(*shopBtn_, rowLeft, kButtonsY);
    centrePivot(*replayBtn_, rowLeft + shopBtn_->actualWidth() + 10, kButtonsY);
    addChild(shopBtn_);
    addChild(replayBtn_);

    mapBtn_ = labelledButton("btn_arrow", "", 16);
    mapBtn_->setSize(60, mapBtn_->actualHeight());
    // The negative left lets the button stick out 6 beyond the panel's edge; its bottom stays 8
    // above the panel's.
    centrePivot(*mapBtn_, -6, POPUP_HEIGHT - mapBtn_->actualHeight() - 8);
    addChild(mapBtn_);

    coinCounter_ = std::make_shared<CoinCounter>(false, &store(), false);
    coinCounter_->setName("endCoinCounter");
    addChild(coinCounter_);

    // An empty, invisible sprite that only serves as a handle: both count-ups are created on it,
    // so one removeTweens() call stops them together without touching the buttons' tweens.
    counters_ = std::make_shared<fw::Sprite>();
    counters_->setName("endCounters");
    counters_->setVisible(false);
    addChild(counters_);

    // These four stay hidden until startAnimation(), while the share buttons can be used from the
    // start.
    coinCounter_->setVisible(false);
    shopBtn_->setVisible(false);
    replayBtn_->setVisible(false);
    mapBtn_->setVisible(false);

    // The same key serves five buttons because each listener sits on its own target. The key's
    // owner is this panel, which is how destroy() finds the listeners again.
    auto on = [this](fw::DisplayObject& target, void (EndGamePopup::*handler)()) {
        target.addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "button"),
                                [this, handler](fw::Event&) { (this->*handler)(); });
    };
    on(*replayBtn_, &EndGamePopup::replayPressed);
    on(*shopBtn_, &EndGamePopup::shopPressed);
    on(*mapBtn_, &EndGamePopup::mapPressed);
    on(*facebookBtn_, &EndGamePopup::shareFacebook);
    on(*twitterBtn_, &EndGamePopup::shareTwitter);
}

// Late social answers and tween steps hold a watch on this token; revoking it makes them return
// before they use the dead panel.
EndGamePopup::~EndGamePopup() {
    alive_.revoke();
}

// Looked up at each call, unlike social_, which is settled once in the constructor.
ZindoDataManager& EndGamePopup::store() const {
    return services_.store ? *services_.store : Main::dataManager();
}

// A stored user name is what counts as being logged in; an empty one means no link.
bool EndGamePopup::isLinked() const {
    return !store().getDataState().getUsername().empty();
}

void EndGamePopup::setData(std::int32_t distance, std::int32_t coinCollected) {
    if (destroyed_) {
        return;
    }
    KALMOService::instance().xitiAutoPromotion("1-platform,INT-2", false);
    distance_ = distance;
    coinCollected_ = coinCollected;
    // Only the shown texts go back to zero. The real values wait in distance_ and coinCollected_
    // for startAnimation().
    distanceTF_->setText("0 M");
    coinTF_->setText("0");

    const double panelBottom = kCoinPanelY + kCoinPanelHeight;
    if (!isLinked()) {
        // The button is made once and reused by later calls. The factory may return none, and the
        // panel then goes without a login invitation.
        if (!loginBtn_) {
            loginBtn_ = social_->makeLoginButton();
        }
        if (loginBtn_) {
            loginBtn_->setX((POPUP_WIDTH - loginBtn_->width()) / 2);
            loginBtn_->setY(panelBottom + 10);
            listenLogin();
            addChild(loginBtn_);
        }
    } else {
        showMiniRanking();
    }

    // Stored before any sending, because sendScore() reads the best distance back from the store
    // and must find this run taken into account.
    store().setHighScore(distance);
    store().saveLocalState();

    if (isLinked()) {
        // Without the permission to publish, the ranking view holds the sending back until it is
        // granted. If there is no ranking there is nobody to wait for, so the score goes out
        // directly.
        if (social_->isPublishActionsGranted() || !leaderboard_) {
            sendScore();
        } else {
            auto alive = alive_.watch();
            leaderboard_->setWaitingForPermission([this, alive] {
                if (!!alive) {
                    sendScore();
                }
            });
        }
    }
}

// Makes the ranking at the first need and keeps it for later runs. leaderboard_ may stay null,
// which is why its other users test it. The view's top is at 112 + 50 + 10 = 172, the same height
// as the login button's.
void EndGamePopup::showMiniRanking() {
    if (!leaderboard_) {
        leaderboard_ = social_->makeMiniRanking();
        if (!leaderboard_) {
            return;
        }
        auto view = leaderboard_->view();
        view->setX((POPUP_WIDTH - view->width()) / 2);
        view->setY(kCoinPanelY + kCoinPanelHeight + 10);
    }
    addChild(leaderboard_->view());
}

// Shared by setData() and the failed login, so that the press is armed the same way both times.
void EndGamePopup::listenLogin() {
    loginBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "login"),
                                [this](fw::Event&) { loginPressed(); });
}

void EndGamePopup::loginPressed() {
    Logs::getInstance().logEvent("Btn_Facebook", screenData());
    // A second press does nothing while the login runs.
    loginBtn_->removeEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "login"));
    click();
    auto alive = alive_.watch();
    // Both answers test the token first: if the panel is gone, even reading destroyed_ would be
    // invalid. destroyed_ covers the other case, a panel that still exists but has been shut down.
    // Success takes the button away; failure arms it again for another try.
    social_->login(
        [this, alive] {
            if (!alive || destroyed_) {
                return;
            }
            if (loginBtn_) {
                loginBtn_->removeFromParent();
            }
            // The ranking must exist before sendScore(), which switches it to its waiting state.
            showMiniRanking();
            sendScore();
            coinCounter_->syncCoin();
        },
        [this, alive] {
            if (!alive || destroyed_ || !loginBtn_) {
                return;
            }
            listenLogin();
        });
}

// Brings the local best and the network's score together, the higher one winning. With a local
// best of 850, a listed 620 leads to posting 850, a listed 900 is stored locally, and a listed 850
// changes nothing. Each path then goes on to readScores().
void EndGamePopup::sendScore() {
    if (destroyed_) {
        return;
    }
    if (leaderboard_) {
        leaderboard_->setWaiting();
    }
    const std::int32_t localBest = store().getPlayerHighScore();
    const std::string& me = store().getDataState().getUsername();
    const IRunSocial::Row* own = nullptr;
    // Kept in a local variable for the whole function because own points into it.
    const auto friends = social_->friends();
    for (const auto& row : friends) {
        if (row.id == me) {
            own = &row;
            break;
        }
    }
    // No own row: the network lists no score of the player yet (never posted), which counts as a listed
    // 0, so the best is posted and the player shows in the rows read after it; the spinner never waits for
    // a row that cannot come.
    if (!own || own->score == 0 || own->score < localBest) {
        auto alive = alive_.watch();
        auto next = [this, alive] {
            if (!!alive) {
                readScores();
            }
        };
        // The same continuation serves success and failure: even if the post fails, the friends'
        // scores are still read and the ranking leaves its waiting state.
        social_->postScore(localBest, next, next);
        return;
    }
    // Here the listed score is at least the local best, so a difference means that the network
    // knows a better run.
    if (own->score > localBest) {
        store().setHighScore(own->score);
    }
    readScores();
}

// Asks for the scores and passes the outcome to the ranking, if there is one. A failure offers a
// retry that starts again at sendScore(), not here, so a post that failed earlier gets another
// chance too.
void EndGamePopup::readScores() {
    if (destroyed_) {
        return;
    }
    auto alive = alive_.watch();
    social_->getScores(
        [this, alive] {
            if (!alive || destroyed_) {
                return;
            }
            if (leaderboard_) {
                leaderboard_->loadFriendScore();
            }
        },
        [this, alive] {
            if (!alive || destroyed_ || !leaderboard_) {
                return;
            }
            leaderboard_->setRetry();
            leaderboard_->view()->addEventListener(IMiniRanking::RETRY, fw::ListenerKey(this, "retry"),
                                                   [this](fw::Event&) { sendScore(); });
        });
}

// Shows one step of the coin count-up in whole coins. With baseGold 1200 and value 7.8 the field
// shows 7 and the counter 1207. A total of zero or less leaves the counter as it is, which can
// happen when baseGold is negative.
void EndGamePopup::showCoins(double value, std::int32_t baseGold) {
    const double count = std::trunc(value);
    coinTF_->setText(NumberFormatter::addGroupingSeparator(count));
    if (baseGold + count > 0) {
        coinCounter_->update(static_cast<std::int32_t>(baseGold + count));
    }
}

void EndGamePopup::growButton(fw::DisplayObject& button, double delay) {
    button.setScale(kTinyScale);
    const double time = 0.2 + (services_.random ? services_.random->nextDouble() * 0.2 : 0.0);
    auto target = button.sharedFromThis();
    auto tween = fw::Tween::create(target, time, "easeOutBack");
    tween->animate("scaleX", 1.0).animate("scaleY", 1.0).setDelay(delay);
    std::weak_ptr<fw::DisplayObject> weak = target;
    // The button becomes visible only when its delay has passed. The callback holds it weakly and
    // so does not keep it alive.
    tween->onStart([weak] {
        if (auto b = weak.lock()) {
            b->setVisible(true);
        }
    });
    services_.clock->add(tween);
}

// Needs a clock: without one it returns at once and the counter and the three lower buttons stay
// hidden. Older tweens are removed first, so a second call starts the show afresh instead of
// running two at a time.
void EndGamePopup::startAnimation() {
    if (destroyed_ || !services_.clock) {
        return;
    }
    auto& clock = *services_.clock;
    clock.removeTweens(counters_.get());
    const std::int32_t gold = store().getGoldAmount();
    // The stored gold is taken to include this run's coins, so they are subtracted to get the
    // starting point: gold 1250 with 50 collected counts from 1200 back up to 1250.
    const std::int32_t baseGold = gold - coinCollected_;
    coinCounter_->update(std::max(0, baseGold));
    // In the stage's top-left corner, where the HUD's coin counter was.
    coinCounter_->setX(-x());
    // A child's position is relative to the panel, so the negated panel position leads back to its
    // parent's origin: a panel at x 105 needs the counter at -105. The panel should already be in
    // its final place, as a later move carries the counter along.
    coinCounter_->setY(-y());
    coinCounter_->setVisible(true);

    auto alive = alive_.watch();
    auto distance = fw::Tween::create(counters_, DISTANCE_TIME, "easeIn");
    const double endDistance = distance_;
    // The getter returns 0 whatever is shown, so the count starts from zero; the setter cuts off
    // fractions to show whole metres.
    distance->animate(
        [] { return 0.0; },
        [this, alive](double v) {
            if (!!alive) {
                distanceTF_->setText(NumberFormatter::addGroupingSeparator(std::trunc(v)) + " M");
            }
        },
        endDistance);
    clock.add(distance);

    auto coins = fw::Tween::create(counters_, coinDuration(coinCollected_), "easeIn");
    coins->animate([] { return 0.0; },
                   [this, alive, baseGold](double v) {
                       if (!!alive) {
                           showCoins(v, baseGold);
                       }
                   },
                   static_cast<double>(coinCollected_));
    // The distance is done after 0.5 seconds, so the coins start a quarter of a second later. With
    // five coins or more they finish at 1.25 seconds.
    coins->setDelay(COIN_DELAY);
    clock.add(coins);

    for (fw::DisplayObject* b :
         {static_cast<fw::DisplayObject*>(shopBtn_.get()), static_cast<fw::DisplayObject*>(replayBtn_.get()),
          static_cast<fw::DisplayObject*>(mapBtn_.get())}) {
        clock.removeTweens(b);
    }
    // The growing delays make the buttons appear one after the other.
    growButton(*shopBtn_, 0.1);
    growButton(*replayBtn_, 0.15);
    growButton(*mapBtn_, 0.2);
}

// Undoes startAnimation() and can be followed by another run. Texts stay where the count-up
// stopped until setData() resets them.
void EndGamePopup::deactivate() {
    if (services_.clock) {
        services_.clock->removeTweens(counters_.get());
        for (auto* b : {static_cast<fw::DisplayObject*>(shopBtn_.get()),
                        static_cast<fw::DisplayObject*>(replayBtn_.get()),
                        static_cast<fw::DisplayObject*>(mapBtn_.get())}) {
            services_.clock->removeTweens(b);
        }
    }
    coinCounter_->setVisible(false);
    shopBtn_->setVisible(false);
    replayBtn_->setVisible(false);
    mapBtn_->setVisible(false);
}

// The panel restarts nothing itself; it dispatches the request and leaves the action to whoever
// listens. The shop and map presses work the same way.
void EndGamePopup::replayPressed() {
    Logs::getInstance().logEvent("Btn_Replay", screenData());
    KALMOService::instance().xitiAutoPromotion("2", true);
    dispatchEventWith(RESTART_LEVEL);
    click();
}

void EndGamePopup::shopPressed() {
    Logs::getInstance().logEvent("Btn_Shop", screenData());
    KALMOService::instance().xitiAutoPromotion("1", true);
    click();
    dispatchEventWith(DISPLAY_SHOP);
}

void EndGamePopup::mapPressed() {
    Logs::getInstance().logEvent("Btn_Map", screenData());
    dispatchEventWith(MAP, true);
    click();
}

void EndGamePopup::shareFacebook() {
    Logs::getInstance().logEvent("Btn_Share_Facebook", screenData());
    KALMOService::instance().xitiSendPage("Reseaux_sociaux::Partage::Score::Facebook", "action");
    click();
    // Shares the value given to setData(), so a press during the count-up still sends the full
    // distance.
    open(ShareLinks::feedDialogUrl(ShareLinks::currentSettings(), ShareLinks::currentTexts(), distance_));
}

void EndGamePopup::shareTwitter() {
    Logs::getInstance().logEvent("Btn_Share_Twitter", screenData());
    KALMOService::instance().xitiSendPage("Reseaux_sociaux::Partage::Score::Twitter", "action");
    click();
    open(ShareLinks::tweetIntentUrl(ShareLinks::currentSettings(), ShareLinks::currentTexts(), distance_));
}

// A missing opener and one that reports failure end the same way, with a trace and no message to
// the player.
void EndGamePopup::open(const std::string& url) {
    if (!services_.urlOpener || !services_.urlOpener->open(url)) {
        Debug::log("[EndGamePopup] the share address could not be opened");
    }
}

void EndGamePopup::destroy() {
    if (destroyed_) {
        return;
    }
    // Set before the teardown so that answers arriving from now on are dropped, and a second
    // destroy() returns at once.
    destroyed_ = true;
    deactivate();
    for (auto* b :
         {static_cast<fw::DisplayObject*>(shopBtn_.get()), static_cast<fw::DisplayObject*>(replayBtn_.get()),
          static_cast<fw::DisplayObject*>(mapBtn_.get()), static_cast<fw::DisplayObject*>(facebookBtn_.get()),
          static_cast<fw::DisplayObject*>(twitterBtn_.get())}) {
        b->removeEventListenersOf(this);
    }
    if (loginBtn_) {
        loginBtn_->removeEventListenersOf(this);
    }
    // The retry listener goes first, while the view is still there to be asked.
    if (leaderboard_) {
        leaderboard_->view()->removeEventListenersOf(this);
        leaderboard_->destroy();
    }
    shopBtn_->dispose();
    coinCounter_->dispose();
}

}  // namespace zindo::orvid
