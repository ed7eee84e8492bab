#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/ListenerKey.h"

namespace fw {

// Holds listeners by event type and dispatches events to them.
//
// Identity: a listener is registered under a ListenerKey; adding a second listener with an equal key
// for the same type is a no-op. Dispatch walks a snapshot: a listener removed during a dispatch is not
// called afterwards, one added during a dispatch only hears the next event.
// Bubbling: a bubbling event travels from its target up the chain returned by bubbleParent().
// Exceptions thrown by listeners propagate to the caller of dispatchEvent.
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    void addEventListener(const std::string& type, const ListenerKey& key, Listener listener);
    // Registers an anonymous listener; keep the returned key to remove it.
    ListenerKey addEventListener(const std::string& type, Listener listener);
    void removeEventListener(const std::string& type, const ListenerKey& key);
    // Removes every listener of `type`, or every listener at all when `type` is empty.
    void removeEventListeners(const std::string& type = {});
    // Removes every listener registered with this owner, whatever its tag and type.
    void removeEventListenersOf(const void* owner);
    bool hasEventListener(const std::string& type) const;
    bool hasEventListener(const std::string& type, const ListenerKey& key) const;

    void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

protected:
    // The next object along the bubble chain (display objects return their parent).
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // A strong reference that keeps this object alive while an event is dispatched on it, if it is
    // owned by a shared_ptr (display objects are).
    virtual std::shared_ptr<void> keepAlive() { return nullptr; }

private:
    struct Entry {
        ListenerKey key;
        Listener fn;
        bool removed = false;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    // Calls this object's listeners for the event; returns false when propagation was stopped.
    void invokeListeners(Event& event);

    std::unordered_map<std::string, EntryList> listeners_;
};

}  // namespace fw
