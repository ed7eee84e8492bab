#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orvid/ui/RankingRowRenderer.h"

namespace zindo::orvid {

// A row of the friends ranking popup (RankingRowRenderer), as large as its background: the distance with its
// digits grouped ("1 234 M"); a row without a person shows no picture.
class LeaderboardItemRenderer : public RankingRowRenderer {
public:
    // The picture: 32 x 32, but never taller than the row (2 points apart from its neighbours).
    static constexpr double PICTURE_SIZE = 32;

    LeaderboardItemRenderer();
    ~LeaderboardItemRenderer() override;

    // The row backgrounds of every row, by texture name: the player's, a friend's, anybody else's.
    static void setBackgroundTexture(const std::string& myTexture, const std::string& friendTexture,
                                     const std::string& randomTexture);

protected:
    void initialize() override;
    void commitData() override;
    void layoutChildren() override;
};

}  // namespace zindo::orvid
