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
constexpr double kTinyScale = 0.0000001;

const nlohmann::json& screenData() {
    static const nlohmann::json data = {{"screen", "endGamePopup"}};
    return data;
}

void click() {
    SoundEngine::instance().playSound("click", 0.4);
}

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
    b.setX(left + b.actualWidth() / 2);
    b.setY(top + b.actualHeight() / 2);
}

}  // namespace

EndGamePopup::EndGamePopup(Services services)
    : services_(std::move(services)), social_(services_.social ? services_.social : &RunSocial::instance()) {
    setName("endGamePopup");
    const std::string font = FM::instance().getFont(Constants::FONT_REGULAR);
    auto& trad = Trad::instance();

    _bg = ShopArt::image("bg_popup");
    _bg->setWidth(POPUP_WIDTH);
    _bg->setHeight(POPUP_HEIGHT);
    addChild(_bg);
    _sunshine = ShopArt::image("bg_sunshine");
    _sunshine->setWidth(POPUP_WIDTH);
    _sunshine->setHeight(POPUP_HEIGHT);
    _sunshine->setTouchable(false);
    addChild(_sunshine);

    _scoreBg = ShopArt::image("bg_score");
    _scoreBg->setX(40);
    _scoreBg->setY(26);
    _scoreBg->setTouchable(false);
    addChild(_scoreBg);
    _distanceTF =
        std::make_shared<fw::TextField>(_scoreBg->width() - 20, _scoreBg->height() - 12, "0 M",
                                        FM::instance().getFont(Constants::FONT_BIG_NUMBERS), 44, 0xFFFFFF);
    _distanceTF->setName("endDistance");
    _distanceTF->setHAlign(fw::TextField::HAlign::Center);
    _distanceTF->setVAlign(fw::TextField::VAlign::Center);
    _distanceTF->setAutoScale(true);
    _distanceTF->setTouchable(false);
    _distanceTF->setX(_scoreBg->x() + 10);
    _distanceTF->setY(_scoreBg->y() + 6);
    addChild(_distanceTF);

    _coinBg = std::make_shared<fw::Scale9Image>(ShopArt::texture("bg_9scale"), fw::Rectangle(9, 9, 66, 70));
    _coinBg->setName("bg_9scale");
    _coinBg->setSize(kCoinPanelWidth, kCoinPanelHeight);
    _coinBg->setX((POPUP_WIDTH - kCoinPanelWidth) / 2);
    _coinBg->setY(kCoinPanelY);
    _coinBg->setTouchable(false);
    addChild(_coinBg);
    _coinIcon = ShopArt::image("icon_coin");
    _coinTF = std::make_shared<fw::TextField>(120, 36, "0", font, 30, 0x3B2A4A);
    _coinTF->setName("endCoins");
    _coinTF->setHAlign(fw::TextField::HAlign::Left);
    _coinTF->setVAlign(fw::TextField::VAlign::Center);
    _coinTF->setAutoScale(true);
    _coinTF->setTouchable(false);
    const double pairWidth = _coinIcon->width() + 8 + 90;
    _coinIcon->setX(_coinBg->x() + (kCoinPanelWidth - pairWidth) / 2);
    _coinIcon->setY(kCoinPanelY + (kCoinPanelHeight - _coinIcon->height()) / 2);
    _coinIcon->setTouchable(false);
    _coinTF->setX(_coinIcon->x() + _coinIcon->width() + 8);
    _coinTF->setY(kCoinPanelY + (kCoinPanelHeight - 36) / 2);
    addChild(_coinIcon);
    addChild(_coinTF);

    _facebookBtn = labelledButton("btn_facebook_mini", fw::utf8ToUpper(trad.trans("SHARE")), 16);
    _facebookBtn->setLabelBox(fw::Rectangle(40, 6, _facebookBtn->actualWidth() - 48, 28));
    _facebookBtn->setX(POPUP_WIDTH - _facebookBtn->actualWidth() - 14);
    _facebookBtn->setY(18);
    addChild(_facebookBtn);
    _twitterBtn = labelledButton("btn_twitter_mini", fw::utf8ToUpper(trad.trans("TWEET")), 16);
    _twitterBtn->setLabelBox(fw::Rectangle(40, 6, _twitterBtn->actualWidth() - 48, 28));
    _twitterBtn->setX(_facebookBtn->x());
    _twitterBtn->setY(_facebookBtn->y() + _facebookBtn->actualHeight() + 4);
    addChild(_twitterBtn);

    _shopBtn = std::make_shared<ShopButton>(ShopArt::texture("btn_shop"), fw::utf8ToUpper(trad.trans("SHOP")),
                                            nullptr, services_.store);
    _shopBtn->setName("btn_shop");
    _shopBtn->setFontName(font);
    _shopBtn->setFontSize(20);
    _shopBtn->setFontColor(0xFFFFFF);
    _shopBtn->setLabelBox(fw::Rectangle(50, 8, 100, 28));
    _shopBtn->labelField().setAutoScale(true);
    _replayBtn = labelledButton("btn_replay", fw::utf8ToUpper(trad.trans("REPLAY")), 20);
    _replayBtn->setLabelBox(fw::Rectangle(44, 8, _replayBtn->actualWidth() - 54, 28));
    _shopBtn->validate();
    const double rowWidth = _shopBtn->actualWidth() + 10 + _replayBtn->actualWidth();
    const double rowLeft = (POPUP_WIDTH - rowWidth) / 2 + 22;
    centrePivot(*_shopBtn, rowLeft, kButtonsY);
    centrePivot(*_replayBtn, rowLeft + _shopBtn->actualWidth() + 10, kButtonsY);
    addChild(_shopBtn);
    addChild(_replayBtn);

    _mapBtn = labelledButton("btn_arrow", "", 16);
    _mapBtn->setSize(60, _mapBtn->actualHeight());
    centrePivot(*_mapBtn, -6, POPUP_HEIGHT - _mapBtn->actualHeight() - 8);
    addChild(_mapBtn);

    _coinCounter = std::make_shared<CoinCounter>(false, &store(), false);
    _coinCounter->setName("endCoinCounter");
    addChild(_coinCounter);

    counters_ = std::make_shared<fw::Sprite>();
    counters_->setName("endCounters");
    counters_->setVisible(false);
    addChild(counters_);

    _coinCounter->setVisible(false);
    _shopBtn->setVisible(false);
    _replayBtn->setVisible(false);
    _mapBtn->setVisible(false);

    auto on = [this](fw::DisplayObject& target, void (EndGamePopup::*handler)()) {
        target.addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "button"),
                                [this, handler](fw::Event&) { (this->*handler)(); });
    };
    on(*_replayBtn, &EndGamePopup::replayPressed);
    on(*_shopBtn, &EndGamePopup::shopPressed);
    on(*_mapBtn, &EndGamePopup::mapPressed);
    on(*_facebookBtn, &EndGamePopup::shareFacebook);
    on(*_twitterBtn, &EndGamePopup::shareTwitter);
}

