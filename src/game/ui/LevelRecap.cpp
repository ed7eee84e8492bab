/*
 * Shows a level's name, stars and time table as a timed overlay. init gathers the values from the
 * story model and show turns them into display objects, then starts the entrance; when the list
 * has slid in, a hold call is scheduled. That call, a touch and dismiss all end in backAnimation,
 * which announces the release as the exit begins, not when it has finished. The flag leaving_
 * keeps this to one release per entrance, and both phases clear running tweens before adding their
 * own.
 */
#include "game/ui/LevelRecap.h"

#include <exception>
#include <iostream>

#include "Constants.h"
#include "assets/StoryAssets.h"
#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchPhase.h"
#include "story/StoryController.h"
#include "utils/FM.h"
#include "utils/NumberFormatter.h"
#include "utils/T.h"

namespace zindo::story {

namespace {
constexpr double kListWidth = 120;
constexpr double kRowHeight = 32;
}  // namespace

// Builds the parts once and leaves the recap hidden. starsY_ and listX_ keep the resting places,
// because the animations move the parts away and the next entrance must know where to bring them
// back.
LevelRecap::LevelRecap(fw::Juggler& clock) : clock_(clock) {
    setName("levelRecap");
    const double S = Constants::STAGE_WIDTH;
    const double H = Constants::STAGE_HEIGHT;
    bg_ = std::make_shared<fw::Quad>(S, S, 0x000000);
    bg_->setName("recapDim");
    bg_->setAlpha(0);
    addChild(bg_);
    levelNameTF_ = std::make_shared<fw::TextField>(
        S, 40, "LEVEL 1-1", FM::instance().getFont(Constants::FONT_SMALL_TITLE), 32, 0xFFFFFF);
    levelNameTF_->setName("recapName");
    levelNameTF_->setHAlign(fw::TextField::HAlign::Center);
    levelNameTF_->setVAlign(fw::TextField::VAlign::Center);
    levelNameTF_->setTouchable(false);
    nameY_ = H / 2 - 60;
    levelNameTF_->setY(nameY_);
    addChild(levelNameTF_);
    starsIcon_ = StoryAssets::imageOrBlank("stars_mini_0", 90, 30);
    starsIcon_->setTouchable(false);
    starsY_ = nameY_ - starsIcon_->height() - 2;
    starsIcon_->setPosition((S - starsIcon_->width()) / 2, starsY_);
    addChild(starsIcon_);
    chronoList_ = std::make_shared<fw::Sprite>();
    chronoList_->setName("recapChronos");
    chronoList_->setTouchable(false);
    listX_ = (S - kListWidth) / 2;
    chronoList_->setPosition(listX_, nameY_ + 44);
    addChild(chronoList_);
    setVisible(false);
}

LevelRecap::~LevelRecap() {
    // The pending hold call and the touch listener both capture this, so neither may remain once
    // the recap is gone.
    holdCall_.cancel();
    listenTouches(false);
}

std::vector<LevelRecap::Row> LevelRecap::rowsFor(const std::vector<Chrono>& chronos) {
    std::vector<Row> rows;
    for (const auto& c : chronos) {
        Row row;
        row.label = c.time == 0 ? "--:--" : NumberFormatter::beautifyTime(static_cast<double>(c.time));
        const auto& names = StoryController::medalCorresponcance;
        // A medal outside the name table borrows the icon of entry 0, but selected tests the raw
        // value: medal -1 gets that icon without the highlight.
        const int medal = c.medal >= 0 && c.medal < static_cast<int>(names.size()) ? c.medal : 0;
        row.icon = "chrono" + names[static_cast<std::size_t>(medal)];
        row.selected = c.medal == 0;
        rows.push_back(row);
    }
    return rows;
}

// Without an initialized story model the recap still appears, with level 1-1, no stars and an
// empty table. Stars and times are read in separate try blocks, so a failure in one doesn't lose
// the other.
void LevelRecap::init() {
    std::string name = T::instance().trans("LEVEL") + " 1-1";
    int stars = 0;
    std::vector<Chrono> chronos;
    if (StoryController::hasInstance() && StoryController::getInstance().isInitialized()) {
        auto& model = StoryController::getInstance();
        // World ids count from 0: id 1 with label "7" reads "2-7".
        name = T::instance().trans("LEVEL") + " " + std::to_string(model.currentWorldId() + 1) + "-" +
               model.currentLevelLbl();
        try {
            stars = model.getUserStars();
        } catch (const std::exception& error) {
            std::cerr << "LevelRecap: no stars for the level: " << error.what() << "\n";
        }
        try {
            for (const auto& c : model.getUserLevelChronos()) {
                chronos.push_back({c.time, c.medal});
            }
        } catch (const std::exception& error) {
            // A level whose medal times are missing or out of order still shows its table, unknown.
            std::cerr << "LevelRecap: the level's time table cannot be read: " << error.what() << "\n";
            // Replaces whatever was read before the exception, so the table is never half filled.
            // The zero times become four "--:--" rows with the first selected.
            chronos = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
        }
    }
    show(name, stars, rowsFor(chronos));
}

void LevelRecap::show(const std::string& name, int stars, const std::vector<Row>& rows) {
    levelNameTF_->setText(name);
    rows_ = rows;
    chronoList_->removeChildren(0, -1, true);
    const std::string font = FM::instance().getFont(Constants::FONT_SMALL_TITLE);
    double y = 0;
    for (const auto& row : rows_) {
        if (row.selected) {
            // Added before the icon and label so that it lies behind them.
            auto back = std::make_shared<fw::Quad>(kListWidth, kRowHeight, 0xFFFFFF);
            back->setAlpha(0.5);
            back->setY(y);
            chronoList_->addChild(back);
        }
        auto icon = StoryAssets::imageOrBlank(row.icon, 22, 22);
        icon->setPosition(10, y + (kRowHeight - icon->height()) / 2);
        chronoList_->addChild(icon);
        auto label = std::make_shared<fw::TextField>(kListWidth - icon->width() - 20, kRowHeight, row.label,
                                                     font, 24, 0xFFFFFF);
        label->setHAlign(fw::TextField::HAlign::Center);
        label->setVAlign(fw::TextField::VAlign::Center);
        label->setAutoScale(true);
        label->setPosition(icon->x() + icon->width() + 10, y);
        chronoList_->addChild(label);
        y += kRowHeight;
    }
    // Keeps the number within the 0 to 3 range used for texture names: -1 gives 0 and 5 gives 3.
    // If the texture isn't found, the icon keeps its current picture.
    const int shown = stars < 0 ? 0 : (stars > 3 ? 3 : stars);
    starsTexture_ = "stars_mini_" + std::to_string(shown);
    if (auto texture = StoryAssets::texture(starsTexture_)) {
        starsIcon_->setTexture(texture);
        starsIcon_->readjustSize();
    }
    startAnimation();
}

// Puts the moving parts at their starting points and tweens them in. The recap should already have
// its parent here, since listenTouches picks the object to listen on at this moment.
void LevelRecap::startAnimation() {
    const double S = Constants::STAGE_WIDTH;
    stopAnimations();
    leaving_ = false;
    setVisible(true);
    listenTouches(true);
    bg_->setTouchable(true);
    clock_.tween(bg_, START_TIME, {{"alpha", 0.5}});
    levelNameTF_->setX(-levelNameTF_->width() / 2);
    levelNameTF_->setAlpha(0.2);
    clock_.tween(levelNameTF_, START_TIME, {{"x", 0.0}, {"alpha", 1.0}}, "easeOut");
    chronoList_->setX(S);
    chronoList_->setAlpha(0);
    // The hold is counted from the end of this tween, so an untouched recap begins to leave 0.4 +
    // 3.0 = 3.4 seconds after the start. The stars land at 0.2 + 0.6 = 0.8 seconds, already within
    // the hold.
    clock_.tween(chronoList_, START_TIME, {{"x", listX_}, {"alpha", 1.0}}, "easeOut")->onComplete([this] {
        holdCall_ = clock_.delayedCall([this] { backAnimation(); }, DISPLAY_TIME);
    });
    starsIcon_->setY(-starsIcon_->height());
    clock_.tween(starsIcon_, 0.6, {{"y", starsY_}}, "easeOutBounce")->setDelay(0.2);
}

void LevelRecap::backAnimation() {
    // Returning here leaves the touch listener in place, so a touch can still dismiss the recap
    // once isActivated is true again, even if the timed end passed meanwhile.
    if (!isActivated || leaving_ || !visible()) {
        return;
    }
    leaving_ = true;
    holdCall_.cancel();
    listenTouches(false);
    const double S = Constants::STAGE_WIDTH;
    // A touch may come during the entrance, say at 0.2 seconds. Its tweens must go, or the list's
    // completion would schedule a hold in the middle of the exit.
    stopAnimations();
    // The fading dim layer stops taking touches at once, as the level may already be running
    // beneath it.
    bg_->setTouchable(false);
    clock_.tween(levelNameTF_, DISAPPEAR_TIME, {{"x", -levelNameTF_->width() / 2}, {"alpha", 0.0}},
                 "easeOut");
    clock_.tween(chronoList_, DISAPPEAR_TIME, {{"x", S}, {"alpha", 0.0}}, "easeOut")->setDelay(0.1);
    clock_.tween(starsIcon_, DISAPPEAR_TIME, {{"y", 0.0}, {"alpha", 0.0}}, "easeOut")->onComplete([this] {
        setVisible(false);
        // The entrance resets only the stars' y, so their alpha has to be restored here.
        starsIcon_->setAlpha(1);
    });
    clock_.tween(bg_, DISAPPEAR_TIME, {{"alpha", 0.0}}, "easeOut");
    // Last: the level screen may start the level (and touch this recap) from here.
    readyToBeRealeased->dispatch();
}

// Removes the previous registration first, so repeated calls never leave two listeners.
// touchSource_ remembers where it was made, because parent() may have changed since.
void LevelRecap::listenTouches(bool on) {
    if (touchSource_ != nullptr) {
        touchSource_->removeEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "recapTouch"));
        touchSource_ = nullptr;
    }
    if (!on) {
        return;
    }
    touchSource_ = parent() != nullptr ? static_cast<fw::DisplayObject*>(parent()) : this;
    touchSource_->addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "recapTouch"),
                                   [this](fw::Event& e) {
                                       auto* te = dynamic_cast<fw::TouchEvent*>(&e);
                                       if (te != nullptr && touchSource_ != nullptr &&
                                           te->getTouch(touchSource_, fw::TouchPhase::Began) != nullptr) {
                                           backAnimation();
                                       }
                                   });
}

