#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orvid/ui/IRankingSource.h"
#include "platform/display/Sprite.h"

namespace fw {
class Image;
class TextField;
}  // namespace fw

namespace zindo::orvid {

// The map's ranking button for a player whose state is linked to a social account: the player's rank among
// the friends, the player tag and the best distance (or, without the publish permission, only a line asking
// for it). A touch ending on it dispatches DISPLAY_LEADERBOARD. The values are computed once, when it is
// made.
class RankingButton : public fw::Sprite {
public:
    static inline const std::string DISPLAY_LEADERBOARD = "displayLeaderboard";

    // `source`: the social side (nullptr: the application's).
    explicit RankingButton(std::shared_ptr<IRankingSource> source = nullptr);
    ~RankingButton() override;

    // Nothing to stop: it starts no timer and listens to nothing outside itself.
    void destroy() {}

    // The player's place in the friends list (0 when the list holds no entry for the player).
    std::int32_t rank() const { return rank_; }
    fw::TextField* titleField() const { return title_.get(); }
    fw::TextField* rankField() const { return rankText_.get(); }
    fw::TextField* tagField() const { return tag_.get(); }
    fw::TextField* bestField() const { return best_.get(); }
    fw::TextField* permissionField() const { return permission_.get(); }

private:
    std::int32_t rank_ = 0;
    std::shared_ptr<fw::Image> background_;
    std::shared_ptr<fw::TextField> title_;
    std::shared_ptr<fw::TextField> rankText_;
    std::shared_ptr<fw::TextField> tag_;
    std::shared_ptr<fw::TextField> best_;
    std::shared_ptr<fw::TextField> permission_;
};

}  // namespace zindo::orvid
