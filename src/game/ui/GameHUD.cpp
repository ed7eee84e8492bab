/*
 * Builds the bar's controls once in the constructor, then keeps it current through small setters
 * that rewrite text fields. The two counters are the state behind the coin display: init, addCoins
 * and reset change them, and showCounts then copies both into the text fields. Button presses
 * leave as events dispatched on the bar itself, so its owner decides what retry and pause do. Call
 * init before the first addCoins, because the level's total also decides whether coins are
 * accepted.
 */
#include "game/ui/GameHUD.h"

#include <iostream>

#include "Constants.h"
#include "assets/StoryAssets.h"
#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "sound/SoundEngine.h"
#include "ui/GamepadButton.h"
#include "utils/FM.h"
#include "utils/NumberFormatter.h"

namespace zindo::story {

GameHUD::GameHUD() {
    setName("gameHUD");
    const double S = Constants::STAGE_WIDTH;
    const std::string font = FM::instance().getFont(Constants::FONT_SMALL_TITLE);
    retryBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_retry_opacity", 44, 44));
    retryBtn_->setName("hudRetry");
    // validate() comes before any use of the button's size, since the time field, and on the right
    // the pause button itself, are placed from measured widths and heights.
    retryBtn_->validate();
    retryBtn_->setPosition(5, 5);
    addChild(retryBtn_);
    pauseBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_pause_opacity", 44, 44));
    pauseBtn_->setName("hudPause");
    pauseBtn_->validate();
    pauseBtn_->setPosition(S - pauseBtn_->width() - 5, 5);
    addChild(pauseBtn_);

    time_ = std::make_shared<fw::TextField>(100, 30, NumberFormatter::beautifyTime(0), font, 24, 0xFFFFFF);
    time_->setName("hudTime");
    time_->setHAlign(fw::TextField::HAlign::Left);
    time_->setTouchable(false);
    // Centres the 30-high field on the button: a 44-high button gives y = 5 + (44 - 30) / 2 = 12.
    // The other texts and the coin icon reuse this y.
    time_->setPosition(retryBtn_->x() + retryBtn_->width() + 8, 5 + (retryBtn_->height() - 30) / 2);
    addChild(time_);

    total_ = std::make_shared<fw::TextField>(35, 30, "/00", font, 24, 0xFFFFFF);
    total_->setName("hudTotal");
    total_->setHAlign(fw::TextField::HAlign::Left);
    total_->setAutoScale(true);
    total_->setTouchable(false);
    // The right side is laid out from the pause button leftwards, so the order of creation
    // matters. With a 44-wide button and a 24-wide icon, total starts at S - 92, collected at S -
    // 117 and the icon at S - 145.
    total_->setPosition(pauseBtn_->x() - 35 - 8, time_->y());
    addChild(total_);
    collected_ = std::make_shared<fw::TextField>(25, 30, "00", font, 24, 0xFFFFFF);
    collected_->setName("hudCollected");
    collected_->setHAlign(fw::TextField::HAlign::Right);
    collected_->setAutoScale(true);
    collected_->setTouchable(false);
    collected_->setPosition(total_->x() - 25, time_->y());
    addChild(collected_);
    coinIcon_ = StoryAssets::imageOrBlank("coin_black", 24, 24);
    coinIcon_->setTouchable(false);
    coinIcon_->setPosition(collected_->x() - coinIcon_->width() - 4,
                           time_->y() + (30 - coinIcon_->height()) / 2);
    addChild(coinIcon_);

    // The listener captures this and is keyed by it, which is what lets destroy() remove it by
    // owner.
    retryBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "retry"), [this](fw::Event&) {
        SoundEngine::instance().playSound("click", 0.4);
        dispatchEventWith(RESTART_LEVEL);
    });
    pauseBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "pause"), [this](fw::Event&) {
        SoundEngine::instance().playSound("click", 0.4);
        dispatchEventWith(PAUSE_LEVEL);
    });
}

GameHUD::~GameHUD() = default;

// Starts a new count for a level; the time text is left as it was until updateTime or reset.
void GameHUD::init(std::int32_t numCoins) {
    numCoins_ = numCoins;
    coinsCollected_ = 0;
    showCounts();
}

void GameHUD::updateTime(std::int32_t ms) {
    time_->setText(NumberFormatter::beautifyTime(ms));
}

bool GameHUD::addCoins(std::int32_t coins) {
    // A total of 0 is also the state before init, so coins are refused then too.
    if (numCoins_ < 1) {
        std::cerr << "Shouldn't add Coins: the level has no coin\n";
        return false;
    }
    coinsCollected_ += coins;
    showCounts();
    return true;
}

void GameHUD::reset() {
    if (numCoins_ < 1) {
        return;
    }
    coinsCollected_ = 0;
    time_->setText(NumberFormatter::beautifyTime(1));
    showCounts();
}

void GameHUD::showCounts() {
    collected_->setText(std::to_string(coinsCollected_));
    total_->setText("/" + std::to_string(numCoins_));
}

const std::string& GameHUD::timeText() const {
    return time_->text();
}
const std::string& GameHUD::collectedText() const {
    return collected_->text();
}
const std::string& GameHUD::totalText() const {
    return total_->text();
}

void GameHUD::destroy() {
    // Listeners go before the children are removed: the members still hold the buttons afterwards,
    // and their callbacks point at this object.
    for (auto* btn : {retryBtn_.get(), pauseBtn_.get()}) {
        if (btn != nullptr) {
            btn->removeEventListenersOf(this);
        }
    }
    removeChildren(0, -1, true);
}

}  // namespace zindo::story
