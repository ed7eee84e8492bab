#include "game/ui/GameCompletePopup.h"

#include <cmath>
#include <exception>
#include <iostream>

#include "Constants.h"
#include "assets/StoryAssets.h"
#include "leaderboard/LeaderboardManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "sound/SoundEngine.h"
#include "story/StoryController.h"
#include "ui/GamepadButton.h"
#include "utils/Assets.h"
#include "utils/FM.h"
#include "utils/NumberFormatter.h"
#include "utils/T.h"

namespace zindo::story {

namespace {

void playRegistered(const std::string& tag) {
    auto& sound = SoundEngine::instance();
    if (!sound.hasSoundRegistered(tag)) {
        const auto& assets = Assets::assets();
        if (auto s = assets ? assets->getSound(tag) : nullptr) {
            sound.registerSound(tag, s);
        }
    }
    if (sound.hasSoundRegistered(tag)) {
        sound.playSound(tag);
    }
}

std::string upper(std::string text) {
    for (auto& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

}  // namespace

std::optional<std::int64_t> GameCompletePopup::leaderboardTime(std::int64_t storedBest, std::int64_t time) {
    const std::int64_t value = storedBest < MIN_POSTED_TIME ? time : storedBest;
    if (value > MIN_POSTED_TIME) {
        return value;
    }
    return std::nullopt;
}

int GameCompletePopup::starsAt(double fraction) {
    if (fraction >= 1) {
        return 3;
    }
    if (fraction >= 0.6666666666666666) {
        return 2;
    }
    if (fraction >= 0.3333333333333333) {
        return 1;
    }
    return 0;
}

GameCompletePopup::GameCompletePopup(fw::Juggler& clock) : clock_(clock) {
    setName("gameCompletePopup");
    setTouchable(false);
    frame_ = StoryAssets::imageOrBlank("pop_up_finish_top", 400, 260);
    bgWidth_ = frame_->width();
    bgHeight_ = frame_->height();
    bg_ = StoryAssets::imageOrBlank("bg_lose", bgWidth_, bgHeight_);
    bg_->setWidth(bgWidth_);
    bg_->setHeight(bgHeight_);
    addChild(bg_);
    frame_->setTouchable(false);
    addChild(frame_);
    flash_ = std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0xFFFFFF);
    flash_->setPosition((bgWidth_ - Constants::STAGE_WIDTH) / 2, (bgHeight_ - Constants::STAGE_HEIGHT) / 2);
    flash_->setTouchable(false);
    flash_->setVisible(false);
    addChild(flash_);

    coinIcon_ = StoryAssets::imageOrBlank("coins_big", 50, 50);
    coinIcon_->setPosition(30, 40);
    addChild(coinIcon_);
    gaugeBg_ = StoryAssets::imageOrBlank("gauge_bg", 220, 24);
    gaugeBg_->setPosition(coinIcon_->x() + coinIcon_->width() + 10, 52);
    addChild(gaugeBg_);
    gaugeWidth_ = gaugeBg_->width();
    gaugeCharge_ = std::make_shared<fw::Quad>(gaugeWidth_, gaugeBg_->height(), 0xF5C518);
    gaugeCharge_->setName("gaugeCharge");
    gaugeCharge_->setPosition(gaugeBg_->x(), gaugeBg_->y());
    addChild(gaugeCharge_);
    for (int n = 1; n <= 3; ++n) {
        auto& star = stars_[n - 1];
        starTextures_[n - 1] = "star_big_" + std::to_string(n) + "_off";
        star = StoryAssets::imageOrBlank(starTextures_[n - 1], 40, 40);
        star->setPivot(star->width() / 2, star->height() / 2);
        star->setPosition(gaugeBg_->x() + gaugeWidth_ * n / 3.0 - 10, gaugeBg_->y() + gaugeBg_->height());
        addChild(star);
    }
    const std::string numbers = FM::instance().getFont(Constants::FONT_BIG_NUMBERS);
    total_ = std::make_shared<fw::TextField>(90, 56, "/0", numbers, 48, 0xFFFFFF);
    total_->setName("popupTotal");
    total_->setHAlign(fw::TextField::HAlign::Left);
    total_->setPosition(bgWidth_ / 2, 95);
    addChild(total_);
    collected_ = std::make_shared<fw::TextField>(90, 56, "0", numbers, 52, 0xFFFFFF);
    collected_->setName("popupCollected");
    collected_->setHAlign(fw::TextField::HAlign::Right);
    collected_->setPosition(bgWidth_ / 2 - 90, 93);
    addChild(collected_);
    const std::string regular = FM::instance().getFont(Constants::FONT_REGULAR);
    time_ = std::make_shared<fw::TextField>(160, 40, NumberFormatter::beautifyTime(0), regular, 32, 0xFFFFFF);
    time_->setName("popupTime");
    time_->setHAlign(fw::TextField::HAlign::Center);
    time_->setPosition((bgWidth_ - 160) / 2, 150);
    addChild(time_);
    medal_ = StoryAssets::imageOrBlank("chronoGold", 30, 30);
    medal_->setPosition(time_->x() + time_->width(), time_->y() + 4);
    medal_->setVisible(false);
    addChild(medal_);
    record_ = std::make_shared<fw::TextField>(220, 20, upper(T::instance().trans("NEW_TIME_RECORD")), regular,
                                              16, 0xFFFF66);
    record_->setName("popupRecord");
    record_->setHAlign(fw::TextField::HAlign::Center);
    record_->setPosition((bgWidth_ - 220) / 2, time_->y() + 38);
    record_->setVisible(false);
    addChild(record_);

    menuBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_menu", 60, 60), "", nullptr,
                                               GamepadButton::BUTTON_B);
    replayBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_retry", 60, 60), "",
                                                 nullptr, GamepadButton::BUTTON_Y);
    nextBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_next_level", 70, 70), "",
                                               nullptr, GamepadButton::BUTTON_A);
    menuBtn_->setName("popupMenu");
    replayBtn_->setName("popupReplay");
    nextBtn_->setName("popupNext");
    double x = bgWidth_ / 2 - 120;
    for (auto* btn : {menuBtn_.get(), replayBtn_.get(), nextBtn_.get()}) {
        btn->validate();
        btn->setPosition(x - btn->width() / 2, bgHeight_ - btn->height() / 2);
        x += 120;
    }
    addChild(menuBtn_);
    addChild(replayBtn_);
    addChild(nextBtn_);
    menuBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "menu"),
                               [this](fw::Event&) { dispatchEventWith(EXIT_LEVEL); });
    replayBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "replay"),
                                 [this](fw::Event&) { dispatchEventWith(RESTART_LEVEL); });
    nextBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "next"), [this](fw::Event&) {
        rateBoxDisplayed = false;
        if (ratePromptEvent) {
            rateBoxDisplayed = ratePromptEvent();
        }
        dispatchEventWith(NEXT_LEVEL);
    });
}

