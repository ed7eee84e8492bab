#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/AItemRenderer.h"

namespace fw {
class DisplayObject;
class Image;
class TextField;
class Random;
}  // namespace fw

namespace zindo::orvid {

// One entry of the checkpoint map: a small fortress holding a captive. Locked (never reached), closed
// (reached once but the stored value is 0: the captive cries) or opened (the captive hops, a tap picks the
// entry). The burst marks the start chosen last. A touch that begins on an opened item and ends on it makes
// the item dispatch the bubbling "triggered" with the entry's number; a drag of the list cancels it.
class CheckPointItemRenderer : public AItemRenderer {
public:
    static inline double typicalSize = 150;
    static constexpr const char* TRIGGERED = "triggered";

    // The record a list gives the renderer.
    struct Entry {
        int number = 0;
        std::string name;
        std::int32_t time = -1;
        bool lastActive = false;
    };

    enum class State { Locked, Closed, Opened };
    // The look of a stored checkpoint value: -1 locked, 0 closed, anything else opened.
    static State stateFor(std::int32_t storedValue);

    // `random` draws the start of the item's clock (nullptr: it starts at 0).
    explicit CheckPointItemRenderer(fw::Random* random = nullptr);
    ~CheckPointItemRenderer() override;

    State state() const { return state_; }
    int number() const { return number_; }
    bool takesTouch() const { return hasData_ && state_ == State::Opened; }
    int touchId() const { return touchId_; }
    double clock() const { return clock_; }
    fw::DisplayObject* burst() const;
    fw::DisplayObject* tower() const;
    fw::DisplayObject* bar() const;
    fw::DisplayObject* lock() const;
    fw::DisplayObject* captive() const;
    fw::TextField* label() const;

    // The whole square takes touches.
    fw::DisplayObject* hitTest(const fw::Point& localPoint, bool forTouch = false) override;
    void dispose() override;

protected:
    void initialize() override;
    void draw() override;
    void commitData() override;
    void layoutChildren() override {}

private:
    enum class Motion { None, Cry, Hop };
    void onTouch(fw::Event& event);
    void onFrame(double seconds);
    void applyMotion();

    std::shared_ptr<fw::Image> burst_;
    std::shared_ptr<fw::Image> back_;
    std::shared_ptr<fw::Image> background_;
    std::shared_ptr<fw::Image> front_;
    std::shared_ptr<fw::Image> captive_;
    std::shared_ptr<fw::Image> bar_;
    std::shared_ptr<fw::Image> tower_;
    std::shared_ptr<fw::Image> lock_;
    std::shared_ptr<fw::TextField> label_;
    State state_ = State::Locked;
    Motion motion_ = Motion::None;
    bool hasData_ = false;
    int number_ = 0;
    int touchId_ = -1;
    double clock_ = 0;
};

}  // namespace zindo::orvid