EndGamePopup::~EndGamePopup() {
    alive_.revoke();
}

ZindoDataManager& EndGamePopup::store() const {
    return services_.store ? *services_.store : Main::dataManager();
}

bool EndGamePopup::isLinked() const {
    return !store().getDataState().getUsername().empty();
}

void EndGamePopup::setData(std::int32_t distance, std::int32_t coinCollected) {
    if (destroyed_) {
        return;
    }
    KALMOService::instance().xitiAutoPromotion("1-platform,INT-2", false);
    _distance = distance;
    _coinCollected = coinCollected;
    _distanceTF->setText("0 M");
    _coinTF->setText("0");

    const double panelBottom = kCoinPanelY + kCoinPanelHeight;
    if (!isLinked()) {
        if (!_loginBtn) {
            _loginBtn = social_->makeLoginButton();
        }
        if (_loginBtn) {
            _loginBtn->setX((POPUP_WIDTH - _loginBtn->width()) / 2);
            _loginBtn->setY(panelBottom + 10);
            listenLogin();
            addChild(_loginBtn);
        }
    } else {
        showMiniRanking();
    }

    store().setHighScore(distance);
    store().saveLocalState();

    if (isLinked()) {
        if (social_->isPublishActionsGranted() || !_leaderboard) {
            sendScore();
        } else {
            auto alive = alive_.watch();
            _leaderboard->setWaitingForPermission([this, alive] {
                if (!!alive) {
                    sendScore();
                }
            });
        }
    }
}

