/*
 * Shows a notice naming the chosen level in place of a playable one, with a way back to the level
 * select. The on-screen button and the back key both end in back(), which lets just the first
 * request through.
 */
#include "screens/PendingLevelScreen.h"

#include "Constants.h"
#include "Main.h"
#include "assets/StoryAssets.h"
#include "platform/core/Event.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "sound/SoundEngine.h"
#include "story/StoryController.h"
#include "ui/GamepadButton.h"
#include "utils/FM.h"
#include "utils/T.h"

namespace zindo::story {

PendingLevelScreen::PendingLevelScreen() {
    setName("pendingLevelScreen");
}

PendingLevelScreen::~PendingLevelScreen() = default;

void PendingLevelScreen::initialize() {
    const double S = Constants::STAGE_WIDTH;
    const double H = Constants::STAGE_HEIGHT;
    // Added first so that it lies behind the notice and the button.
    addChild(std::make_shared<fw::Quad>(S, H, 0x352730));
    std::string level;
    // Checks for the controller before asking for it. Without one the level name stays empty and
    // the notice is still built.
    if (StoryController::hasInstance()) {
        level = StoryController::getInstance().currentWorldLevelLbl();
    }
    notice_ = std::make_shared<fw::TextField>(
        S - 60, H - 120, T::instance().trans("LEVEL") + " " + level + "\n\nnot playable yet",
        FM::instance().getFont(Constants::FONT_REGULAR), 30, 0xFFFFFF);
    notice_->setName("pendingNotice");
    notice_->setHAlign(fw::TextField::HAlign::Center);
    notice_->setVAlign(fw::TextField::VAlign::Center);
    notice_->setAutoScale(true);
    notice_->setTouchable(false);
    notice_->setPosition(30, 40);
    addChild(notice_);
    backBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_back", 60, 60), "", nullptr,
                                               GamepadButton::BUTTON_B);
    backBtn_->setName("pendingBack");
    // The button needs its size before it can be placed, as its height sets the 5-unit margin at
    // the bottom edge.
    backBtn_->validate();
    backBtn_->setPosition(10, H - backBtn_->height() - 5);
    backBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "back"),
                               [this](fw::Event&) { back(); });
    addChild(backBtn_);
    setBackButtonHandler([this] { back(); });
}

void PendingLevelScreen::back() {
    if (left_) {
        return;
    }
    // Set before the event is sent, so a repeated press during the change of screen sends no
    // second one.
    left_ = true;
    dispatchEventWith(Main::LEVEL_SCREEN);
    SoundEngine::instance().playSound("click", 0.4);
}

void PendingLevelScreen::dispose() {
    // The button is null if initialize() never ran or dispose() was already called, so a second
    // call skips this part.
    if (backBtn_) {
        backBtn_->removeEventListenersOf(this);
        backBtn_->removeFromParent(true);
        backBtn_.reset();
    }
    notice_.reset();
    fw::Screen::dispose();
}

}  // namespace zindo::story
