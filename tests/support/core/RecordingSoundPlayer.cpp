/*
 * Logs sounds in play order with ids counting up from 1, so a test can match a stop to its play.
 */
#include "support/core/RecordingSoundPlayer.h"

namespace zindo::test {

std::int32_t RecordingSoundPlayer::playSound(const std::string& tag, double volume) {
    plays.push_back({tag, volume, _nextId});
    return _nextId++;
}

int RecordingSoundPlayer::count(const std::string& tag) const {
    int n = 0;
    for (const auto& play : plays) {
        n += play.tag == tag ? 1 : 0;
    }
    return n;
}

// The pointer refers into `plays`, so another playSound may invalidate it.
const RecordingSoundPlayer::Play* RecordingSoundPlayer::last(const std::string& tag) const {
    for (auto it = plays.rbegin(); it != plays.rend(); ++it) {
        if (it->tag == tag) {
            return &*it;
        }
    }
    return nullptr;
}

}  // namespace zindo::test
