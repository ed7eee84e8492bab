/*
 * Builds the pause panel once, in the constructor, by placing each control from the position and
 * size of the one above it. Afterwards the whole panel moves as a single sprite: show() and
 * hidePauseMenu() tween it on the shared clock, each dropping the slide still running. Button
 * triggers meet in press(), which turns them into the menu's own events while active_ is set.
 * Since the tweens and listeners refer back to this object, both destroy() and the destructor stop
 * the tweens.
 */
#include "game/ui/PauseMenu.h"

#include "Constants.h"
#include "assets/StoryAssets.h"
#include "platform/core/Event.h"
#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "sound/SoundEngine.h"
#include "story/StoryController.h"
#include "ui/GamepadButton.h"
#include "ui/SoundButton.h"
#include "utils/FM.h"
#include "utils/T.h"

namespace zindo::story {

namespace {
// The panel is light: its plain-text label takes the outline's plum to stay readable.
constexpr std::uint32_t kLabelColour = 0x3B2A4A;
}  // namespace

PauseMenu::PauseMenu(fw::Juggler& clock) : clock_(clock) {
    setName("pauseMenu");
    const double H = Constants::STAGE_HEIGHT;
    pausePanel_ = std::make_shared<fw::Sprite>();
    pausePanel_->setName("pausePanel");
    addChild(pausePanel_);
    // With the panel at x = 0 the leftmost 80 units of the background stay left of the panel's
    // origin. The back easing carries the panel past 0 before it settles, and this spare strip
    // covers what would otherwise be a gap.
    bg_ = StoryAssets::imageOrBlank("pop_up_pause", 180, 300);
    bg_->setPosition(-visiblePanelWidth, (H - bg_->height()) / 2);
    pausePanel_->addChild(bg_);
    const double panelRight = bg_->x() + bg_->width();
    const double column = 12;

    levelLabel_ = std::make_shared<fw::TextField>(
        80, 78, "1-1", FM::instance().getFont(Constants::FONT_BIG_NUMBERS), 80, 0xFFFFFF);
    levelLabel_->setName("pauseLevelLabel");
    levelLabel_->setHAlign(fw::TextField::HAlign::Center);
    levelLabel_->setAutoScale(true);
    levelLabel_->setTouchable(false);
    levelLabel_->setPosition(column, bg_->y() + 10);
    pausePanel_->addChild(levelLabel_);
    pausedLabel_ =
        std::make_shared<fw::TextField>(80, 30, T::instance().trans("PAUSED"),
                                        FM::instance().getFont(Constants::FONT_REGULAR), 30, kLabelColour);
    pausedLabel_->setHAlign(fw::TextField::HAlign::Center);
    pausedLabel_->setAutoScale(true);
    pausedLabel_->setTouchable(false);
    // The offset of 78 is the level label's height, so the two labels stack without overlapping.
    pausedLabel_->setPosition(column, levelLabel_->y() + 78);
    pausePanel_->addChild(pausedLabel_);

    replayBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_retry", 60, 60), "",
                                                 nullptr, GamepadButton::BUTTON_Y);
    replayBtn_->setName("pauseReplay");
    // validate() comes before the width is read, because the centring here and the y of the next
    // button use the measured size. A button 60 wide lands at 12 + (80 - 60) / 2 = 22.
    replayBtn_->validate();
    replayBtn_->setPosition(column + (80 - replayBtn_->width()) / 2, pausedLabel_->y() + 36);
    pausePanel_->addChild(replayBtn_);
    menuBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_menu", 60, 60), "", nullptr,
                                               GamepadButton::BUTTON_X);
    menuBtn_->setName("pauseMenuBtn");
    menuBtn_->validate();
    menuBtn_->setPosition(column + (80 - menuBtn_->width()) / 2, replayBtn_->y() + replayBtn_->height() + 6);
    pausePanel_->addChild(menuBtn_);
    soundBtn_ = std::make_shared<SoundButton>();
    soundBtn_->validate();
    soundBtn_->setPosition(menuBtn_->x() + (menuBtn_->width() - soundBtn_->width()) / 2,
                           menuBtn_->y() + menuBtn_->height() + 6);
    pausePanel_->addChild(soundBtn_);
    resumeBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_next", 70, 70), "",
                                                 nullptr, GamepadButton::BUTTON_B);
    resumeBtn_->setName("pauseResume");
    resumeBtn_->validate();
    // Centred on the background's right edge, so half of the button sticks out beyond it.
    resumeBtn_->setPosition(panelRight - resumeBtn_->width() / 2, (H - resumeBtn_->height()) / 2);
    pausePanel_->addChild(resumeBtn_);

    const std::pair<GamepadButton*, std::string> bindings[] = {
        {resumeBtn_.get(), RESUME_LEVEL}, {replayBtn_.get(), RESTART_LEVEL}, {menuBtn_.get(), EXIT_LEVEL}};
    for (const auto& [btn, event] : bindings) {
        // The event name is copied into the listener, since the bindings array ends with the
        // constructor.
        btn->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "press"),
                              [this, event = event](fw::Event&) { press(event); });
    }
    updateView();
    pausePanel_->setVisible(false);
    pausePanel_->setX(-pausePanel_->width());
}

PauseMenu::~PauseMenu() {
    clock_.removeTweens(pausePanel_.get());
}

// The click sounds even when the menu is inactive, but the event is then dropped, so a press
// during the closing slide cannot resume or restart the level.
void PauseMenu::press(const std::string& event) {
    SoundEngine::instance().playSound("click", 0.4);
    if (!active_) {
        return;
    }
    dispatchEventWith(event);
}

void PauseMenu::show() {
    // Set before the slide starts, so the buttons already answer while the panel is still moving
    // in.
    active_ = true;
    pausePanel_->setVisible(true);
    clock_.removeTweens(pausePanel_.get());
    clock_.tween(pausePanel_, SLIDE_TIME, {{"x", 0.0}, {"y", 0.0}}, "easeOutBack");
}

void PauseMenu::hidePauseMenu() {
    // Cleared before the slide, so the buttons go quiet at once and not when the panel has left.
    // The panel is never made invisible here; it only rests off to the left.
    active_ = false;
    clock_.removeTweens(pausePanel_.get());
    // Captured weakly so that the callback itself does not keep the panel alive.
    std::weak_ptr<fw::Sprite> panel = pausePanel_;
    clock_.tween(pausePanel_, SLIDE_TIME, {{"x", -pausePanel_->width()}}, "easeInBack")
        ->onComplete([this, panel] {
            if (!panel.expired()) {
                dispatchEventWith(HIDDEN);
            }
        });
}

// Without an initialised controller the label keeps its text, "1-1" at first. The world id counts
// from 0: id 0 with level label "4" shows "1-4".
void PauseMenu::updateView() {
    if (StoryController::hasInstance() && StoryController::getInstance().isInitialized()) {
        auto& model = StoryController::getInstance();
        levelLabel_->setText(std::to_string(model.currentWorldId() + 1) + "-" + model.currentLevelLbl());
    }
}

const std::string& PauseMenu::levelText() const {
    return levelLabel_->text();
}

void PauseMenu::destroy() {
    clock_.removeTweens(pausePanel_.get());
    // The sound button is left out because this menu adds no listener to it.
    for (auto* btn : {resumeBtn_.get(), replayBtn_.get(), menuBtn_.get()}) {
        btn->removeEventListenersOf(this);
    }
    removeChildren(0, -1, true);
}

}  // namespace zindo::story
