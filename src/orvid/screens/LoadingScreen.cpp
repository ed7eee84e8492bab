/*
 * Builds the loader's picture and bar once, then passes each progress ratio on to the bar. A
 * report may come before the screen is initialized, so update() can trigger the build itself.
 */
#include "orvid/screens/LoadingScreen.h"

#include "Constants.h"
#include "display/ProgressBar.h"
#include "orvid/screens/ScreenArt.h"
#include "platform/display/Image.h"

namespace zindo::orvid {

LoadingScreen::LoadingScreen() {
    setName("loaderScreen");
}

void LoadingScreen::initialize() {
    setTouchable(false);
    setBackButtonHandler({});
    bg_ = ScreenArt::image("loader_bg_kalmo");
    // A missing picture is tolerated: the bar is still built and placed without it.
    if (bg_) {
        bg_->setX((Constants::STAGE_WIDTH - bg_->width()) / 2);
        bg_->setY(0);
        addChild(bg_);
    }
    progressBar_ = std::make_shared<ProgressBar>(112, 14, 0x59312F, 0xEB5453, ScreenArt::contentScale());
    progressBar_->setName("loaderProgressBar");
    // The 112 here repeats the bar width given to the constructor; change both together or the bar
    // leaves the centre.
    progressBar_->setX((Constants::STAGE_WIDTH - 112) / 2.0);
    progressBar_->setY(Constants::STAGE_HEIGHT * 0.9);
    addChild(progressBar_);
}

void LoadingScreen::update(double ratio) {
    if (!isInitialized()) {
        validate();
    }
    if (progressBar_) {
        progressBar_->setRatio(ratio);
    }
}

void LoadingScreen::dispose() {
    if (bg_) {
        bg_->removeFromParent(true);
        bg_.reset();
    }
    if (progressBar_) {
        progressBar_->removeFromParent(true);
        progressBar_.reset();
    }
    fw::Screen::dispose();
}

}  // namespace zindo::orvid
