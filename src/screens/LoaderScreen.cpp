/*
 * Shows loading progress with a bar, a label and a random tip over a centred picture. The
 * constructor fetches the tip texts, initialize() picks one and builds the parts, and update()
 * feeds the bar, forcing initialization if it hasn't happened yet.
 */
#include "screens/LoaderScreen.h"

#include "Constants.h"
#include "Main.h"
#include "assets/StoryAssets.h"
#include "display/ProgressBar.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "story/StoryContext.h"
#include "utils/FM.h"
#include "utils/T.h"

namespace zindo::story {

LoaderScreen::LoaderScreen(fw::Random* random) : random_(random) {
    setName("loaderScreen");
    // The translation keys count from 1 and the vector from 0, so tips_[0] holds "TIP1" and
    // tips_[13] holds "TIP14".
    for (int i = 1; i <= TIP_COUNT; ++i) {
        tips_.push_back(T::instance().trans("TIP" + std::to_string(i)));
    }
}

LoaderScreen::~LoaderScreen() = default;

void LoaderScreen::initialize() {
    setTouchable(false);
    setBackButtonHandler([] {});
    // A generator passed to the constructor wins over the story root's. With neither, the first
    // tip is shown.
    fw::Random* random = random_ ? random_ : StoryContext::random();
    tipIndex_ = random ? random->nextInt(0, TIP_COUNT - 1) : 0;

    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;
    bg_ = StoryAssets::image("loader_bg");
    if (bg_) {
        bg_->setX((w - bg_->width()) / 2);
        bg_->setY((h - bg_->height()) / 2);
        addChild(bg_);
    }
    // Leaves 20 units to the right of the bar. On a stage 320 high the bar starts at 288 and the
    // 24-high label at 264, directly above it.
    const double barX = w - BAR_WIDTH - 20;
    const double barY = h * 0.9;
    progressBar_ = std::make_shared<ProgressBar>(static_cast<int>(BAR_WIDTH), static_cast<int>(BAR_HEIGHT),
                                                 0x59312F, 0xEB5453, StoryContext::contentScale());
    progressBar_->setName("loaderProgressBar");
    progressBar_->setX(barX);
    progressBar_->setY(barY);
    addChild(progressBar_);

    const std::string font = FM::instance().getFont(Constants::FONT_REGULAR);
    loadingTF_ =
        std::make_shared<fw::TextField>(BAR_WIDTH, 24, T::instance().trans("LOADING"), font, 18, 0x000000);
    loadingTF_->setName("loadingTF");
    loadingTF_->setHAlign(fw::TextField::HAlign::Center);
    loadingTF_->setVAlign(fw::TextField::VAlign::Bottom);
    loadingTF_->setAutoScale(true);
    loadingTF_->setTouchable(false);
    loadingTF_->setX(barX);
    loadingTF_->setY(barY - 24);
    addChild(loadingTF_);

    tipTF_ = std::make_shared<fw::TextField>(275, 45, tips_[static_cast<std::size_t>(tipIndex_)], font, 18,
                                             0x000000);
    tipTF_->setName("tipTF");
    tipTF_->setHAlign(fw::TextField::HAlign::Left);
    tipTF_->setVAlign(fw::TextField::VAlign::Center);
    tipTF_->setAutoScale(true);
    tipTF_->setTouchable(false);
    tipTF_->setX(10);
    tipTF_->setY(h - 45 - 5);
    addChild(tipTF_);
}

void LoaderScreen::update(double ratio) {
    // Progress may arrive before the screen has been initialized. Validating first creates the
    // bar, so that ratio isn't lost.
    if (!isInitialized()) {
        validate();
    }
    if (progressBar_) {
        progressBar_->setRatio(ratio);
    }
}

void LoaderScreen::dispose() {
    // The casts give the four differently typed parts one common pointer type for the loop. The
    // picture can be null when its image wasn't found, and all are null if initialize() never ran.
    for (auto* part :
         {static_cast<fw::DisplayObject*>(bg_.get()), static_cast<fw::DisplayObject*>(progressBar_.get()),
          static_cast<fw::DisplayObject*>(loadingTF_.get()), static_cast<fw::DisplayObject*>(tipTF_.get())}) {
        if (part) {
            part->removeFromParent(true);
        }
    }
    bg_.reset();
    progressBar_.reset();
    loadingTF_.reset();
    tipTF_.reset();
    fw::Screen::dispose();
}

}  // namespace zindo::story
