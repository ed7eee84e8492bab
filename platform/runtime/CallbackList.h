#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/UncaughtErrors.h"

namespace fw {

// A list of listeners identified by a token. emit() walks a snapshot: a listener removed during an emission
// is not called afterwards, one added during an emission hears only the next one. Each listener runs inside
// the uncaught-error guard, so one failing listener does not stop the others.
template <typename... Args>
class CallbackList {
public:
    using Token = std::uint64_t;
    using Fn = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    // A list destroyed during its own emission calls none of the remaining listeners.
    ~CallbackList() { clear(); }

    Token add(Fn fn) {
        auto entry = std::make_shared<Entry>();
        entry->token = ++lastToken_;
        entry->fn = std::move(fn);
        entries_.push_back(entry);
        return entry->token;
    }

    bool remove(Token token) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [token](const std::shared_ptr<Entry>& e) { return e->token == token; });
        if (it == entries_.end()) {
            return false;
        }
        (*it)->removed = true;
        entries_.erase(it);
        return true;
    }

    void clear() {
        for (auto& e : entries_) {
            e->removed = true;
        }
        entries_.clear();
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    void emit(Args... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (!e->removed) {
                UncaughtErrors::guard([&] { e->fn(args...); });
            }
        }
    }

private:
    struct Entry {
        Token token = 0;
        Fn fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Token lastToken_ = 0;
};

}  // namespace fw