void EndGamePopup::showMiniRanking() {
    if (!_leaderboard) {
        _leaderboard = social_->makeMiniRanking();
        if (!_leaderboard) {
            return;
        }
        auto view = _leaderboard->view();
        view->setX((POPUP_WIDTH - view->width()) / 2);
        view->setY(kCoinPanelY + kCoinPanelHeight + 10);
    }
    addChild(_leaderboard->view());
}

void EndGamePopup::listenLogin() {
    _loginBtn->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "login"),
                                [this](fw::Event&) { loginPressed(); });
}

void EndGamePopup::loginPressed() {
    Logs::getInstance().logEvent("Btn_Facebook", screenData());
    // A second press does nothing while the login runs.
    _loginBtn->removeEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "login"));
    click();
    auto alive = alive_.watch();
    social_->login(
        [this, alive] {
            if (!alive || destroyed_) {
                return;
            }
            if (_loginBtn) {
                _loginBtn->removeFromParent();
            }
            showMiniRanking();
            sendScore();
            _coinCounter->syncCoin();
        },
        [this, alive] {
            if (!alive || destroyed_ || !_loginBtn) {
                return;
            }
            listenLogin();
        });
}

void EndGamePopup::sendScore() {
    if (destroyed_) {
        return;
    }
    if (_leaderboard) {
        _leaderboard->setWaiting();
    }
    const std::int32_t localBest = store().getPlayerHighScore();
    const std::string& me = store().getDataState().getUsername();
    const IRunSocial::Row* own = nullptr;
    const auto friends = social_->friends();
    for (const auto& row : friends) {
        if (row.id == me) {
            own = &row;
            break;
        }
    }
    if (!own) {
        // No own row yet (no score list read since the start): read the list, which has it or not, rather
        // than leave the spinner turning.
        readScores();
        return;
    }
    if (own->score == 0 || own->score < localBest) {
        auto alive = alive_.watch();
        auto next = [this, alive] {
            if (!!alive) {
                readScores();
            }
        };
        social_->postScore(localBest, next, next);
        return;
    }
    if (own->score > localBest) {
        store().setHighScore(own->score);
    }
    readScores();
}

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
            if (_leaderboard) {
                _leaderboard->loadFriendScore();
            }
        },
        [this, alive] {
            if (!alive || destroyed_ || !_leaderboard) {
                return;
            }
            _leaderboard->setRetry();
            _leaderboard->view()->addEventListener(IMiniRanking::RETRY, fw::ListenerKey(this, "retry"),
                                                   [this](fw::Event&) { sendScore(); });
        });
}

void EndGamePopup::showCoins(double value, std::int32_t baseGold) {
    const double count = std::trunc(value);
    _coinTF->setText(NumberFormatter::addGroupingSeparator(count));
    if (baseGold + count > 0) {
        _coinCounter->update(static_cast<std::int32_t>(baseGold + count));
    }
}

void EndGamePopup::growButton(fw::DisplayObject& button, double delay) {
    button.setScale(kTinyScale);
    const double time = 0.2 + (services_.random ? services_.random->nextDouble() * 0.2 : 0.0);
    auto target = button.sharedFromThis();
    auto tween = fw::Tween::create(target, time, "easeOutBack");
    tween->animate("scaleX", 1.0).animate("scaleY", 1.0).setDelay(delay);
    std::weak_ptr<fw::DisplayObject> weak = target;
    tween->onStart([weak] {
        if (auto b = weak.lock()) {
            b->setVisible(true);
        }
    });
    services_.clock->add(tween);
}

