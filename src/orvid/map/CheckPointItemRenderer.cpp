/*
 * Shows one checkpoint entry as a stack of pictures, animates its captive and reports taps.
 * initialize() builds the parts once; commitData() then arranges them for each new entry and
 * undoes what the previous one left. It also picks the motion, for which onFrame() advances clock_
 * and applyMotion() works out the pose. A press is followed by its id in touchId_, where -1 means
 * none, and new data, a cancel or leaving the stage drops it.
 */
#include "orvid/map/CheckPointItemRenderer.h"

#include <cmath>

#include "Constants.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "utils/Assets.h"
#include "utils/FM.h"

namespace zindo::orvid {

namespace {

// Scale of the label and of the wheel_fortress pictures except the lock. The burst, the lock and
// the captive keep their full size.
constexpr double PART_SCALE = 0.75;

// Falls back to a transparent 1 x 1 texture when the assets or the name are missing, so callers
// can read its size without a null check.
std::shared_ptr<fw::Texture> texture(const std::string& name) {
    const auto& assets = Assets::assets();
    auto t = assets ? assets->getTexture(name) : nullptr;
    return t ? t : fw::Texture::fromColor(1, 1, 0x00000000);
}

std::shared_ptr<fw::Image> picture(const std::string& name, double scale = 1.0) {
    auto image = std::make_shared<fw::Image>(texture(name));
    image->setName(name);
    image->setScaleX(scale);
    image->setScaleY(scale);
    image->setTouchable(false);
    return image;
}

// The zero is fixed: number 3 crying gives "character_03_cry".
std::string captiveName(int number, bool crying) {
    return "character_0" + std::to_string(number) + (crying ? "_cry" : "");
}

}  // namespace

// Only -1 and 0 are special; any other value, such as 4200, counts as opened.
CheckPointItemRenderer::State CheckPointItemRenderer::stateFor(std::int32_t storedValue) {
    if (storedValue == -1) {
        return State::Locked;
    }
    return storedValue == 0 ? State::Closed : State::Opened;
}

CheckPointItemRenderer::CheckPointItemRenderer(fw::Random* random) {
    setName("checkPointItem");
    if (random) {
        // A random starting point in the motion keeps captives shown side by side from moving in
        // step.
        clock_ = random->nextInt(0, 999);
    }
    setWidth(typicalSize);
    setHeight(typicalSize);
    addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "touch"),
                     [this](fw::Event& e) { onTouch(e); });
    addEventListener(TOUCH_CANCEL, fw::ListenerKey(this, "touch"), [this](fw::Event&) { touchId_ = -1; });
    addEventListener(fw::Event::REMOVED_FROM_STAGE, fw::ListenerKey(this, "removed"),
                     [this](fw::Event&) { touchId_ = -1; });
    // The event carries the seconds since the last frame; without them 0 is used and the motion
    // stands still.
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "frame"),
                     [this](fw::Event& e) { onFrame(e.dataOr<double>(0.0)); });
}

CheckPointItemRenderer::~CheckPointItemRenderer() = default;

fw::DisplayObject* CheckPointItemRenderer::burst() const {
    return burst_.get();
}
fw::DisplayObject* CheckPointItemRenderer::tower() const {
    return tower_.get();
}
fw::DisplayObject* CheckPointItemRenderer::bar() const {
    return bar_.get();
}
fw::DisplayObject* CheckPointItemRenderer::lock() const {
    return lock_.get();
}
fw::DisplayObject* CheckPointItemRenderer::captive() const {
    return captive_.get();
}
fw::TextField* CheckPointItemRenderer::label() const {
    return label_.get();
}

// The burst comes first because its size gives the centre (cx, cy) on which the background and the
// tower are aligned. Tower and label get their y in commitData(), as it depends on the state.
void CheckPointItemRenderer::initialize() {
    burst_ = picture("burst");
    burst_->setPosition(0, 0);
    const double cx = burst_->width() / 2;
    const double cy = burst_->height() / 2;

    back_ = picture("wheel_fortress_back", PART_SCALE);
    back_->setPosition(14, 71);
    background_ = picture("wheel_fortress_bg", PART_SCALE);
    // The pivot is in unscaled texture units, hence the texture's width: for a texture 100 wide
    // the pivot is 50, while the image's own width() is already 75.
    background_->setPivotX(background_->texture()->width() / 2);
    background_->setPivotY(background_->texture()->height() / 2);
    background_->setPosition(cx, cy);
    front_ = picture("wheel_fortress_front", PART_SCALE);
    front_->setPosition(27, 46);
    // The first character only stands in until commitData() sets the right texture, so it starts
    // hidden.
    captive_ = picture(captiveName(1, false));
    captive_->setVisible(false);
    bar_ = picture("wheel_fortress_bar", PART_SCALE);
    bar_->setPosition(51, 57);
    tower_ = picture("wheel_fortress_tower", PART_SCALE);
    tower_->setX(cx - tower_->width() / 2 - 1);
    lock_ = picture("wheel_fortress_lock");
    lock_->setPosition(37, 76);
    label_ = std::make_shared<fw::TextField>(50, 50, "", FM::instance().getFont(Constants::FONT_BIG_NUMBERS),
                                             50, 0xFFFFFF);
    label_->setName("label");
    label_->setHAlign(fw::TextField::HAlign::Center);
    label_->setVAlign(fw::TextField::VAlign::Center);
    label_->setAutoScale(true);
    label_->setScaleX(PART_SCALE);
    label_->setScaleY(PART_SCALE);
    label_->setX(57);
    label_->setTouchable(false);

    // Listed from back to front: the captive stands before the fortress front but behind the bar,
    // the tower and the lock.
    for (const auto& part : std::initializer_list<std::shared_ptr<fw::DisplayObject>>{
             burst_, back_, background_, front_, captive_, bar_, tower_, lock_, label_}) {
        addChild(part);
    }
}

