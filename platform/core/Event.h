#pragma once

#include <any>
#include <string>

namespace fw {

class EventDispatcher;

// An event: a type string, one data value and bubbling through the display parents of its target.
// Subclasses (TouchEvent) add their own fields.
class Event {
public:
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* SELECT = "select";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* RESIZE = "resize";

    explicit Event(std::string type, bool bubbles = false, std::any data = {});
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    const std::any& data() const { return data_; }
    void setData(std::any data) { data_ = std::move(data); }

    // The data as T; throws std::bad_any_cast when it holds something else.
    template <typename T>
    T dataAs() const {
        return std::any_cast<T>(data_);
    }
    // The data as T, or `fallback` when empty or of another type.
    template <typename T>
    T dataOr(T fallback) const {
        if (const T* p = std::any_cast<T>(&data_)) {
            return *p;
        }
        return fallback;
    }

    // The object the event was dispatched on, and the one whose listeners are being called.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // Stops the event from reaching further objects along the bubble chain (the current object's
    // remaining listeners still run).
    void stopPropagation() { stopsPropagation_ = true; }
    // Also skips the current object's remaining listeners.
    void stopImmediatePropagation() {
        stopsPropagation_ = true;
        stopsImmediatePropagation_ = true;
    }
    bool stopsPropagation() const { return stopsPropagation_; }
    bool stopsImmediatePropagation() const { return stopsImmediatePropagation_; }

private:
    friend class EventDispatcher;

    std::string type_;
    bool bubbles_;
    std::any data_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopsPropagation_ = false;
    bool stopsImmediatePropagation_ = false;
};

}  // namespace fw