void EndGamePopup::startAnimation() {
    if (destroyed_ || !services_.clock) {
        return;
    }
    auto& clock = *services_.clock;
    clock.removeTweens(counters_.get());
    const std::int32_t gold = store().getGoldAmount();
    const std::int32_t baseGold = gold - _coinCollected;
    _coinCounter->update(std::max(0, baseGold));
    // In the stage's top-left corner, where the HUD's coin counter was.
    _coinCounter->setX(-x());
    _coinCounter->setY(-y());
    _coinCounter->setVisible(true);

    auto alive = alive_.watch();
    auto distance = fw::Tween::create(counters_, DISTANCE_TIME, "easeIn");
    const double endDistance = _distance;
    distance->animate(
        [] { return 0.0; },
        [this, alive](double v) {
            if (!!alive) {
                _distanceTF->setText(NumberFormatter::addGroupingSeparator(std::trunc(v)) + " M");
            }
        },
        endDistance);
    clock.add(distance);

    auto coins = fw::Tween::create(counters_, coinDuration(_coinCollected), "easeIn");
    coins->animate([] { return 0.0; },
                   [this, alive, baseGold](double v) {
                       if (!!alive) {
                           showCoins(v, baseGold);
                       }
                   },
                   static_cast<double>(_coinCollected));
    coins->setDelay(COIN_DELAY);
    clock.add(coins);

    for (fw::DisplayObject* b :
         {static_cast<fw::DisplayObject*>(_shopBtn.get()), static_cast<fw::DisplayObject*>(_replayBtn.get()),
          static_cast<fw::DisplayObject*>(_mapBtn.get())}) {
        clock.removeTweens(b);
    }
    growButton(*_shopBtn, 0.1);
    growButton(*_replayBtn, 0.15);
    growButton(*_mapBtn, 0.2);
}

void EndGamePopup::deactivate() {
    if (services_.clock) {
        services_.clock->removeTweens(counters_.get());
        for (auto* b : {static_cast<fw::DisplayObject*>(_shopBtn.get()),
                        static_cast<fw::DisplayObject*>(_replayBtn.get()),
                        static_cast<fw::DisplayObject*>(_mapBtn.get())}) {
            services_.clock->removeTweens(b);
        }
    }
    _coinCounter->setVisible(false);
    _shopBtn->setVisible(false);
    _replayBtn->setVisible(false);
    _mapBtn->setVisible(false);
}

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
    open(ShareLinks::feedDialogUrl(ShareLinks::currentSettings(), ShareLinks::currentTexts(), _distance));
}

void EndGamePopup::shareTwitter() {
    Logs::getInstance().logEvent("Btn_Share_Twitter", screenData());
    KALMOService::instance().xitiSendPage("Reseaux_sociaux::Partage::Score::Twitter", "action");
    click();
    open(ShareLinks::tweetIntentUrl(ShareLinks::currentSettings(), ShareLinks::currentTexts(), _distance));
}

void EndGamePopup::open(const std::string& url) {
    if (!services_.urlOpener || !services_.urlOpener->open(url)) {
        Debug::log("[EndGamePopup] the share address could not be opened");
    }
}

void EndGamePopup::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    deactivate();
    for (auto* b :
         {static_cast<fw::DisplayObject*>(_shopBtn.get()), static_cast<fw::DisplayObject*>(_replayBtn.get()),
          static_cast<fw::DisplayObject*>(_mapBtn.get()), static_cast<fw::DisplayObject*>(_facebookBtn.get()),
          static_cast<fw::DisplayObject*>(_twitterBtn.get())}) {
        b->removeEventListenersOf(this);
    }
    if (_loginBtn) {
        _loginBtn->removeEventListenersOf(this);
    }
    if (_leaderboard) {
        _leaderboard->view()->removeEventListenersOf(this);
        _leaderboard->destroy();
    }
    _shopBtn->dispose();
    _coinCounter->dispose();
}

}  // namespace zindo::orvid
