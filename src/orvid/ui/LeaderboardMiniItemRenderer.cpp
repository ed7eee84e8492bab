#include "orvid/ui/LeaderboardMiniItemRenderer.h"

#include "Constants.h"
#include "orvid/ui/RankingRow.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "utils/FM.h"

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

std::shared_ptr<fw::TextField> rowText(double width, double height, fw::TextField::HAlign align,
                                       const std::string& name) {
    auto field = std::make_shared<fw::TextField>(
        width, height, "", FM::instance().getFont(Constants::FONT_REGULAR), 16, kTextColor);
    field->setName(name);
    field->setHAlign(align);
    field->setVAlign(fw::TextField::VAlign::Center);
    field->setWordWrap(false);  // one line, shrunk to fit
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

}  // namespace

LeaderboardMiniItemRenderer::LeaderboardMiniItemRenderer() = default;

LeaderboardMiniItemRenderer::~LeaderboardMiniItemRenderer() {
    stopWaiting();
}

void LeaderboardMiniItemRenderer::setBackgroundTexture(const std::string& myTexture,
                                                       const std::string& friendTexture,
                                                       const std::string& randomTexture) {
    backgrounds() = {myTexture, friendTexture, randomTexture};
}

void LeaderboardMiniItemRenderer::initialize() {
    background_ = ShopArt::image(backgrounds().others);
    background_->setTouchable(false);
    addChild(background_);
    picture_ = ShopArt::image("profile_picture");
    picture_->setTouchable(false);
    addChild(picture_);
    rank_ = rowText(45, 26, fw::TextField::HAlign::Center, "rank");
    addChild(rank_);
    name_ = rowText(77, 24, fw::TextField::HAlign::Left, "name");
    addChild(name_);
    distance_ = rowText(35, 28, fw::TextField::HAlign::Right, "distance");
    addChild(distance_);
    setSize(WIDTH, HEIGHT);
}

void LeaderboardMiniItemRenderer::stopWaiting() {
    if (auto record = waitingFor_.lock()) {
        record->removeEventListenersOf(this);
    }
    waitingFor_.reset();
}

void LeaderboardMiniItemRenderer::commitData() {
    stopWaiting();
    const auto item = data().as<RankingRow>();
    const RankingWindow::Row row = item ? item->row : RankingWindow::Row{};

    rank_->setText("#" + std::to_string(row.rank));
    name_->setText(row.name);
    distance_->setText(row.score ? std::to_string(*row.score) + " M" : "");

    const auto& b = backgrounds();
    std::string texture = b.others;
    if (row.playerType == PLAYER_PLAYER) {
        texture = b.mine;
        rank_->setFontSize(20);
        name_->setFontSize(20);
        distance_->setFontSize(18);
    } else if (row.playerType == PLAYER_FRIEND) {
        texture = b.friends;
    } else {
        rank_->setFontSize(16);
        name_->setFontSize(16);
        distance_->setFontSize(14);
    }
    background_->setTexture(ShopArt::texture(texture));
    background_->setName(texture);

    picture_->setVisible(true);
    const bool hasPerson = item && item->person && item->person->record;
    auto arrived = hasPerson && item->person->picture ? item->person->picture() : nullptr;
    if (arrived) {
        picture_->setTexture(arrived);
        picture_->setName("friendPicture");
    } else {
        picture_->setTexture(ShopArt::texture("profile_picture"));
        picture_->setName("profile_picture");
        if (hasPerson) {
            auto record = item->person->record;
            waitingFor_ = record;
            auto picture = item->person->picture;
            record->addEventListener(fw::Event::COMPLETE, fw::ListenerKey(this, "picture"),
                                     [this, picture](fw::Event&) {
                                         stopWaiting();
                                         if (auto texture3 = picture ? picture() : nullptr) {
                                             picture_->setTexture(texture3);
                                             picture_->setName("friendPicture");
                                             layoutChildren();
                                         }
                                     });
        }
    }
}

void LeaderboardMiniItemRenderer::layoutChildren() {
    rank_->setX(0);
    rank_->setY(0);
    picture_->setWidth(PICTURE_SIZE);
    picture_->setHeight(PICTURE_SIZE);
    picture_->setX(45);
    picture_->setY((HEIGHT - PICTURE_SIZE) / 2);
    name_->setX(45 + PICTURE_SIZE + 6);
    name_->setY(1);
    distance_->setBoxSize(WIDTH - 12 - (name_->x() + 77), 28);
    distance_->setX(name_->x() + 77);
    distance_->setY(-1);
}

void LeaderboardMiniItemRenderer::dispose() {
    stopWaiting();
    AItemRenderer::dispose();
}

}  // namespace zindo::orvid
