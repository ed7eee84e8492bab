/*
 * Builds, fills and places one row of the mini ranking from the parts it inherits. The background
 * names are one file-wide value shared by the rows, so a change through setBackgroundTexture shows
 * in a row at its next commitData.
 */
#include "orvid/ui/LeaderboardMiniItemRenderer.h"

#include "orvid/ui/RankingRow.h"
#include "platform/display/Image.h"

namespace zindo::orvid {

namespace {

RankingRowRenderer::Backgrounds miniBackgrounds;

}  // namespace

LeaderboardMiniItemRenderer::LeaderboardMiniItemRenderer() = default;

LeaderboardMiniItemRenderer::~LeaderboardMiniItemRenderer() = default;

void LeaderboardMiniItemRenderer::setBackgroundTexture(const std::string& myTexture,
                                                       const std::string& friendTexture,
                                                       const std::string& randomTexture) {
    miniBackgrounds = {myTexture, friendTexture, randomTexture};
}

void LeaderboardMiniItemRenderer::initialize() {
    addParts(miniBackgrounds.others, 45, 26, 77, 24, 35, 28, 16);
    setSize(WIDTH, HEIGHT);
}

void LeaderboardMiniItemRenderer::commitData() {
    const auto item = data().as<RankingRow>();
    // Without an item the row falls back to an empty Row, so the texts and background are still
    // reset.
    const RankingWindow::Row row = item ? item->row : RankingWindow::Row{};
    showRow(row, miniBackgrounds);
    distance_->setText(row.score ? std::to_string(*row.score) + " M" : "");
    if (row.playerType == PLAYER_PLAYER) {
        rank_->setFontSize(20);
        name_->setFontSize(20);
        distance_->setFontSize(18);
    } else if (row.playerType != PLAYER_FRIEND) {
        // A row with no playerType lands here too, because an empty optional differs from
        // PLAYER_FRIEND.
        rank_->setFontSize(16);
        name_->setFontSize(16);
        distance_->setFontSize(14);
    }
    showPicture(item.get(), true);
}

void LeaderboardMiniItemRenderer::layoutChildren() {
    rank_->setX(0);
    rank_->setY(0);
    picture_->setWidth(PICTURE_SIZE);
    picture_->setHeight(PICTURE_SIZE);
    picture_->setX(45);
    // (26 - 28) / 2 = -1: the picture stands out one point above and below the row.
    picture_->setY((HEIGHT - PICTURE_SIZE) / 2);
    name_->setX(45 + PICTURE_SIZE + 6);
    name_->setY(1);
    // The name starts at 45 + 28 + 6 = 79 and the distance at 79 + 77 = 156, so this box is 234 -
    // 12 - 156 = 66 wide.
    distance_->setBoxSize(WIDTH - 12 - (name_->x() + 77), 28);
    distance_->setX(name_->x() + 77);
    distance_->setY(-1);
}

}  // namespace zindo::orvid