// Covers the four parts that get tweens; a newly animated part must be added here. The parts stay
// wherever they were stopped.
void LevelRecap::stopAnimations() {
    for (fw::DisplayObject* part :
         {static_cast<fw::DisplayObject*>(levelNameTF_.get()),
          static_cast<fw::DisplayObject*>(chronoList_.get()),
          static_cast<fw::DisplayObject*>(starsIcon_.get()), static_cast<fw::DisplayObject*>(bg_.get())}) {
        clock_.removeTweens(part);
    }
}

// Returns to the hidden, activated state from any phase without dispatching the release. The name
// and list keep their positions, since the next entrance sets them.
void LevelRecap::reset() {
    holdCall_.cancel();
    listenTouches(false);
    stopAnimations();
    setVisible(false);
    bg_->setAlpha(0);
    bg_->setTouchable(false);
    starsIcon_->setAlpha(1);
    leaving_ = false;
    isActivated = true;
}

// Stops everything through reset before detaching the subscribers and the parts. The constructor
// alone adds those parts, so a destroyed recap can't be shown again.
void LevelRecap::destroy() {
    reset();
    readyToBeRealeased->removeAll();
    removeChildren(0, -1, true);
}

const std::string& LevelRecap::nameText() const {
    return levelNameTF_->text();
}

}  // namespace zindo::story