GameCompletePopup::~GameCompletePopup() {
    alive_.revoke();
    stopAnimations();
}

void GameCompletePopup::setData(std::int32_t coinsCollected, std::int32_t numCoins, std::int32_t time,
                                int medal, bool newRecords) {
    stopAnimations();
    coinsCollected_ = coinsCollected;
    numCoins_ = numCoins;
    time_ms_ = time;
    numMedal_ = medal;
    newRecords_ = newRecords;
    setTouchable(false);
    if (auto t = StoryAssets::texture("bg_lose")) {
        bg_->setTexture(t);
    }
    flash_->setVisible(false);
    total_->setText("/" + std::to_string(numCoins_));
    collected_->setText("0");
    for (int n = 1; n <= 3; ++n) {
        starTextures_[n - 1] = "star_big_" + std::to_string(n) + "_off";
        if (auto t = StoryAssets::texture(starTextures_[n - 1])) {
            stars_[n - 1]->setTexture(t);
        }
        stars_[n - 1]->setScale(1);
    }
    gaugeCharge_->setScaleX(0);
    coinsCollectedForTween = 0;
    numStarsShown = 0;
    timeForTween = 0;
    time_->setText(NumberFormatter::beautifyTime(0));
    time_->setX((bgWidth_ - 160) / 2);
    record_->setVisible(false);
    medal_->setVisible(false);
    playRegistered("resultPopupFall");

    if (StoryController::hasInstance() && StoryController::getInstance().isInitialized()) {
        auto& model = StoryController::getInstance();
        try {
            if (auto posted = leaderboardTime(model.getBestTimeAndMedal().time, time)) {
                LeaderboardManager::getInstance().postLeaderboardTime(static_cast<std::int32_t>(*posted),
                                                                      model.leaderboardKey());
            }
        } catch (const std::exception& error) {
            std::cerr << "GameCompletePopup: no leaderboard post: " << error.what() << "\n";
        }
    }
}

void GameCompletePopup::startAnimation() {
    setTouchable(true);
    auto alive = alive_.watch();
    gaugeTween_ = fw::Tween::create(gaugeCharge_, GAUGE_TIME, "linear");
    gaugeTween_->animate([this] { return coinsCollectedForTween; },
                         [this](double v) { coinsCollectedForTween = v; }, static_cast<double>(numCoins_));
    gaugeTween_->onUpdate([this, alive](double) {
        if (!!alive) {
            gaugeFilingUp();
        }
    });
    clock_.add(gaugeTween_);
    playRegistered("trumpet");
    playRegistered("resultPopupStart");
}

