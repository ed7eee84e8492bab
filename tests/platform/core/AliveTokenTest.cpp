/*
 * Pins how a watch taken from a token guards a callback that may run after its owner: the closure
 * carries a raw owner pointer beside the watch and tests the watch first. Revoking the token and
 * destroying its owner both end the watch, while a copied token starts a life of its own.
 */
#include "platform/core/AliveToken.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// An owner whose late callback may come after it is gone.
struct Owner {
    fw::AliveToken alive;
    int heard = 0;
    std::function<void()> lateCallback() {
        // `this` is captured raw and may dangle by the time the closure runs, so the watch travels
        // inside the closure and must be tested before any member is touched.
        return [this, watch = alive.watch()] {
            if (watch) {
                ++heard;
            }
        };
    }
};

TEST(AliveTokenTest, ALateCallbackReachesItsOwnerOnlyWhileItIsThere) {
    struct Case {
        const char* what;
        std::function<void(std::optional<Owner>&)> end;
        bool heard;
    };
    const Case cases[] = {
        {"the owner lives", [](std::optional<Owner>&) {}, true},
        {"the owner revoked its token", [](std::optional<Owner>& o) { o->alive.revoke(); }, false},
        {"the owner is gone", [](std::optional<Owner>& o) { o.reset(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Owner> owner(std::in_place);
        auto callback = owner->lateCallback();
        int* heard = &owner->heard;
        const int before = *heard;
        c.end(owner);
        callback();  // after a reset it must not touch the freed owner (ASan would tell)
        if (owner) {
            EXPECT_EQ(*heard - before, c.heard ? 1 : 0);
        } else {
            EXPECT_FALSE(c.heard);
        }
    }
}

TEST(AliveTokenTest, ACopiedOwnerHasALifeOfItsOwn) {
    fw::AliveToken first;
    // Copying shares no state: revoking `first` ends watchFirst and leaves watchSecond alive.
    fw::AliveToken second = first;
    const auto watchFirst = first.watch();
    const auto watchSecond = second.watch();
    first.revoke();
    EXPECT_FALSE(watchFirst.alive());
    EXPECT_TRUE(watchSecond.alive());
    EXPECT_TRUE(first.revoked());
    EXPECT_FALSE(fw::AliveToken::Watch().alive()) << "a watch of nothing sees nothing alive";
}

}  // namespace
