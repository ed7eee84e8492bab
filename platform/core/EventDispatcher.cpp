/*
 * Stores listeners by type and runs them for an event on its target and, if it bubbles, on the
 * parents. Entries are shared between the stored lists and the snapshots that running dispatches
 * walk, so removal both erases an entry and sets its removed flag, which is how a dispatch already
 * under way learns of it. dispatchEventWith looks for a listener before building an event,
 * dispatchEvent settles the chain, and invokeListeners serves one object.
 */
#include "platform/core/EventDispatcher.h"

#include <algorithm>

namespace fw {

EventDispatcher::~EventDispatcher() {
    // Entries may still be referenced by a dispatch snapshot further up the stack.
    for (auto& [type, list] : listeners_) {
        for (auto& e : list) {
            e->removed = true;
        }
    }
}

void EventDispatcher::addEventListener(const std::string& type, const ListenerKey& key, Listener listener) {
    if (!listener) {
        return;
    }
    // May create the list, but a new list has no duplicate and so receives the entry below. No
    // empty list is left behind.
    auto& list = listeners_[type];
    for (const auto& e : list) {
        if (e->key == key) {
            return;
        }
    }
    list.push_back(std::make_shared<Entry>(Entry{key, std::move(listener), false}));
}

ListenerKey EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    ListenerKey key = ListenerKey::unique();
    addEventListener(type, key, std::move(listener));
    return key;
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerKey& key) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) {
        return;
    }
    auto& list = it->second;
    for (auto i = list.begin(); i != list.end(); ++i) {
        if ((*i)->key == key) {
            (*i)->removed = true;
            list.erase(i);
            break;
        }
    }
    // Dropping the emptied list keeps the map from collecting types nobody listens to.
    if (list.empty()) {
        listeners_.erase(it);
    }
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    // Flags the entries before their list is discarded, so a dispatch holding a snapshot skips
    // them.
    auto drop = [](EntryList& list) {
        for (auto& e : list) {
            e->removed = true;
        }
    };
    if (type.empty()) {
        for (auto& [t, list] : listeners_) {
            drop(list);
        }
        listeners_.clear();
        return;
    }
    auto it = listeners_.find(type);
    if (it != listeners_.end()) {
        drop(it->second);
        listeners_.erase(it);
    }
}

void EventDispatcher::removeEventListenersOf(const void* owner) {
    // Without this test, a null owner would match every key that has no owner.
    if (owner == nullptr) {
        return;
    }
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        auto& list = it->second;
        std::erase_if(list, [owner](const std::shared_ptr<Entry>& e) {
            if (e->key.owner == owner) {
                e->removed = true;
                return true;
            }
            return false;
        });
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = list.empty() ? listeners_.erase(it) : std::next(it);
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::hasEventListener(const std::string& type, const ListenerKey& key) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) {
        return false;
    }
    return std::any_of(it->second.begin(), it->second.end(),
                       [&key](const std::shared_ptr<Entry>& e) { return e->key == key; });
}

void EventDispatcher::invokeListeners(Event& event) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end() || it->second.empty()) {
        return;
    }
    // Snapshot: entries added meanwhile are not in it, entries removed meanwhile are flagged.
    EntryList snapshot = it->second;
    event.currentTarget_ = this;
    for (const auto& entry : snapshot) {
        // If listener A removes listener B while running, B is still in the snapshot but its flag
        // is now set, so it is not called.
        if (entry->removed) {
            continue;
        }
        // Copy the function: the listener may remove itself, which must not destroy the running closure.
        Listener fn = entry->fn;
        fn(event);
        if (event.stopsImmediatePropagation()) {
            break;
        }
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    // Clearing both flags lets the same event object be dispatched again after an earlier dispatch
    // was stopped.
    event.stopsPropagation_ = false;
    event.stopsImmediatePropagation_ = false;
    if (!event.bubbles()) {
        // A listener may drop the last outside reference to this object; the hold delays its
        // destruction until the listeners have run.
        std::shared_ptr<void> hold = keepAlive();
        invokeListeners(event);
        return;
    }
    // The chain is fixed before any listener runs, and every member is kept alive for the dispatch.
    std::vector<EventDispatcher*> chain;
    // Released together when the function returns, so a parent stays valid even if a listener
    // further down detaches or drops it.
    std::vector<std::shared_ptr<void>> holds;
    for (EventDispatcher* d = this; d != nullptr; d = d->bubbleParent()) {
        chain.push_back(d);
        holds.push_back(d->keepAlive());
    }
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // An object that is not owned by a shared_ptr cannot be guarded; the others are held above.
        chain[i]->invokeListeners(event);
        if (event.stopsPropagation()) {
            break;
        }
    }
}

// Checks this object first and, for a bubbling event, its parents up to the first one with a
// listener. If there is none, no event is built and the data is discarded.
void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    bool anyone = hasEventListener(type);
    if (bubbles) {
        for (EventDispatcher* d = bubbleParent(); d != nullptr && !anyone; d = d->bubbleParent()) {
            anyone = d->hasEventListener(type);
        }
    }
    if (!anyone) {
        return;
    }
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

}  // namespace fw
