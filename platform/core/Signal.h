#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/ListenerKey.h"

namespace fw {

// A typed signal. Listeners have the same identity rules as event listeners (adding an equal key
// twice is a no-op) and dispatch walks a snapshot (removed meanwhile: not called; added meanwhile:
// only the next dispatch). A listener added with addOnce is removed before it is called.
// Exceptions thrown by listeners propagate to the caller of dispatch.
template <typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        for (auto& e : entries_) {
            e->removed = true;
        }
    }

    void add(const ListenerKey& key, Slot fn) { insert(key, std::move(fn), false); }
    ListenerKey add(Slot fn) {
        ListenerKey key = ListenerKey::unique();
        insert(key, std::move(fn), false);
        return key;
    }
    void addOnce(const ListenerKey& key, Slot fn) { insert(key, std::move(fn), true); }
    ListenerKey addOnce(Slot fn) {
        ListenerKey key = ListenerKey::unique();
        insert(key, std::move(fn), true);
        return key;
    }

    void remove(const ListenerKey& key) {
        for (auto i = entries_.begin(); i != entries_.end(); ++i) {
            if ((*i)->key == key) {
                (*i)->removed = true;
                entries_.erase(i);
                return;
            }
        }
    }
    // Removes every listener registered with this owner.
    void removeAllOf(const void* owner) {
        std::erase_if(entries_, [owner](const std::shared_ptr<Entry>& e) {
            if (e->key.owner == owner) {
                e->removed = true;
                return true;
            }
            return false;
        });
    }
    void removeAll() {
        for (auto& e : entries_) {
            e->removed = true;
        }
        entries_.clear();
    }

    bool has(const ListenerKey& key) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&key](const std::shared_ptr<Entry>& e) { return e->key == key; });
    }
    std::size_t numListeners() const { return entries_.size(); }

    void dispatch(Args... args) {
        auto snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->removed) {
                continue;
            }
            Slot fn = entry->fn;
            if (entry->once) {
                remove(entry->key);
            }
            fn(args...);
        }
    }

private:
    struct Entry {
        ListenerKey key;
        Slot fn;
        bool once = false;
        bool removed = false;
    };

    void insert(const ListenerKey& key, Slot fn, bool once) {
        if (!fn || has(key)) {
            return;
        }
        entries_.push_back(std::make_shared<Entry>(Entry{key, std::move(fn), once, false}));
    }

    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace fw
