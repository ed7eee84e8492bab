/*
 * Runs the playing screen from fade-in to exit: it builds the game context, reads the level,
 * starts a GameController on a copy of it and answers its events with checkpoint offers, revive
 * offers, menus and popups. A run goes initialize, startRun, fadeIn, play, endRun; restart and
 * exit then pass through fadeOut and afterFadeOut, which starts the next run or tears the screen
 * down. state_ decides which requests are accepted. Fades and popups run on the engine's juggler
 * (frameJuggler_), while juggler_ is advanced by onFrame and stands still during a pause. Deferred
 * callbacks test the alive_ token before they touch the screen.
 */
#include "orvid/screens/GameScreen.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "debug/Debug.h"
#include "game/core/AssetGameArt.h"
#include "game/core/SceneManager.h"
#include "game/core/SoundEngineSoundPlayer.h"
#include "game/core/level/LevelGenerator.h"
#include "game/core/level/LevelInfo.h"
#include "game/core/physics/Player.h"
#include "game/events/LevelEvent.h"
#include "orvid/Main.h"
#include "orvid/achievement/ZindoOrvidAchievement.h"
#include "orvid/advert/InterstitialPacer.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/User.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/game/GameController.h"
#include "orvid/game/OrvidCoreServices.h"
#include "orvid/game/obstacle/wheel/CheckPointWheel.h"
#include "orvid/game/obstacle/wheel/PCPWheel.h"
#include "orvid/game/ui/CheckPointButton.h"
#include "orvid/game/ui/CoinCounter.h"
#include "orvid/game/ui/HUD.h"
#include "orvid/game/ui/PauseMenu.h"
#include "orvid/game/ui/ReviveButton.h"
#include "orvid/popup/DiamondPopup.h"
#include "orvid/popup/EndGamePopup.h"
#include "orvid/popup/LeaderboardPopup.h"
#include "orvid/popup/MagnetPopup.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/screens/ScreenArt.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "orvid/services/facebook/Friend.h"
#include "orvid/ui/ShopArt.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/JsonText.h"
#include "platform/core/Juggler.h"
#include "platform/core/Random.h"
#include "platform/core/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/engine/Engine.h"
#include "platform/services/Advertising.h"
#include "platform/services/SocialNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "sound/SoundEngine.h"
#include "utils/Assets.h"
#include "utils/AssetsDictionary.h"
#include "utils/Trad.h"
#include "utils/Utils.h"
#include "utils/logger/Logs.h"
#include "utils/logger/TimedEvent.h"

namespace zindo::orvid {

namespace {

// Holds a plain pointer to the juggler of the screen initialized last. It owns nothing, so a
// screen must clear it before its juggler goes away.
fw::Juggler*& currentClock() {
    static fw::Juggler* clock = nullptr;
    return clock;
}

// For code that cannot work without the engine. Places where a service is optional ask
// Main::appEnvironment() themselves and accept null.
const AppEnvironment& environment() {
    const AppEnvironment* env = Main::appEnvironment();
    if (env == nullptr || env->engine == nullptr) {
        throw std::logic_error("The run screen is shown by the application's root");
    }
    return *env;
}

// The price of a payable checkpoint by the first digit of its name ("3_1" costs the third price); none
// for a name that does not start with a digit of the table.
std::optional<std::int32_t> priceOfPCP(const std::string& name) {
    // Only the first character is read, so "12_1" would cost the same as "1_1". Empty names,
    // letters and "0" have no price.
    if (name.empty() || name[0] < '1' || name[0] > '9') {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(name[0] - '1');
    // The table may hold fewer than nine prices; a digit past its end has no price instead of
    // reading out of bounds.
    if (index >= Constants::PCP_PRICE_BY_LEVEL.size()) {
        return std::nullopt;
    }
    return Constants::PCP_PRICE_BY_LEVEL[index];
}

}  // namespace

GameScreen::GameScreen() {
    setName("game");
    // The rewarded video is requested at construction, long before onAskRevive can offer it.
    // Without an ads service the request is skipped.
    if (const AppEnvironment* env = Main::appEnvironment(); env != nullptr && env->ads != nullptr) {
        env->ads->fetchRewardedVideo("revive");
    }
}

GameScreen::~GameScreen() {
    // The engine's juggler can outlive this screen and still hold callbacks that captured it.
    // Revoking the token turns them into no-ops.
    alive_.revoke();
    // Cleared only if it still points to this screen's juggler, so that destroying an old screen
    // does not take the clock from a newer one.
    if (currentClock() == juggler_.get()) {
        currentClock() = nullptr;
    }
}

// Null before a first screen is initialized and again after its teardown, so callers have to check
// the result.
fw::Juggler* GameScreen::juggler() {
    return currentClock();
}

std::vector<MileStoneFriend> GameScreen::friendsList() {
    // The logged-in player's friends as the last scores reading left them; none without a player record.
    std::vector<MileStoneFriend> out;
    const auto& user = FacebookManager::instance().user();
    if (!user) {
        return out;
    }
    for (const auto& f : user->friends()) {
        if (!f) {
            continue;
        }
        // NaN and infinity count as 0, and the rest is clamped before the cast because converting
        // a double outside the int32 range is undefined. For example, 3e9 becomes 2147483647 and
        // -5 becomes 0.
        const double score = std::isfinite(f->score()) ? f->score() : 0.0;
        // The picture getter holds the friend weakly: asked after the friend is gone, it answers
        // null instead of keeping the record alive.
        std::weak_ptr<Friend> weak = f;
        out.push_back({f->id(), f->name(), static_cast<std::int32_t>(std::clamp(score, 0.0, 2147483647.0)),
                       [weak]() -> std::shared_ptr<fw::Texture> {
                           auto alive = weak.lock();
                           return alive ? alive->getImage(3) : nullptr;
                       },
                       f});
    }
    return out;
}

// Makes a new layer at each call. The pause dimming and the fades need separate ones, since both
// can be on stage together with different alphas.
std::shared_ptr<fw::Image> GameScreen::blackLayer() const {
    auto layer = ShopArt::image("black_pixel");
    layer->setWidth(Constants::STAGE_WIDTH);
    layer->setHeight(Constants::STAGE_HEIGHT);
    return layer;
}

// Fills context_ with plain pointers to art_, sound_, services_ and the random source, so these
// must stay alive as long as anything uses the context. It has to run before the controller and
// the outcome widgets are built, because both read from it.
void GameScreen::buildContext() {
    const AppEnvironment& env = environment();
    frameJuggler_ = &env.engine->juggler();
    store_ = &Main::dataManager();
    AssetsDictionary* lists = nullptr;
    // The dictionary is optional: if its instance is not available, the art is built with a null
    // one. A missing asset manager, checked below, stops the initialization instead.
    try {
        lists = &AssetsDictionary::instance();
    } catch (const std::logic_error&) {
        lists = nullptr;
    }
    if (!Assets::assets()) {
        throw std::logic_error("The run screen needs the asset manager");
    }
    art_ = std::make_unique<AssetGameArt>(*Assets::assets(), lists);
    sound_ = std::make_unique<SoundEngineSoundPlayer>(SoundEngine::instance());
    ZindoOrvidAchievement* achievements = nullptr;
    // The application's achievements are preferred. The fallback is owned by this screen, starts
    // from an empty map and must live as long as services_, which is built on it.
    if (ZindoOrvidAchievement::hasInstance()) {
        achievements = &ZindoOrvidAchievement::getInstance();
    } else {
        ownAchievements_ =
            std::make_unique<ZindoOrvidAchievement>(*store_, std::map<std::string, std::string>{});
        achievements = ownAchievements_.get();
    }
    services_ = std::make_unique<OrvidCoreServices>(Logs::getInstance(), *store_, *achievements);
    if (env.social != nullptr) {
        fw::SocialNetwork* social = env.social;
        // The lambda keeps the raw pointer to the social service, so that service must outlive
        // services_. The string map is turned into a JSON object on the way.
        services_->setAppEventSender(
            [social](const std::string& name, const std::map<std::string, std::string>& params) {
                social->logAppEvent(name, nlohmann::json(params));
            });
    }
    fw::Random* random = env.random;
    // Without a shared random source the screen owns one built from the constant 1. Either way
    // context_.random is set, and makeOutcomeWidgets passes it on to the end popup.
    if (random == nullptr) {
        ownRandom_ = std::make_unique<fw::Random>(1);
        random = ownRandom_.get();
    }
    context_.random = random;
    context_.art = art_.get();
    context_.sound = sound_.get();
    context_.services = services_.get();
    context_.stageWidth = Constants::STAGE_WIDTH;
    context_.stageHeight = Constants::STAGE_HEIGHT;
}

// The order matters: the context comes before the controller, the widgets before they are added,
// and the level before startRun copies it. Children added later are drawn above earlier ones, so
// the HUD, the pause menu and the end popup lie over the game.
void GameScreen::initialize() {
    buildContext();
    const double w = Constants::STAGE_WIDTH;
    gameController_ = std::make_shared<GameController>(context_, *store_, 60);
    addChild(gameController_);
    hud_ = std::make_shared<HUD>(store_);
    hud_->setVisible(false);
    // Creates pauseMenu_ and endGamePopup_, which are added to the stage just below, so it cannot
    // move after those lines.
    makeOutcomeWidgets();
    addChild(hud_);
    addChild(pauseMenu_);
    addChild(endGamePopup_);
    juggler_ = std::make_shared<fw::Juggler>();
    // From here juggler() answers with this screen's clock.
    currentClock() = juggler_.get();
    checkPointButton_ = std::make_shared<CheckPointButton>();
    checkPointButton_->setX((w - checkPointButton_->width()) / 2);
    placeOfferBelow();
    pauseQuad_ = blackLayer();
    pauseQuad_->setName("pauseQuad");

    SoundEngine::instance().playMusic("gameMusic", 0.3);
    // The back key swaps between pauseLevel and resumeLevel as the run is paused and resumed.
    // Until the fade-in ends, pauseLevel refuses because state_ is not yet STATE_PLAYING.
    setBackButtonHandler([this] { pauseLevel(); });
    // onFrame reads the HUD, the controller and juggler_ without null checks, so the listener is
    // added after all three exist. An event without data counts as 0 seconds.
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "frame"),
                     [this](fw::Event& event) { onFrame(event.dataOr<double>(0.0)); });
    readLevel();
    startRun();
}

