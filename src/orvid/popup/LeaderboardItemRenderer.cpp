#include "orvid/popup/LeaderboardItemRenderer.h"

#include <algorithm>

#include "Constants.h"
#include "orvid/ui/RankingRow.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "utils/FM.h"
#include "utils/NumberFormatter.h"

namespace zindo::orvid {

namespace {

struct Backgrounds {
    std::string mine = "bg_ranking_me";
    std::string friends = "bg_ranking_player";
    std::string others = "bg_ranking_player";
};

Backgrounds& backgrounds() {
    static Backgrounds b;
    return b;
}

constexpr std::uint32_t kTextColor = 0x3B2A4A;
constexpr double kTextHeight = 30;

std::shared_ptr<fw::TextField> rowText(double width, fw::TextField::HAlign align, const std::string& name) {
    auto field = std::make_shared<fw::TextField>(
        width, kTextHeight, "", FM::instance().getFont(Constants::FONT_REGULAR), 20, kTextColor);
    field->setName(name);
    field->setHAlign(align);
    field->setVAlign(fw::TextField::VAlign::Center);
    field->setWordWrap(false);  // one line, shrunk to fit
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

}  // namespace

LeaderboardItemRenderer::LeaderboardItemRenderer() = default;

LeaderboardItemRenderer::~LeaderboardItemRenderer() {
    stopWaiting();
}

void LeaderboardItemRenderer::setBackgroundTexture(const std::string& myTexture,
                                                   const std::string& friendTexture,
                                                   const std::string& randomTexture) {
    backgrounds() = {myTexture, friendTexture, randomTexture};
}

void LeaderboardItemRenderer::initialize() {
    background_ = ShopArt::image(backgrounds().others);
    background_->setName("rowBackground");
    background_->setTouchable(false);
    addChild(background_);

    picture_ = ShopArt::image("profile_picture");
    picture_->setTouchable(false);
    picture_->setVisible(false);
    addChild(picture_);

    rank_ = rowText(55, fw::TextField::HAlign::Center, "rank");
    addChild(rank_);
    name_ = rowText(130, fw::TextField::HAlign::Left, "name");
    addChild(name_);
    distance_ = rowText(100, fw::TextField::HAlign::Right, "distance");
    addChild(distance_);
    setSize(background_->width(), background_->height());
}

void LeaderboardItemRenderer::stopWaiting() {
    if (auto record = waitingFor_.lock()) {
        record->removeEventListenersOf(this);
    }
    waitingFor_.reset();
}

void LeaderboardItemRenderer::commitData() {
    stopWaiting();
    const auto item = data().as<RankingRow>();
    const RankingWindow::Row row = item ? item->row : RankingWindow::Row{};

    rank_->setText("#" + std::to_string(row.rank));
    name_->setText(row.name);
    distance_->setText(row.score ? NumberFormatter::addGroupingSeparator(*row.score) + " M" : "");

    const auto& b = backgrounds();
    const std::string& texture = row.playerType == PLAYER_FRIEND   ? b.friends
                                 : row.playerType == PLAYER_PLAYER ? b.mine
                                                                   : b.others;
    background_->setTexture(ShopArt::texture(texture));
    background_->setName(texture);

    if (item && item->person && item->person->record) {
        picture_->setVisible(true);
        auto texture3 = item->person->picture ? item->person->picture() : nullptr;
        if (texture3) {
            picture_->setTexture(texture3);
            picture_->setName("friendPicture");
        } else {
            picture_->setTexture(ShopArt::texture("profile_picture"));
            picture_->setName("profile_picture");
            auto record = item->person->record;
            waitingFor_ = record;
            auto picture = item->person->picture;
            record->addEventListener(fw::Event::COMPLETE, fw::ListenerKey(this, "picture"),
                                     [this, picture](fw::Event&) {
                                         stopWaiting();
                                         if (auto arrived = picture ? picture() : nullptr) {
                                             picture_->setTexture(arrived);
                                             picture_->setName("friendPicture");
                                             layoutChildren();
                                         }
                                     });
        }
    } else {
        picture_->setVisible(false);
    }
}

void LeaderboardItemRenderer::layoutChildren() {
    const double w = background_->width();
    const double h = background_->height();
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

void LeaderboardItemRenderer::dispose() {
    stopWaiting();
    AItemRenderer::dispose();
}

}  // namespace zindo::orvid
