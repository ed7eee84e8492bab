#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace fw {

// Identity of a listener: the owning object plus an optional tag naming which of its handlers it is
// (e.g. ListenerKey(this, "onTouch")). Adding a listener with a key that is already registered for the
// same event type is a no-op; removal is by key. Tokens handed out for anonymous listeners carry a
// unique serial instead of an owner.
struct ListenerKey {
    const void* owner = nullptr;
    std::string tag;
    std::uint64_t serial = 0;

    ListenerKey() = default;
    ListenerKey(const void* o, std::string t = {})
        : owner(o), tag(std::move(t)) {}  // NOLINT: implicit on purpose

    // A fresh key that equals no other key.
    static ListenerKey unique();

    bool isEmpty() const { return owner == nullptr && serial == 0 && tag.empty(); }
    bool operator==(const ListenerKey& o) const = default;
};

}  // namespace fw