void CheckPointItemRenderer::draw() {
    if (isInvalid(INVALIDATION_DATA)) {
        commitData();
    }
}

void CheckPointItemRenderer::commitData() {
    // A recycled renderer: the previous entry's motion and touch end here.
    motion_ = Motion::None;
    touchId_ = -1;
    auto entry = data().as<Entry>();
    hasData_ = entry != nullptr;
    if (!entry) {
        captive_->setVisible(false);
        burst_->setVisible(false);
        return;
    }
    number_ = entry->number;
    state_ = stateFor(entry->time);
    label_->setText(entry->name);
    burst_->setVisible(entry->lastActive);
    captive_->setVisible(false);
    // Each motion leaves its own trace, Cry a skew and Hop a vertical scale, and neither resets
    // the other's. Without this a recycled item could show a hopping captive that leans.
    captive_->setSkewX(0);
    captive_->setScaleY(1);
    switch (state_) {
        case State::Locked:
            // The tower sits 40 points lower than in the other states (35 against -5), and the
            // label moves down with it. The bar is shortened to 0.75 * 0.75 = 0.5625.
            tower_->setY(35);
            bar_->setScaleY(PART_SCALE * 0.75);
            lock_->setVisible(true);
            label_->setY(59);
            break;
        case State::Closed:
            tower_->setY(-5);
            bar_->setScaleY(PART_SCALE);
            lock_->setVisible(true);
            label_->setY(20);
            // Numbers below 1 have no captive: the motion stays None and the picture stays hidden.
            if (number_ >= 1) {
                captive_->setTexture(texture(captiveName(number_, true)));
                // Gives the image the size of its new texture; otherwise it would keep the
                // previous character's.
                captive_->readjustSize();
                motion_ = Motion::Cry;
            }
            break;
        case State::Opened:
            tower_->setY(-5);
            // The bar shrinks to 0.75 * 0.13 = 0.0975 of its texture's height, which leaves the
            // captive in view.
            bar_->setScaleY(PART_SCALE * 0.13);
            lock_->setVisible(false);
            label_->setY(20);
            if (number_ >= 1) {
                captive_->setTexture(texture(captiveName(number_, false)));
                captive_->readjustSize();
                motion_ = Motion::Hop;
            }
            break;
    }
    if (motion_ != Motion::None) {
        // The pivot is the middle of the bottom edge, so the captive stretches and leans from its
        // feet. The pose is applied at once, so it is right before the next frame event.
        captive_->setPivotX(captive_->texture()->width() / 2);
        captive_->setPivotY(captive_->texture()->height());
        captive_->setPosition(motion_ == Motion::Cry ? 81 : 78, motion_ == Motion::Cry ? 102 : 100);
        captive_->setVisible(true);
        applyMotion();
    }
}

void CheckPointItemRenderer::onFrame(double seconds) {
    if (motion_ == Motion::None) {
        return;
    }
    clock_ += seconds;
    applyMotion();
}

void CheckPointItemRenderer::applyMotion() {
    const double t = clock_;
    if (motion_ == Motion::Cry) {
        captive_->setSkewX(0.1 * std::cos(2 * t));
    } else if (motion_ == Motion::Hop) {
        captive_->setScaleY(1 + 0.07 * std::sin(100 - 10 * t));
        captive_->setX(78 + 7 * std::cos(6 * t));
        captive_->setY(100 + 4 * std::cos(12 * t));
    }
}

// Follows one finger from press to release. While a press is held, other fingers are ignored, and
// a release outside the item ends the press without an event.
void CheckPointItemRenderer::onTouch(fw::Event& event) {
    auto* te = fw::TouchEvent::from(event);
    if (!te) {
        return;
    }
    if (!takesTouch()) {
        touchId_ = -1;
        return;
    }
    if (touchId_ < 0) {
        if (const auto* began = te->getTouch(this, fw::TouchPhase::Began)) {
            touchId_ = began->id();
        }
        return;
    }
    for (const fw::Touch* touch : te->getTouches(this, fw::TouchPhase::Ended)) {
        if (touch->id() != touchId_) {
            continue;
        }
        // Cleared before the event goes out, so a listener finds no press pending.
        touchId_ = -1;
        auto* on = stage();
        if (!on) {
            return;
        }
        // Where the finger was lifted: the object found there must lie inside this item.
        static fw::Point lifted;
        lifted = fw::Point(touch->globalX(), touch->globalY());
        fw::DisplayObject* found = on->hitTest(lifted, true);
        if (found == this || contains(found)) {
            // Holds the item alive through the dispatch, since a listener may drop the last other
            // reference to it.
            auto keep = shared_from_this();
            dispatchEventWith(TRIGGERED, true, number_);
        }
        return;
    }
}

// The whole square answers as this item and its children are never tested. The right and bottom
// edges are excluded, and a part that sticks out, such as the tower at y = -5, takes no touch
// there.
fw::DisplayObject* CheckPointItemRenderer::hitTest(const fw::Point& localPoint, bool forTouch) {
    if (!visible() || (forTouch && !touchable())) {
        return nullptr;
    }
    if (localPoint.x >= 0 && localPoint.y >= 0 && localPoint.x < typicalSize && localPoint.y < typicalSize) {
        return this;
    }
    return nullptr;
}

// Listeners go first, so no frame or touch event reaches the item once the base class has disposed
// of it.
void CheckPointItemRenderer::dispose() {
    removeEventListenersOf(this);
    motion_ = Motion::None;
    touchId_ = -1;
    AItemRenderer::dispose();
}

}  // namespace zindo::orvid
