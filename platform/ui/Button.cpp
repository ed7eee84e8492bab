/*
 * Turns touches on a skinned, labelled box into a TRIGGERED event for each completed press.
 * onTouch follows one touch through touchId_, refreshState derives the look from that id and the
 * enabled flag, and setState redraws at once when the look changes. Skin setters store the new
 * skin and mark the styles stale; draw later selects the skin and fits it and the label to the
 * size. Press scaling and dimming apply to contents_, not to the button, so the hit area and local
 * touch coordinates do not change during a press.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"

namespace fw {

namespace {

std::shared_ptr<DisplayObject> imageOf(std::shared_ptr<Texture> texture) {
    if (!texture) {
        return nullptr;
    }
    return std::make_shared<Image>(std::move(texture));
}

}  // namespace

Button::Button(std::shared_ptr<Texture> upTexture, std::string label, std::shared_ptr<Texture> downTexture)
    : contents_(std::make_shared<Sprite>()),
      upSkin_(imageOf(std::move(upTexture))),
      downSkin_(imageOf(std::move(downTexture))),
      label_(std::move(label)) {
    addChild(contents_);
    addEventListener(TouchEvent::TOUCH, ListenerKey(this, "touch"), [this](Event& e) { onTouch(e); });
    addEventListener(TOUCH_CANCEL, ListenerKey(this, "cancel"), [this](Event&) { cancelPress(); });
    // Leaving the stage in mid-press drops the touch, so the button does not come back looking
    // pressed.
    addEventListener(Event::REMOVED_FROM_STAGE, ListenerKey(this, "cancel"),
                     [this](Event&) { cancelPress(); });
}

Button::~Button() = default;

void Button::setUpSkin(std::shared_ptr<DisplayObject> skin) {
    upSkin_ = std::move(skin);
    invalidate(INVALIDATION_STYLES);
}

void Button::setDownSkin(std::shared_ptr<DisplayObject> skin) {
    downSkin_ = std::move(skin);
    invalidate(INVALIDATION_STYLES);
}

void Button::setDisabledSkin(std::shared_ptr<DisplayObject> skin) {
    disabledSkin_ = std::move(skin);
    invalidate(INVALIDATION_STYLES);
}

void Button::setUpTexture(std::shared_ptr<Texture> texture) {
    setUpSkin(imageOf(std::move(texture)));
}

void Button::setDownTexture(std::shared_ptr<Texture> texture) {
    setDownSkin(imageOf(std::move(texture)));
}

void Button::setDisabledTexture(std::shared_ptr<Texture> texture) {
    setDisabledSkin(imageOf(std::move(texture)));
}

void Button::setLabel(std::string label) {
    if (label_ == label) {
        return;
    }
    label_ = std::move(label);
    // An existing field gets the text immediately; otherwise draw creates the field once there is
    // text to show.
    if (labelField_) {
        labelField_->setText(label_);
    }
    invalidate(INVALIDATION_DATA);
}

void Button::setLabelBox(const Rectangle& box) {
    labelBox_ = box;
    invalidate(INVALIDATION_LAYOUT);
}

void Button::setFontName(const std::string& name) {
    labelField().setFontName(name);
}

void Button::setFontSize(double size) {
    labelField().setFontSize(size);
}

void Button::setFontColor(std::uint32_t color) {
    labelField().setColor(color);
}

TextField& Button::labelField() {
    // Created on first use, so a button without text or font settings carries no field. The 1 by 1
    // size is temporary, since draw gives the field its real box. It is untouchable so that it
    // takes no touches from the button.
    if (!labelField_) {
        labelField_ = std::make_shared<TextField>(1.0, 1.0, label_);
        labelField_->setHAlign(TextField::HAlign::Center);
        labelField_->setVAlign(TextField::VAlign::Center);
        labelField_->setTouchable(false);
        invalidate(INVALIDATION_LAYOUT);
    }
    return *labelField_;
}

double Button::scaleWhenDown() const {
    if (scaleWhenDown_) {
        return *scaleWhenDown_;
    }
    // Without a down skin the shrink is the only sign of a press; with one, the skin shows it. An
    // explicit scale overrides both.
    return downSkin_ ? 1.0 : 0.9;
}

void Button::setScaleWhenDown(double scale) {
    scaleWhenDown_ = scale;
    invalidate(INVALIDATION_STATE);
}

void Button::setAlphaWhenDisabled(double alpha) {
    alphaWhenDisabled_ = alpha;
    invalidate(INVALIDATION_STATE);
}

void Button::setIsEnabled(bool enabled) {
    Control::setIsEnabled(enabled);
    if (!enabled) {
        // Forgets the held touch, so enabling the button again before the finger lifts does not
        // complete the old press.
        touchId_ = -1;
    }
    refreshState();
}

void Button::cancelPress() {
    // With the id gone, dragging back over the button does not resume the press; a new touch has
    // to begin.
    touchId_ = -1;
    refreshState();
}

void Button::refreshState() {
    // Disabled wins over a held touch, and ids from 0 upwards count as held, which is why -1 means
    // none.
    setState(!isEnabled() ? State::Disabled : (touchId_ >= 0 ? State::Down : State::Up));
}

void Button::setState(State state) {
    if (state_ == state) {
        return;
    }
    state_ = state;
    invalidate(INVALIDATION_STATE);
    validate();  // the press look shows in the frame of the touch
}

void Button::onTouch(Event& event) {
    auto* te = TouchEvent::from(event);
    if (te == nullptr || !isEnabled()) {
        return;
    }
    const Touch* began = te->getTouch(this, TouchPhase::Began);
    // While one finger holds the button, a second one that begins on it is not taken over and
    // cannot complete the press.
    if (began != nullptr && (touchId_ < 0 || began->id() == touchId_)) {
        touchId_ = began->id();
        refreshState();
        return;
    }
    if (touchId_ < 0) {
        return;
    }
    const Touch* touch = te->getTouchById(this, touchId_);
    if (touch == nullptr) {
        return;
    }
    Point p = touch->getLocation(this);
    if (touch->phase() == TouchPhase::Moved) {
        double w = actualWidth();
        double h = actualHeight();
        // Distance outside the box on each axis, 0 when inside: with a width of 100, x = 130 gives
        // 30 and x = -12 gives 12. The axes are tested separately, so a diagonal drag may go up to
        // the limit on both.
        double dx = p.x < 0.0 ? -p.x : std::max(0.0, p.x - w);
        double dy = p.y < 0.0 ? -p.y : std::max(0.0, p.y - h);
        if (dx > maxDragDistance_ || dy > maxDragDistance_) {
            cancelPress();
        }
    } else if (touch->phase() == TouchPhase::Ended) {
        // The press is over before listeners run, so they find the button released. A finger
        // lifted outside the box but within the drag limit releases it without triggering.
        touchId_ = -1;
        bool inside = hitTest(p, true) != nullptr;
        refreshState();
        if (inside) {
            trigger();
        }
    }
}

DisplayObject* Button::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) {
        return nullptr;
    }
    // Answers for the whole rectangle and returns the button itself, never a child, so gaps or
    // transparent parts of the skin still take touches.
    return Rectangle(0.0, 0.0, actualWidth(), actualHeight()).contains(localPoint) ? this : nullptr;
}

Rectangle Button::getBounds(const DisplayObject* targetSpace) const {
    return transformBounds(Rectangle(0.0, 0.0, actualWidth(), actualHeight()), targetSpace);
}

void Button::trigger() {
    dispatchEventWith(Event::TRIGGERED, true);
}

std::shared_ptr<DisplayObject> Button::skinForState() const {
    switch (state_) {
        case State::Down:
            // Missing state skins fall back to the up skin, which may itself be null; the button
            // then shows only its label.
            return downSkin_ ? downSkin_ : upSkin_;
        case State::Disabled:
            return disabledSkin_ ? disabledSkin_ : upSkin_;
        case State::Up:
            break;
    }
    return upSkin_;
}

Rectangle Button::naturalBounds(const DisplayObject& skin) {
    // Measured in the skin's own space, so the scale that draw sets on it does not feed back into
    // the next measurement. Extents count from the origin: content from y = 3 with a height of 40
    // measures 43, which keeps offset skins aligned with the others.
    Rectangle r = skin.getBounds(&skin);
    return {0.0, 0.0, std::max(0.0, r.right()), std::max(0.0, r.bottom())};
}

double Button::measureWidth() const {
    // The up skin is measured in every state, so the size does not jump on a press. Without one,
    // the label box's far edge counts: x = 6 and width 100 give 106.
    if (upSkin_) {
        return naturalBounds(*upSkin_).width;
    }
    return labelBox_ ? labelBox_->right() : 0.0;
}

double Button::measureHeight() const {
    if (upSkin_) {
        return naturalBounds(*upSkin_).height;
    }
    return labelBox_ ? labelBox_->bottom() : 0.0;
}

void Button::draw() {
    std::shared_ptr<DisplayObject> skin = skinForState();
    if (skin != currentSkin_) {
        if (currentSkin_) {
            contents_->removeChild(currentSkin_.get());
        }
        currentSkin_ = skin;
        if (currentSkin_) {
            // Index 0 keeps a newly swapped skin beneath the label.
            contents_->addChildAt(currentSkin_, 0);
        }
    }
    double w = actualWidth();
    double h = actualHeight();
    if (currentSkin_) {
        Rectangle natural = naturalBounds(*currentSkin_);
        // An axis is stretched only if its size was set explicitly: natural width 80 with a set
        // width of 120 gives 1.5. An empty skin keeps 1, which avoids dividing by zero.
        currentSkin_->setScaleX(natural.width > 0.0 && explicitWidth() ? w / natural.width : 1.0);
        currentSkin_->setScaleY(natural.height > 0.0 && explicitHeight() ? h / natural.height : 1.0);
    }
    // A field that already exists is updated even for an empty label, otherwise the old text would
    // stay.
    if (!label_.empty() || labelField_) {
        TextField& field = labelField();
        field.setText(label_);
        Rectangle box = labelBox_ ? *labelBox_ : Rectangle(0.0, 0.0, w, h);
        field.setBoxSize(std::max(1.0, box.width), std::max(1.0, box.height));
        field.setPosition(box.x, box.y);
        if (labelField_->parent() != contents_.get()) {
            contents_->addChild(labelField_);
        }
    }
    double s = state_ == State::Down ? scaleWhenDown() : 1.0;
    contents_->setScale(s);
    // The shift keeps the shrunken contents centred: at width 150 and scale 0.9 it is 7.5 on each
    // side.
    contents_->setPosition(w * (1.0 - s) / 2.0, h * (1.0 - s) / 2.0);
    // A disabled skin already shows the state, so dimming applies only when the up skin stands in
    // for it.
    bool dim = state_ == State::Disabled && !disabledSkin_;
    contents_->setAlpha(dim ? alphaWhenDisabled_ : 1.0);
}

}  // namespace fw
