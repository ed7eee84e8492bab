#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/display/Sprite.h"

namespace fw {

// The base of the UI components: a sprite with an explicit size, an enabled flag and invalidation.
//
// A control collects what changed as named flags (invalidate("data"), invalidate("size"), ...) and
// redraws once per frame: validate() runs initialize() the first time, then draw() when a flag is set,
// and clears the flags. Validation happens when the control is added to the stage, at the start of each
// frame while it is invalid, and whenever validate() is called (to read a size or a layout at once).
// A flag set while draw() runs is kept for the next validation.
//
// Size: setSize/setWidth/setHeight give the control its own size (they hide DisplayObject's scaling
// setters: call them on the control's own type). Without one, a control measures its children.
class Control : public Sprite {
public:
    static constexpr const char* INVALIDATION_ALL = "all";
    static constexpr const char* INVALIDATION_DATA = "data";
    static constexpr const char* INVALIDATION_SELECTED = "selected";
    static constexpr const char* INVALIDATION_SIZE = "size";
    static constexpr const char* INVALIDATION_STATE = "state";
    static constexpr const char* INVALIDATION_LAYOUT = "layout";
    static constexpr const char* INVALIDATION_SCROLL = "scroll";
    static constexpr const char* INVALIDATION_STYLES = "styles";
    // Dispatched (bubbling, data: the touch id) on the object a touch belongs to when a container takes
    // the touch over (a list starting to scroll): a press in progress ends without effect.
    static constexpr const char* TOUCH_CANCEL = "touchCancel";

    Control();
    ~Control() override;

    void invalidate(const std::string& flag = INVALIDATION_ALL);
    // Whether `flag` (or, for an empty flag, anything) waits for the next draw. ALL covers every flag.
    bool isInvalid(const std::string& flag = {}) const;
    void validate();
    bool isInitialized() const { return initialized_; }

    bool isEnabled() const { return enabled_; }
    virtual void setIsEnabled(bool enabled);

    void setSize(double width, double height);
    void setWidth(double width);
    void setHeight(double height);
    // The explicit size, when one was set.
    std::optional<double> explicitWidth() const { return explicitWidth_; }
    std::optional<double> explicitHeight() const { return explicitHeight_; }
    // The unscaled size the control takes: the explicit size, else what it measures.
    double actualWidth() const;
    double actualHeight() const;

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    bool getTweenProperty(std::string_view name, double& value) const override;
    bool setTweenProperty(std::string_view name, double value) override;

protected:
    // Makes the control's children; called once, at the first validation.
    virtual void initialize() {}
    // Applies what changed (see isInvalid).
    virtual void draw() {}
    // The size without an explicit one (default: the children's bounds from the origin).
    virtual double measureWidth() const;
    virtual double measureHeight() const;

private:
    std::set<std::string> flags_;
    std::set<std::string> drawing_;
    std::optional<double> explicitWidth_;
    std::optional<double> explicitHeight_;
    bool initialized_ = false;
    bool enabled_ = true;
    bool validating_ = false;
};

}  // namespace fw
