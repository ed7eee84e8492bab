#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orvid/ui/RankingRowRenderer.h"

namespace zindo::orvid {

// A row of the mini ranking (RankingRowRenderer), 234 x 26: the texts' sizes by row kind (the player's row
// larger, anybody else's smaller) and the distance + " M"; a row without a person keeps the picture's place
// with "profile_picture".
class LeaderboardMiniItemRenderer : public RankingRowRenderer {
public:
    static constexpr double WIDTH = 234;
    static constexpr double HEIGHT = 26;
    static constexpr double PICTURE_SIZE = 28;

    LeaderboardMiniItemRenderer();
    ~LeaderboardMiniItemRenderer() override;

    static void setBackgroundTexture(const std::string& myTexture, const std::string& friendTexture,
                                     const std::string& randomTexture);

protected:
    void initialize() override;
    void commitData() override;
    void layoutChildren() override;
};

}  // namespace zindo::orvid
