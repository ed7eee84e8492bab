/*
 * Fills and lays out one row of the friends ranking with the parts it inherits from
 * RankingRowRenderer. initialize() creates the parts and takes the row's size from the background,
 * commitData() turns the list's item into texts and a picture, and layoutChildren() places them.
 * The background names are shared by all rows, so they must be set before the first row is
 * initialised.
 */
#include "orvid/popup/LeaderboardItemRenderer.h"

#include <algorithm>

#include "orvid/ui/RankingRow.h"
#include "platform/display/Image.h"
#include "utils/NumberFormatter.h"

namespace zindo::orvid {

namespace {

RankingRowRenderer::Backgrounds popupBackgrounds;

constexpr double kTextHeight = 30;

}  // namespace

LeaderboardItemRenderer::LeaderboardItemRenderer() = default;

LeaderboardItemRenderer::~LeaderboardItemRenderer() = default;

void LeaderboardItemRenderer::setBackgroundTexture(const std::string& myTexture,
                                                   const std::string& friendTexture,
                                                   const std::string& randomTexture) {
    popupBackgrounds = {myTexture, friendTexture, randomTexture};
}

void LeaderboardItemRenderer::initialize() {
    addParts(popupBackgrounds.others, 55, kTextHeight, 130, kTextHeight, 100, kTextHeight, 20);
    background_->setName("rowBackground");
    picture_->setVisible(false);
    setSize(background_->width(), background_->height());
}

void LeaderboardItemRenderer::commitData() {
    const auto item = data().as<RankingRow>();
    // An item that is no RankingRow gives a default row, and a row without a score gets an empty
    // distance text instead of "0 M".
    const RankingWindow::Row row = item ? item->row : RankingWindow::Row{};
    showRow(row, popupBackgrounds);
    distance_->setText(row.score ? NumberFormatter::addGroupingSeparator(*row.score) + " M" : "");
    showPicture(item.get(), false);
}

void LeaderboardItemRenderer::layoutChildren() {
    const double w = background_->width();
    const double h = background_->height();
    // A row 30 high gives a picture of 28, a row 40 high the full 32. In the first case the name
    // starts at 44 + 28 + 6 = 78 and the distance at 154.
    const double side = std::min(PICTURE_SIZE, h - 2);
    rank_->setBoxSize(44, kTextHeight);
    rank_->setX(0);
    rank_->setY((h - kTextHeight) / 2);
    picture_->setWidth(side);
    picture_->setHeight(side);
    picture_->setX(44);
    picture_->setY((h - side) / 2);
    // The name from after the picture, the distance right-aligned up to 25 points before the right edge.
    name_->setBoxSize(72, kTextHeight);
    name_->setX(44 + side + 6);
    name_->setY((h - kTextHeight) / 2);
    const double distanceX = name_->x() + 76;
    distance_->setBoxSize(w - 25 - distanceX, kTextHeight);
    distance_->setX(distanceX);
    distance_->setY((h - kTextHeight) / 2);
}

}  // namespace zindo::orvid