// Leaves the parsed level in currentLevelInfo_, the master from which startRun takes its copies.
// It throws std::runtime_error naming the file both when it cannot be opened and when its content
// is rejected, so a bad level stops initialize before a run starts.
void GameScreen::readLevel() {
    const auto file = environment().appFolder / LEVEL_FILE;
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("Cannot read the level file " + file.string());
    }
    try {
        currentLevelInfo_ = LevelGenerator::generateLevelInfo(fw::JsonText::parse(in, file.string()));
    } catch (const std::exception& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

// The listeners carry this screen as owner, which lets unlistenController drop them in one call.
// continueRestart removes them and startRun adds them again, so events of a run being abandoned
// are no longer handled.
void GameScreen::listenController() {
    const fw::ListenerKey key(this, "run");
    fw::listen(*gameController_, GameController::STATUS_WIN, key, [this] { onWin(); });
    fw::listen(*gameController_, LevelEvent::ASK_REVIVE, key, [this] { onAskRevive(); });
    fw::listen(*gameController_, GameController::COIN_COLLECTED, key,
               [this](std::int32_t value) { hud_->addCoins(value); });
    // The cast gives null for a wheel of another type, and the handlers return at once on null.
    fw::listen(*gameController_, Player::STATUS_CHECK_POINT, key, [this](const Player::WheelPtr& wheel) {
        onCheckPoint(std::dynamic_pointer_cast<CheckPointWheel>(wheel));
    });
    fw::listen(*gameController_, Player::STATUS_PAYABLE_CHECK_POINT, key,
               [this](const Player::WheelPtr& wheel) {
                   onPayableCheckPoint(std::dynamic_pointer_cast<PCPWheel>(wheel));
               });
    fw::listen(*gameController_, Player::STATUS_CHECK_POINT_LEFT, key,
               [this](const Player::WheelPtr&) { onCheckPointLeft(); });
}

void GameScreen::unlistenController() {
    gameController_->removeEventListenersOf(this);
}

// Used for the first run and for every restart. On a restart afterFadeOut must have cleaned the
// controller first, and the screen is still covered by the black layer that fadeIn then clears.
void GameScreen::startRun() {
    listenController();
    // The copy of the previous run is dropped only now, after its run was cleaned.
    runLevel_ = currentLevelInfo_->copy();
    gameController_->startLevel(runLevel_);
    hud_->initMileStone(store_->getPlayerHighScore(), runLevel_->getCheckPointPositionList(), friendsList(),
                        gameController_->getZindoStart());
    hud_->init(store_->getGoldAmount());
    hud_->setVisible(true);
    // The shop popup outlasts a single run, so the flag prevents listening again at each restart.
    // If the shop does not exist yet, the next startRun tries again.
    if (!listeningShop_ && ShopManager::hasInstance()) {
        listeningShop_ = true;
        fw::listen(ShopPopup::getInstance(), ShopPopup::POPUP_CLOSED, fw::ListenerKey(this, "shop"),
                   [this] { onShopClosed(); });
    }
    fadeIn();
    startPlayGame();
}

// Opens the timing of a run. It is closed by the end popup's delayed call, by a restart from the
// pause menu or by exitLevel, and teardown closes it if it is still running.
void GameScreen::startPlayGame() {
    TimedEvent::start(PLAY_GAME);
}

void GameScreen::stopPlayGame() {
    TimedEvent::stop(PLAY_GAME);
}

void GameScreen::fadeIn() {
    // On a restart the opaque layer left by fadeOut is reused, so the stage does not flash between
    // the two fades. On the first run there is none and one is made.
    if (!transitionQuad_) {
        transitionQuad_ = blackLayer();
        transitionQuad_->setName("transitionQuad");
    }
    transitionQuad_->setAlpha(1);
    addChild(transitionQuad_);
    frameJuggler_->removeTweens(transitionQuad_);
    auto alive = alive_.watch();
    // Play begins when the fade is over, not before: the callback sets STATE_PLAYING, connects the
    // HUD's pause and shop requests and lets the game move. continueRestart took the HUD's
    // listeners away, so they have to be added again here.
    frameJuggler_->tween(transitionQuad_, FADE_TIME, {{"alpha", 0.0}})->onComplete([this, alive] {
        if (!alive) {
            return;
        }
        state_ = STATE_PLAYING;
        fw::listen(*hud_, HUD::PAUSE_LEVEL, fw::ListenerKey(this, "hud"), [this] { pauseLevel(); });
        fw::listen(*hud_, CoinCounter::DISPLAY_SHOP, fw::ListenerKey(this, "hud"),
                   [this] { onDisplayShop(); });
        if (transitionQuad_) {
            transitionQuad_->removeFromParent();
            transitionQuad_.reset();
        }
        gameController_->resumeGame();
    });
}

// Covers the stage, then calls the function given. The opaque layer stays on stage afterwards and
// hides the change of run until fadeIn removes it or teardown takes it away.
void GameScreen::fadeOut(std::function<void()> then) {
    transitionQuad_ = blackLayer();
    transitionQuad_->setName("transitionQuad");
    transitionQuad_->setAlpha(0);
    addChild(transitionQuad_);
    auto alive = alive_.watch();
    frameJuggler_->tween(transitionQuad_, FADE_TIME, {{"alpha", 1.0}})
        ->onComplete([alive, then = std::move(then)] {
            if (!!alive) {
                then();
            }
        });
}

void GameScreen::onFrame(double passedTime) {
    // Stops juggler_ together with the HUD's distance. A pause caused by the shop leaves state_ at
    // STATE_PLAYING, so juggler_ goes on during it.
    if (state_ == STATE_PAUSED) {
        return;
    }
    hud_->updateDistance(gameController_->getMaxDistance(), gameController_->getHeroDistance());
    juggler_->advanceTime(passedTime);
}

// One checkpoint is held at a time: while currentCheckPoint_ or currentPCP_ is set, further
// arrivals are ignored. The time frozen here runs again in onCheckPointLeft, which also clears
// both.
void GameScreen::onCheckPoint(const std::shared_ptr<CheckPointWheel>& wheel) {
    if (!wheel || currentCheckPoint_ || currentPCP_) {
        return;
    }
    gameController_->updateCoinNumber();
    gameController_->freezeTime();
    currentCheckPoint_ = wheel;
    std::int32_t number = gameController_->getCurrentCheckPoint();
    // Checkpoint numbers start at 1. When the controller gives none, the wheel's own number is
    // used.
    if (number < 1) {
        number = wheel->getCheckPointNumber();
    }
    store_->setSelectedCheckPointNumber(number);
    // The ordinary checkpoint replaces a payable one selected earlier, so that name is cleared.
    store_->setSelectedPCPName(std::nullopt);
    // A stored time below 1 means none yet, so the first arrival's time is kept: with 0 stored, 42
    // is saved, and a later arrival at 90 leaves 42 in place.
    if (store_->getCheckPointTime(number) < 1) {
        store_->saveCheckPointTime(gameController_->getPlayedTime(), number);
    }
    // This is the last checkpoint. Touches are cut off and the panel takes over; the run ends when
    // the player taps it.
    if (number == store_->getNumAvailableCheckpoints()) {
        gameController_->stopListenTouchEvent();
        showCongratulation();
    }
}

// Builds the panel above the stage and drops it to the middle after 1.5 seconds. On a stage 500
// high, a panel 300 high goes from y = -300 to (500 - 300) / 2 = 100. It moves on juggler_, so a
// pause holds it too.
void GameScreen::showCongratulation() {
    hud_->setVisible(false);
    SoundEngine::instance().playSound("trumpet");
    congratulation_ = std::make_shared<fw::Sprite>();
    congratulation_->setName("congratulationPanel");
    auto picture = ShopArt::image("end_screen");
    congratulation_->addChild(picture);
    const double pw = picture->width();
    const double ph = picture->height();
    // Plum on the cream panel, under its banner: white text there could hardly be read.
    constexpr std::uint32_t ink = 0x3B2A4A;
    auto title = std::make_shared<fw::TextField>(pw - 40, ph * 0.2,
                                                 Utils::toUpperCase(Trad::instance().trans("CONGRATULATION")),
                                                 Constants::FONT_REGULAR, 30, ink);
    title->setName("congratulationTitle");
    title->setHAlign(fw::TextField::HAlign::Center);
    title->setAutoScale(true);
    title->setX(20);
    title->setY(ph * 0.24);
    congratulation_->addChild(title);
    auto text = std::make_shared<fw::TextField>(pw - 40, ph * 0.4, Trad::instance().trans("END_GAME_TEXT"),
                                                Constants::FONT_REGULAR, 18, ink);
    text->setName("congratulationText");
    text->setHAlign(fw::TextField::HAlign::Center);
    text->setAutoScale(true);
    text->setWordWrap(true);
    text->setX(20);
    text->setY(ph * 0.46);
    congratulation_->addChild(text);
    congratulation_->setX((Constants::STAGE_WIDTH - pw) / 2);
    congratulation_->setY(-ph);
    addChild(congratulation_);
    juggler_->tween(congratulation_, 1.0, {{"y", (Constants::STAGE_HEIGHT - ph) / 2}}, "easeOutBack")
        ->setDelay(1.5);
    congratulation_->addEventListener(
        "touch", fw::ListenerKey(this, "congratulation"), [this, ph](fw::Event& event) {
            auto* touch = dynamic_cast<fw::TouchEvent*>(&event);
            // Only the start of a touch on the panel counts; moves, releases and touches elsewhere
            // are ignored.
            if (touch == nullptr ||
                touch->getTouch(congratulation_.get(), fw::TouchPhase::Began) == nullptr) {
                return;
            }
            // Removed first so that a second tap cannot start the slide and the end of the run
            // twice.
            congratulation_->removeEventListenersOf(this);
            // While the panel slides away this state makes pauseLevel, restartRun, exitLevel and
            // onAskRevive refuse. endRun then replaces it with STATE_COMPLETE.
            state_ = STATE_EXITING;
            juggler_->removeTweens(congratulation_);
            auto alive = alive_.watch();
            juggler_->tween(congratulation_, 0.5, {{"y", -ph}}, "easeOutBack")->onComplete([this, alive] {
                if (!!alive) {
                    endRun();
                }
            });
        });
}

// The panel stays a child after sliding off the stage, until a restart or the teardown calls this.
// Calling it without a panel does nothing.
void GameScreen::removeCongratulation() {
    if (!congratulation_) {
        return;
    }
    congratulation_->removeEventListenersOf(this);
    juggler_->removeTweens(congratulation_);
    congratulation_->removeFromParent(true);
    congratulation_.reset();
}

// A wheel not yet activated brings up the offer, while an activated one is simply selected. The
// price shown is the wheel's, but buyPayableCheckPoint charges the price from the table, so the
// two have to agree.
void GameScreen::onPayableCheckPoint(const std::shared_ptr<PCPWheel>& wheel) {
    if (!wheel || currentCheckPoint_ || currentPCP_) {
        return;
    }
    currentPCP_ = wheel;
    gameController_->updateCoinNumber();
    gameController_->freezeTime();
    if (!wheel->isActivated()) {
        showOffer(wheel->getPrice());
    } else {
        store_->setSelectedPCPName(wheel->getPCPName());
    }
}

void GameScreen::onCheckPointLeft() {
    // Answers only to an arrival that was accepted, which keeps freezeTime and unfreezeTime in
    // pairs.
    if (!currentCheckPoint_ && !currentPCP_) {
        return;
    }
    currentCheckPoint_.reset();
    currentPCP_.reset();
    withdrawOffer();
    gameController_->unfreezeTime();
}

// The button rises on the game's own juggler; without a scene there is no clock and no offer is
// made. With a stage 500 high and a button 80 high, y goes from 550 to 420, where the button rests
// on the bottom edge.
void GameScreen::showOffer(std::int32_t price) {
    const auto& scene = gameController_->getSceneManager();
    const auto clock = scene ? scene->gameJuggler() : nullptr;
    if (!clock) {
        return;
    }
    // A withdrawal may still be moving the button, and two tweens on the same y would fight each
    // other.
    clock->removeTweens(checkPointButton_);
    const double h = Constants::STAGE_HEIGHT;
    checkPointButton_->setX((Constants::STAGE_WIDTH - checkPointButton_->width()) / 2);
    checkPointButton_->setY(h + 50);
    checkPointButton_->init(price);
    clock->tween(checkPointButton_, 0.5, {{"y", h - checkPointButton_->height()}}, "easeOutBack");
    fw::listen(*checkPointButton_, CheckPointButton::TRIGGERED, fw::ListenerKey(this, "offer"),
               [this] { buyPayableCheckPoint(); });
    addChild(checkPointButton_);
    offerShown_ = true;
}

// The listener goes first, before the early return, so that a tap on the button sliding away buys
// nothing. Afterwards the button waits 20 units below the stage and remains a child.
void GameScreen::withdrawOffer() {
    fw::unlisten(*checkPointButton_, CheckPointButton::TRIGGERED, fw::ListenerKey(this, "offer"));
    if (!offerShown_) {
        return;
    }
    offerShown_ = false;
    const auto& scene = gameController_->getSceneManager();
    const auto clock = scene ? scene->gameJuggler() : nullptr;
    if (!clock) {
        placeOfferBelow();
        return;
    }
    clock->removeTweens(checkPointButton_);
    clock->tween(checkPointButton_, 0.35, {{"y", Constants::STAGE_HEIGHT + 20.0}}, "easeInBack");
}

// The immediate form of withdrawOffer, for the first placing and for a restart. It also serves
// before a run has started, hence the checks on the controller, its scene and the clock.
void GameScreen::placeOfferBelow() {
    offerShown_ = false;
    fw::unlisten(*checkPointButton_, CheckPointButton::TRIGGERED, fw::ListenerKey(this, "offer"));
    if (gameController_ && gameController_->getSceneManager()) {
        if (const auto& clock = gameController_->getSceneManager()->gameJuggler()) {
            clock->removeTweens(checkPointButton_);
        }
    }
    checkPointButton_->setY(Constants::STAGE_HEIGHT + 20.0);
}

void GameScreen::buyPayableCheckPoint() {
    SoundEngine::instance().playSound("click", 0.4);
    // The name comes from where the hero stands now, not from the moment the offer was shown. An
    // unpriced name or a cleared currentPCP_ ends the purchase before any gold is touched.
    const std::string name = gameController_->getCurrentPCP();
    const auto price = priceOfPCP(name);
    if (!price || !currentPCP_) {
        // The hero is no longer on a payable checkpoint (the offer is sliding away).
        return;
    }
    const std::int32_t gold = store_->getGoldAmount();
    if (gold > *price) {
        store_->spendGold(*price);
        store_->savePCP(name);
        store_->setSelectedPCPName(name);
        // gold was read before the spending, so the HUD gets the remainder: 250 gold and a price
        // of 100 show 150.
        hud_->init(gold - *price);
        currentPCP_->activate();
        withdrawOffer();
        if (const AppEnvironment* env = Main::appEnvironment(); env != nullptr && env->social != nullptr) {
            env->social->logAppEvent(
                "fb_mobile_spent_credits",
                {{"_valueToSum", *price}, {"fb_content_type", "Checkpoint"}, {"fb_content_id", name}});
        }
        return;
    }
    // Not enough gold: the shop, and the offer waits for the player's return.
    if (ShopManager::hasInstance()) {
        ShopPopup::getInstance().display();
        hud_->setVisible(false);
    }
}

void GameScreen::onDisplayShop() {
    // The counter opened the shop itself; the world waits until it closes.
    gameController_->updateCoinNumber();
    // The flag is set only if this call stopped a moving game, so closing the shop does not set
    // going a game that was already still.
    if (state_ == STATE_PLAYING && gameController_->isLooping()) {
        gameController_->pauseGame();
        shopPausedRun_ = true;
    }
}

// Single return point from the shop, whichever way it was opened. The flags tell what was waiting:
// a paused game, a revive offer or an upgrade offer. The gold is read again because it may have
// changed in the shop.
void GameScreen::onShopClosed() {
    if (shopPausedRun_) {
        shopPausedRun_ = false;
        // Only what the shop paused, and only while playing: a pause asked meanwhile stays a pause.
        if (state_ == STATE_PLAYING) {
            gameController_->resumeGame();
        }
    }
    hud_->init(store_->getGoldAmount());
    hud_->setVisible(true);
    if (reviveWaitsForShop_) {
        reviveOfferBack();
    }
    // Moving the pointer empties the member before the offer is closed, so a later closing of the
    // shop cannot close it twice. The slide starts after 0.2 seconds, with the duration stored
    // when the shop was opened.
    if (auto popup = std::move(upgradeWaitsForShop_)) {
        upgradeWaitsForShop_.reset();
        closeUpgradeOffer(popup, upgradeRise_, 0.2);
    }
}

// Accepted only during play: in a fade, at the end of a run, in a restart or in an existing pause
// the request is dropped. state_ changes first, which stops onFrame.
void GameScreen::pauseLevel() {
    if (state_ != STATE_PLAYING || restartPending_) {
        return;
    }
    state_ = STATE_PAUSED;
    setBackButtonHandler([this] { resumeLevel(); });
    frameJuggler_->removeTweens(pauseQuad_);
    pauseQuad_->setAlpha(0);
    addChild(pauseQuad_);
    // Runs on the engine's juggler, because juggler_ no longer advances once the state is
    // STATE_PAUSED.
    frameJuggler_->tween(pauseQuad_, 0.2, {{"alpha", PAUSE_DIM}});
    gameController_->pauseGame();
    // The shop's pause, if any, is now this pause.
    shopPausedRun_ = false;
    hud_->setVisible(false);
    showPauseMenu();
}

// Only begins the return to play. state_ stays STATE_PAUSED while the menu slides away, and the
// game moves again in onPauseMenuHidden when the menu reports that it is hidden.
void GameScreen::resumeLevel() {
    // While a restart waits for its upgrade offer the back key does nothing.
    if (state_ != STATE_PAUSED || !pauseMenu_ || restartPending_) {
        return;
    }
    hud_->init(store_->getGoldAmount());
    hidePauseMenu();
    fw::listen(*pauseMenu_, MENU_HIDDEN, fw::ListenerKey(this, "hidden"), [this] { onPauseMenuHidden(); });
    // Pressing back during the slide does nothing, since pauseLevel needs STATE_PLAYING.
    setBackButtonHandler([this] { pauseLevel(); });
    frameJuggler_->removeTweens(pauseQuad_);
    auto alive = alive_.watch();
    frameJuggler_->tween(pauseQuad_, 0.3, {{"alpha", 0.0}})->onComplete([this, alive] {
        if (!!alive && pauseQuad_) {
            pauseQuad_->removeFromParent();
        }
    });
}

// Completes resumeLevel. The listener is removed here because continueRestart hides the same menu
// too, and that must not resume the old run.
void GameScreen::onPauseMenuHidden() {
    if (pauseMenu_) {
        fw::unlisten(*pauseMenu_, MENU_HIDDEN, fw::ListenerKey(this, "hidden"));
        pauseMenu_->removeFromParent();
    }
    state_ = STATE_PLAYING;
    // The dimming may still be fading when the menu is gone, so its tween is stopped before the
    // layer is taken off.
    frameJuggler_->removeTweens(pauseQuad_);
    pauseQuad_->removeFromParent();
    gameController_->resumeGame();
    hud_->setVisible(true);
}

// ---- outcomes of a run: revive offer, end of run, restart with its upgrade offer, exit, teardown ----

std::shared_ptr<fw::Juggler> GameScreen::gameClock() const {
    const auto& scene = gameController_ ? gameController_->getSceneManager() : nullptr;
    return scene ? scene->gameJuggler() : nullptr;
}

// Builds the widgets that follow a death, a pause or an end of run. It needs store_,
// context_.random and the engine, so buildContext must have run.
void GameScreen::makeOutcomeWidgets() {
    const AppEnvironment& env = environment();
    ReviveButton::Services revive;
    revive.ads = env.ads;
    revive.dialogs = env.dialogs;
    revive.realClock = env.engine->jugglerPtr();
    auto alive = alive_.watch();
    // The game clock is passed as a function, not as a pointer, so the button gets the current
    // scene's clock at each call. After the token is revoked it gets null.
    revive.gameClock = [this, alive]() -> std::shared_ptr<fw::Juggler> {
        return !alive ? nullptr : gameClock();
    };
    reviveButton_ = std::make_shared<ReviveButton>(revive);
    reviveButton_->setY(Constants::STAGE_HEIGHT + REVIVE_BELOW);

    pauseMenu_ = std::make_shared<PauseMenu>(env.engine->jugglerPtr());

    EndGamePopup::Services popup;
    popup.clock = env.engine->jugglerPtr();
    popup.random = context_.random;
    popup.urlOpener = env.urlOpener;
    popup.store = store_;
    endGamePopup_ = std::make_shared<EndGamePopup>(popup);
    endGamePopup_->setVisible(false);
}

// The three answers exclude one another: each handler starts by removing all of them, so one offer
// has one outcome.
void GameScreen::listenRevive() {
    const fw::ListenerKey key(this, "revive");
    reviveButton_->addEventListener(ReviveButton::COMPLETE, key, [this](fw::Event&) { onNoRevive(); });
    reviveButton_->addEventListener(ReviveButton::REVIVE_VIDEO_ACTIVATED, key,
                                    [this](fw::Event&) { onVideoRevive(); });
    reviveButton_->addEventListener(ReviveButton::REVIVE_MONEY_ACTIVATED, key,
                                    [this](fw::Event&) { onMoneyRevive(); });
}

void GameScreen::unlistenRevive() {
    reviveButton_->removeEventListenersOf(this);
}

// Slides the revive offer in. Price and video choice follow reviveCount_, the revives already used
// in this run, so the first offer is computed with 0.
void GameScreen::onAskRevive() {
    if (state_ != STATE_PLAYING && state_ != STATE_PAUSED) {
        return;
    }
    auto clock = gameClock();
    if (!clock) {
        return;
    }
    reviveButton_->setPrice(RunOutcome::revivePrice(reviveCount_));
    reviveButton_->setMode(RunOutcome::offersVideo(reviveCount_) ? ReviveButton::VIDEO_ON
                                                                 : ReviveButton::VIDEO_OFF);
    reviveButton_->setX((Constants::STAGE_WIDTH - reviveButton_->getPlacementWidth()) / 2.0);
    reviveButton_->setY(Constants::STAGE_HEIGHT + REVIVE_BELOW);
    reviveButton_->clear();
    // The button slides in on the game's clock and out on juggler_, so both must let go of it
    // before a new slide.
    juggler_->removeTweens(reviveButton_);
    clock->removeTweens(reviveButton_);
    auto alive = alive_.watch();
    // The button stops 60 units lower than the bottom edge would put it: on a stage 500 high with
    // a button 200 high, y ends at 360. The countdown starts after the slide, so the player does
    // not lose that half second.
    clock
        ->tween(reviveButton_, 0.5, {{"y", Constants::STAGE_HEIGHT - reviveButton_->height() + 60}},
                "easeOutBack")
        ->onComplete([this, alive] {
            if (!!alive) {
                reviveButton_->startTimer(false);
            }
        });
    // Listeners of an earlier offer are dropped first, so that one answer is not handled twice.
    unlistenRevive();
    listenRevive();
    addChild(reviveButton_);
}

// The price is JSON because it is a number for a paid revive and the text "video" for the other.
void GameScreen::logRevive(const nlohmann::json& price) {
    Logs::getInstance().logEvent("revive", {{"price", price},
                                            {"day", store_->getDayNumber()},
                                            {"numGame", store_->getNumGame()},
                                            {"checkPoint", store_->getSelectedCheckPointNumber()}});
}

// With remove set the button leaves the stage after the slide; after a revive it stays a child,
// parked below for the next offer. Stopping the slide-in also drops its callback, so a countdown
// not yet started stays off.
void GameScreen::slideReviveOut(bool remove) {
    juggler_->removeTweens(reviveButton_);
    if (auto clock = gameClock()) {
        clock->removeTweens(reviveButton_);
    }
    auto alive = alive_.watch();
    juggler_->tween(reviveButton_, 0.35, {{"y", Constants::STAGE_HEIGHT + REVIVE_BELOW}}, "easeInBack")
        ->onComplete([this, alive, remove] {
            if (!!alive && remove) {
                reviveButton_->removeFromParent();
            }
        });
}

void GameScreen::onVideoRevive() {
    unlistenRevive();
    logRevive("video");
    gameController_->revive();
    slideReviveOut(false);
    // Counted after the revive, so the next offer gets its price and its video choice from the new
    // number.
    ++reviveCount_;
}

void GameScreen::onMoneyRevive() {
    SoundEngine::instance().playSound("click", 0.4);
    unlistenRevive();
    // Computed from the same reviveCount_ as the price shown by onAskRevive, so the count must not
    // change in between.
    const std::int32_t price = RunOutcome::revivePrice(reviveCount_);
    const std::int32_t gold = store_->getGoldAmount();
    // Having exactly the price is enough: 50 gold pay a price of 50 and leave 0.
    if (gold >= price) {
        store_->spendGold(price);
        hud_->init(gold - price);
        logRevive(price);
        if (const AppEnvironment* env = Main::appEnvironment(); env != nullptr && env->social != nullptr) {
            env->social->logAppEvent("fb_mobile_spent_credits",
                                     {{"_valueToSum", price},
                                      {"fb_content_type", "revive"},
                                      {"revive count", std::to_string(reviveCount_)}});
        }
        gameController_->revive();
        slideReviveOut(false);
        ++reviveCount_;
        return;
    }
    // Not enough gold: the shop, and a fresh countdown with every choice when it closes.
    reviveButton_->pauseTimer();
    if (!ShopManager::hasInstance()) {
        reviveOfferBack();
        return;
    }
    reviveWaitsForShop_ = true;
    ShopPopup::getInstance().display();
    hud_->setVisible(false);
}

// Restarts the countdown from a cleared button. If the run has ended or is restarting meanwhile,
// the offer is not brought back.
void GameScreen::reviveOfferBack() {
    reviveWaitsForShop_ = false;
    if (state_ != STATE_PLAYING && state_ != STATE_PAUSED) {
        return;
    }
    reviveButton_->clear();
    reviveButton_->startTimer(false);
    listenRevive();
}

void GameScreen::onNoRevive() {
    unlistenRevive();
    slideReviveOut(true);
    state_ = STATE_COMPLETE;
    endRun();
}

void GameScreen::onWin() {
    endRun();
}

// Common end for a win, a refused revive and the tap on the congratulation panel. runEnding_ lets
// the first call through and is cleared only when afterFadeOut prepares the next run.
void GameScreen::endRun() {
    if (runEnding_) {
        return;
    }
    runEnding_ = true;
    gameController_->stopListenTouchEvent();
    fw::unlisten(*hud_, HUD::PAUSE_LEVEL, fw::ListenerKey(this, "hud"));
    hud_->setVisible(false);
    state_ = STATE_COMPLETE;
    auto alive = alive_.watch();
    // The popup comes after END_DELAY; until then the game still moves, and it is paused inside
    // this call. The handle is kept so that teardown can cancel it.
    endCall_ = frameJuggler_->delayedCall(
        [this, alive] {
            if (!alive || tornDown_) {
                return;
            }
            stopPlayGame();
            const bool logged = !store_->getDataState().getUsername().empty();
            Logs::getInstance().logEvent("gameComplete", {{"startAt", 0},
                                                          {"endAt", 1},
                                                          {"distance", gameController_->getMaxDistance()},
                                                          {"coins", gameController_->getNumCoinCollected()},
                                                          {"isLog", logged}});
            gameController_->pauseGame();
            const fw::ListenerKey key(this, "endGamePopup");
            endGamePopup_->addEventListener(EndGamePopup::RESTART_LEVEL, key,
                                            [this](fw::Event&) { restartRun(); });
            endGamePopup_->addEventListener(EndGamePopup::DISPLAY_SHOP, key, [this](fw::Event&) {
                if (ShopManager::hasInstance()) {
                    ShopPopup::getInstance().display();
                }
                hud_->setVisible(false);
            });
            endGamePopup_->setData(gameController_->getMaxDistance(), gameController_->getNumCoinCollected());
            endGamePopup_->setX((Constants::STAGE_WIDTH - EndGamePopup::POPUP_WIDTH) / 2);
            // Starts just above the stage and drops to the middle: a popup 400 high on a stage 500
            // high goes from -400 to 50.
            endGamePopup_->setY(-EndGamePopup::POPUP_HEIGHT);
            endGamePopup_->setVisible(true);
            addChild(endGamePopup_);
            frameJuggler_
                ->tween(endGamePopup_, 0.5,
                        {{"y", (Constants::STAGE_HEIGHT - EndGamePopup::POPUP_HEIGHT) / 2.0}}, "easeOutBack")
                ->onComplete([this, alive] {
                    if (!alive || tornDown_) {
                        return;
                    }
                    // Hidden again in case the shop closed during the slide, since onShopClosed
                    // shows the HUD.
                    hud_->setVisible(false);
                    // Loading starts while the player reads the results, ahead of the moment when
                    // afterFadeOut tries to show the ad.
                    InterstitialPacer::getInstance().loadAd();
                    endGamePopup_->startAnimation();
                });
        },
        END_DELAY);
}

// Serves both the pause menu and the end popup. A restart or exit already under way, or one
// waiting for its offer, makes further requests void.
void GameScreen::restartRun() {
    if (state_ == STATE_RESTARTING || state_ == STATE_EXITING || restartPending_ || tornDown_) {
        return;
    }
    const auto offer =
        RunOutcome::upgradeOffer(store_->getNumGame(), store_->getDiamondLevel(), store_->getMagnetLevel());
    if (offer != RunOutcome::Upgrade::None) {
        // The restart waits for the offer; until then nothing else may resume or restart the run.
        restartPending_ = true;
        showUpgradeOffer(offer);
        return;
    }
    continueRestart();
}

// Reached directly from restartRun or, after an upgrade offer, from closeUpgradeOffer. It cuts the
// links to the old run and starts the fade; the run itself is replaced later, in afterFadeOut,
// when the stage is black.
void GameScreen::continueRestart() {
    restartPending_ = false;
    gameController_->updateCoinNumber();
    hud_->init(store_->getGoldAmount());
    reviveCount_ = 0;
    unlistenController();
    unlistenRevive();
    hud_->removeEventListenersOf(this);
    // state_ still tells where the restart came from, so it may change only after these branches.
    // From a pause the run's timing is stopped here; after a completed run the delayed call of
    // endRun has already stopped it.
    if (state_ == STATE_PAUSED) {
        stopPlayGame();
        pauseMenu_->hidePauseMenu();
        frameJuggler_->removeTweens(pauseQuad_);
        auto alive = alive_.watch();
        frameJuggler_->tween(pauseQuad_, 0.2, {{"alpha", 0.0}})->onComplete([this, alive] {
            if (!!alive && pauseQuad_) {
                pauseQuad_->removeFromParent();
            }
        });
    } else if (state_ == STATE_COMPLETE) {
        endGamePopup_->removeEventListener(EndGamePopup::RESTART_LEVEL,
                                           fw::ListenerKey(this, "endGamePopup"));
        endGamePopup_->deactivate();
    }
    state_ = STATE_RESTARTING;
    fadeOut([this] { afterFadeOut(); });
    Logs::getInstance().resetCountInfo("jump");
}

// The popups are made at first use and kept for later offers. Any value other than Diamond gives
// the magnet popup, so callers must rule out None first, as restartRun does.
std::shared_ptr<UpgradePopup> GameScreen::upgradePopup(RunOutcome::Upgrade offer) {
    if (offer == RunOutcome::Upgrade::Diamond) {
        if (!diamondPopup_) {
            diamondPopup_ = std::make_shared<DiamondPopup>();
        }
        return diamondPopup_;
    }
    if (!magnetPopup_) {
        magnetPopup_ = std::make_shared<MagnetPopup>();
    }
    return magnetPopup_;
}

// Not owning. Null when no offer is up, including from the moment closeUpgradeOffer begins the
// slide out.
UpgradePopup* GameScreen::upgradeOffer() const {
    return upgradeShown_.get();
}

void GameScreen::showUpgradeOffer(RunOutcome::Upgrade offer) {
    auto popup = upgradePopup(offer);
    upgradeShown_ = popup;
    const bool diamond = offer == RunOutcome::Upgrade::Diamond;
    popup->setX((Constants::STAGE_WIDTH - popup->width()) / 2);
    popup->setY(-popup->height());
    frameJuggler_->removeTweens(pauseQuad_);
    // After a pause the layer may already be dimmed; it starts again from clear. Adding it before
    // the popup puts it over the other children but under the offer.
    pauseQuad_->setAlpha(0);
    addChild(pauseQuad_);
    addChild(popup);
    frameJuggler_->tween(popup, 1.0, {{"y", (Constants::STAGE_HEIGHT - popup->height()) / 2}}, "easeOutBack");
    frameJuggler_->tween(pauseQuad_, 0.2, {{"alpha", PAUSE_DIM}});
    const fw::ListenerKey key(this, "upgrade");
    const std::string close = diamond ? DiamondPopup::CLOSE_REQUEST : MagnetPopup::CLOSE_REQUEST;
    const std::string shop = diamond ? DiamondPopup::SHOP_REQUEST : MagnetPopup::SHOP_REQUEST;
    // Duration in seconds of the slide out, which differs between the two popups. It travels with
    // the handlers and, through upgradeRise_, across a visit to the shop.
    const double rise = diamond ? 0.5 : 0.3;
    const std::string product = diamond ? "local.diamondlvl1" : "local.magnetlvl1";
    // This listener lives in the popup and holds the popup itself. Removing the listeners on the
    // first answer, or in teardown, breaks that cycle.
    popup->addEventListener(close, key, [this, popup, rise](fw::Event&) {
        popup->removeEventListenersOf(this);
        closeUpgradeOffer(popup, rise, 0);
    });
    popup->addEventListener(shop, key, [this, popup, rise, product](fw::Event&) {
        popup->removeEventListenersOf(this);
        if (!ShopManager::hasInstance()) {
            closeUpgradeOffer(popup, rise, 0);
            return;
        }
        ShopPopup::getInstance().display(product);
        hud_->setVisible(false);
        // The restart stays pending until onShopClosed finds this popup and closes it.
        upgradeWaitsForShop_ = popup;
        upgradeRise_ = rise;
    });
}

// Does not wait for the popup to be gone: the slide out and the restart's fade run side by side.
void GameScreen::closeUpgradeOffer(const std::shared_ptr<UpgradePopup>& popup, double rise, double delay) {
    upgradeShown_.reset();
    frameJuggler_->removeTweens(popup);
    auto alive = alive_.watch();
    std::weak_ptr<UpgradePopup> weak = popup;
    frameJuggler_->tween(popup, rise, {{"y", -popup->height()}}, "easeOutBack")
        ->setDelay(delay)
        .onComplete([weak] {
            if (auto p = weak.lock()) {
                p->removeFromParent();
            }
        });
    frameJuggler_->removeTweens(pauseQuad_);
    frameJuggler_->tween(pauseQuad_, 0.2, {{"alpha", 0.0}})->onComplete([this, alive] {
        // The layer is shared with the pause; if a pause is showing by then, it has to stay.
        if (!!alive && pauseQuad_ && state_ != STATE_PAUSED) {
            pauseQuad_->removeFromParent();
        }
    });
    continueRestart();
}

// Runs behind the black layer. If the pacer shows an ad it returns and waits, and
// onInterstitialClosed calls it again from the top; it goes on to the exit or the next run once
// the pacer declines.
void GameScreen::afterFadeOut() {
    if (tornDown_) {
        return;
    }
    auto& pacer = InterstitialPacer::getInstance();
    fw::unlisten(pacer, InterstitialPacer::AD_CLOSED, fw::ListenerKey(this, "interstitial"));
    fw::listen(pacer, InterstitialPacer::AD_CLOSED, fw::ListenerKey(this, "interstitial"),
               [this] { onInterstitialClosed(); });
    if (pacer.tryDisplayAd()) {
        TimedEvent::start(INTERSTITIAL_EVENT, {{"screen", "game"}, {"state", statesName[state_]}});
        SoundEngine::instance().stopMusic(0.3);
        waitingInterstitial_ = true;
        // An interstitial that never reports its close does not leave the player before a black screen.
        auto alive = alive_.watch();
        interstitialTimeout_ = frameJuggler_->delayedCall(
            [this, alive] {
                if (!!alive && waitingInterstitial_) {
                    Debug::log("[GameScreen] the interstitial never reported its close: going on");
                    onInterstitialClosed();
                }
            },
            INTERSTITIAL_TIMEOUT);
        return;
    }
    fw::unlisten(pacer, InterstitialPacer::AD_CLOSED, fw::ListenerKey(this, "interstitial"));
    // Done on an exit and on a restart alike, but only with the application's achievements, not
    // with the fallback made in buildContext.
    if (ZindoOrvidAchievement::hasInstance()) {
        ZindoOrvidAchievement::getInstance().forceAchievementIncrement("coin");
        ZindoOrvidAchievement::getInstance().forceAchievementIncrement("diamond");
    }
    if (state_ == STATE_EXITING) {
        // Everything is released before the event goes out, and nothing follows the dispatch
        // because its listener may replace this screen. teardown removes the children but leaves
        // the screen on its parent, so the event can still go up.
        teardown();
        dispatchEventWith(Main::MAP_SCREEN, true);
        return;
    }
    if (state_ == STATE_RESTARTING) {
        // The old run is cleaned before startRun replaces runLevel_, and the guards are cleared
        // before it so that the new run can reach checkpoints and end again.
        gameController_->clean();
        hud_->reset();
        pauseMenu_->removeEventListenersOf(this);
        pauseMenu_->removeFromParent();
        frameJuggler_->removeTweens(pauseQuad_);
        pauseQuad_->removeFromParent();
        removeCongratulation();
        runEnding_ = false;
        reviveWaitsForShop_ = false;
        currentCheckPoint_.reset();
        currentPCP_.reset();
        shopPausedRun_ = false;
        startRun();
        endGamePopup_->deactivate();
        endGamePopup_->setVisible(false);
        // Drops the old run's leftovers, such as the revive button's slide out. startRun has
        // already been called, so anything it put on juggler_ would be lost as well; its fade is
        // unaffected because it runs on the engine's juggler.
        juggler_->purge();
        reviveButton_->clear();
        reviveButton_->setY(Constants::STAGE_HEIGHT + REVIVE_BELOW);
        placeOfferBelow();
    }
}

// Called by the ad's close or by the timeout, whichever comes first. The flag makes the other one
// do nothing, so the music and the restart are not started twice.
void GameScreen::onInterstitialClosed() {
    if (!waitingInterstitial_) {
        return;
    }
    waitingInterstitial_ = false;
    interstitialTimeout_.cancel();
    TimedEvent::stop(INTERSTITIAL_EVENT);
    SoundEngine::instance().playMusic("gameMusic", 0.3);
    fw::unlisten(InterstitialPacer::getInstance(), InterstitialPacer::AD_CLOSED,
                 fw::ListenerKey(this, "interstitial"));
    afterFadeOut();
}

void GameScreen::exitLevel() {
    if (state_ == STATE_RESTARTING || state_ == STATE_EXITING || restartPending_ || tornDown_) {
        return;
    }
    stopPlayGame();
    // Set before the fade, so that pausing or restarting is refused while the stage darkens.
    // afterFadeOut reads it to choose the exit.
    state_ = STATE_EXITING;
    fadeOut([this] { afterFadeOut(); });
}

// pauseLevel adds the dimming layer first, so adding the menu here puts it on top.
void GameScreen::showPauseMenu() {
    addChild(pauseMenu_);
    pauseMenu_->show();
    const fw::ListenerKey key(this, "pauseMenu");
    pauseMenu_->addEventListener(PauseMenu::RESUME_LEVEL, key, [this](fw::Event&) { resumeLevel(); });
    pauseMenu_->addEventListener(PauseMenu::RESTART_LEVEL, key, [this](fw::Event&) { restartRun(); });
    pauseMenu_->addEventListener(PauseMenu::EXIT_LEVEL, key, [this](fw::Event&) { exitLevel(); });
}

void GameScreen::hidePauseMenu() {
    pauseMenu_->hidePauseMenu();
}

// Shared by the exit and by dispose; the flag makes the second call return. Members are checked
// for null because initialize may not have run or may have thrown halfway, for instance on an
// unreadable level.
void GameScreen::teardown() {
    if (tornDown_) {
        return;
    }
    tornDown_ = true;
    // Comes before the releases below, so that a callback fired while they happen no longer acts
    // on the screen.
    alive_.revoke();
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "frame"));
    endCall_.cancel();
    hiddenCall_.cancel();
    interstitialTimeout_.cancel();
    fw::unlisten(InterstitialPacer::getInstance(), InterstitialPacer::AD_CLOSED,
                 fw::ListenerKey(this, "interstitial"));
    if (waitingInterstitial_) {
        waitingInterstitial_ = false;
        TimedEvent::stopIfRunning(INTERSTITIAL_EVENT);
    }
    // The run's timing may already have been stopped by endRun or exitLevel, hence the tolerant
    // form.
    TimedEvent::stopIfRunning(PLAY_GAME);
    if (pauseMenu_) {
        pauseMenu_->removeEventListenersOf(this);
        pauseMenu_->destroy();
    }
    if (endGamePopup_) {
        endGamePopup_->removeEventListenersOf(this);
        endGamePopup_->destroy();
    }
    if (checkPointButton_) {
        checkPointButton_->removeEventListenersOf(this);
        checkPointButton_->destroy();
    }
    if (hud_) {
        hud_->removeEventListenersOf(this);
        hud_->destroy();
    }
    if (reviveButton_) {
        reviveButton_->removeEventListenersOf(this);
        reviveButton_->destroy();
    }
    // Either popup may be null, as they are made only when first offered. The casts give both the
    // common type the list needs.
    for (const auto& popup : {std::static_pointer_cast<UpgradePopup>(diamondPopup_),
                              std::static_pointer_cast<UpgradePopup>(magnetPopup_)}) {
        if (popup) {
            popup->removeEventListenersOf(this);
            popup->destroy();
        }
    }
    upgradeWaitsForShop_.reset();
    if (listeningShop_ && ShopPopup::hasInstance()) {
        ShopPopup::getInstance().removeEventListenersOf(this);
    }
    listeningShop_ = false;
    if (currentLevelInfo_) {
        currentLevelInfo_->destroy();
    }
    removeCongratulation();
    // The engine's juggler goes on after this screen, so the tweens of its layers and popups are
    // removed one by one; juggler_ belongs to the screen and is simply purged below.
    if (frameJuggler_) {
        for (const auto& layer : {transitionQuad_, pauseQuad_}) {
            if (layer) {
                frameJuggler_->removeTweens(layer);
            }
        }
        for (const fw::DisplayObject* o : {static_cast<fw::DisplayObject*>(endGamePopup_.get()),
                                           static_cast<fw::DisplayObject*>(diamondPopup_.get()),
                                           static_cast<fw::DisplayObject*>(magnetPopup_.get())}) {
            if (o) {
                frameJuggler_->removeTweens(o);
            }
        }
    }
    if (transitionQuad_) {
        transitionQuad_->removeFromParent();
    }
    if (pauseQuad_) {
        pauseQuad_->removeFromParent();
    }
    if (gameController_) {
        gameController_->removeEventListenersOf(this);
        gameController_->destroy();
    }
    if (juggler_) {
        juggler_->purge();
    }
    if (currentClock() == juggler_.get()) {
        currentClock() = nullptr;
    }
    // Without a controller initialize never reached the start of the music, so there is nothing to
    // stop.
    const bool started = gameController_ != nullptr;
    removeChildren();
    if (started) {
        SoundEngine::instance().stopMusic(0.3);
    }
}

void GameScreen::dispose() {
    if (isDisposed()) {
        return;
    }
    // The same teardown as the exit's (the popup's "map" leaves this way); a second one does nothing.
    teardown();
    Screen::dispose();
}

}  // namespace zindo::orvid
