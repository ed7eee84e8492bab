#pragma once

#include <cstdint>
#include <string>

namespace fw {

// What the stand-in shows in place of an ad: a short full-screen in-game panel that closes by itself.
struct AdPlaceholder {
    enum class Kind { Interstitial, RewardedVideo };
    Kind kind = Kind::Interstitial;
    std::string tag;
    std::int64_t durationMs = 0;
};

}  // namespace fw