void GameCompletePopup::gaugeFilingUp() {
    if (coinsCollectedForTween >= coinsCollected_) {
        coinsCollectedForTween = coinsCollected_;
        if (gaugeTween_) {
            clock_.remove(gaugeTween_.get());
            gaugeTween_.reset();
            startTimeAnimation();
        }
    }
    collected_->setText(std::to_string(static_cast<int>(coinsCollectedForTween)));
    const double f = numCoins_ > 0 ? coinsCollectedForTween / numCoins_ : 0.0;
    gaugeCharge_->setScaleX(f);
    const int target = starsAt(f);
    if (numStarsShown < 3 && target == 3) {
        numStarsShown = 3;
        flash_->setVisible(true);
        flash_->setAlpha(1);
        clock_.tween(flash_, 0.3, {{"alpha", 0.0}}, "easeIn")->onComplete([f = flash_.get()] {
            f->setVisible(false);
        });
        if (auto t = StoryAssets::texture("bg_win")) {
            bg_->setTexture(t);
        }
        lightStar(3);
        playRegistered("allStarLevel");
    } else if (numStarsShown < 2 && target >= 2) {
        numStarsShown = 2;
        lightStar(2);
        playRegistered("starLevelTwo");
    } else if (numStarsShown == 0 && target >= 1) {
        numStarsShown = 1;
        lightStar(1);
        playRegistered("starLevelOne");
    }
}

void GameCompletePopup::lightStar(int n) {
    auto& star = stars_[n - 1];
    starTextures_[n - 1] = "star_big_" + std::to_string(n) + "_on";
    clock_.removeTweens(star.get());
    auto grow = clock_.tween(star, 0.1, {{"scaleX", 1.5}, {"scaleY", 1.5}}, "easeInBack");
    std::weak_ptr<fw::Image> weak = star;
    const std::string texture = starTextures_[n - 1];
    grow->onComplete([this, weak, texture] {
        if (auto s = weak.lock()) {
            if (auto t = StoryAssets::texture(texture)) {
                s->setTexture(t);
            }
            clock_.tween(s, 0.1, {{"scaleX", 1.0}, {"scaleY", 1.0}});
        }
    });
}

void GameCompletePopup::startTimeAnimation() {
    auto alive = alive_.watch();
    timeCall_ = clock_.delayedCall(
        [this, alive] {
            if (!alive) {
                return;
            }
            auto tween = fw::Tween::create(time_, 1.0, "easeOut");
            tween->animate([this] { return static_cast<double>(timeForTween); },
                           [this](double v) {
                               timeForTween = static_cast<std::int32_t>(v);
                               time_->setText(NumberFormatter::beautifyTime(timeForTween));
                           },
                           static_cast<double>(time_ms_));
            tween->onComplete([this, alive] {
                if (!!alive) {
                    timeTweenCompleted();
                }
            });
            clock_.add(tween);
        },
        0.1);
}

void GameCompletePopup::timeTweenCompleted() {
    timeForTween = time_ms_;
    time_->setText(NumberFormatter::beautifyTime(timeForTween));
    if (numMedal_ > 0 && numMedal_ < static_cast<int>(StoryController::medalCorresponcance.size())) {
        if (auto t = StoryAssets::texture(
                "chrono" + StoryController::medalCorresponcance[static_cast<std::size_t>(numMedal_)])) {
            medal_->setTexture(t);
        }
        medal_->setVisible(true);
    }
    if (newRecords_) {
        record_->setVisible(true);
    }
}

void GameCompletePopup::stopAnimations() {
    timeCall_.cancel();
    if (gaugeTween_) {
        clock_.remove(gaugeTween_.get());
        gaugeTween_.reset();
    }
    clock_.removeTweens(time_.get());
    clock_.removeTweens(flash_.get());
    for (auto& star : stars_) {
        clock_.removeTweens(star.get());
    }
}

void GameCompletePopup::deactivate() {
    stopAnimations();
}

void GameCompletePopup::destroy() {
    alive_.revoke();
    stopAnimations();
    for (auto* btn : {menuBtn_.get(), replayBtn_.get(), nextBtn_.get()}) {
        btn->removeEventListenersOf(this);
    }
    removeChildren(0, -1, true);
}

const std::string& GameCompletePopup::collectedText() const {
    return collected_->text();
}
const std::string& GameCompletePopup::totalText() const {
    return total_->text();
}
const std::string& GameCompletePopup::timeText() const {
    return time_->text();
}
bool GameCompletePopup::medalShown() const {
    return medal_->visible();
}
bool GameCompletePopup::recordShown() const {
    return record_->visible();
}

}  // namespace zindo::story
