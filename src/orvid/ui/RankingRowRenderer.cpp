/*
 * Holds the parts and the picture handling shared by the ranking rows. A subclass calls addParts
 * once, then showRow and showPicture for new data, and places the parts in its layoutChildren. The
 * one lasting link to the outside is the listener on a friend's record, remembered in waitingFor_;
 * new data, dispose and the destructor all end it through stopWaiting.
 */
#include "orvid/ui/RankingRowRenderer.h"

#include "Constants.h"
#include "orvid/ui/RankingRow.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Image.h"
#include "utils/FM.h"

namespace zindo::orvid {

namespace {

constexpr std::uint32_t kTextColor = 0x3B2A4A;

}  // namespace

const std::string& RankingRowRenderer::Backgrounds::of(std::optional<std::int32_t> playerType) const {
    // An empty playerType equals neither constant and so takes the background of the others.
    return playerType == PLAYER_FRIEND ? friends : playerType == PLAYER_PLAYER ? mine : others;
}

RankingRowRenderer::~RankingRowRenderer() {
    // The listener captures this, so it must be gone before the row is, even if dispose was not
    // called.
    stopWaiting();
}

std::shared_ptr<fw::TextField> RankingRowRenderer::rowText(double width, double height, double fontSize,
                                                           fw::TextField::HAlign align,
                                                           const std::string& name) {
    auto field = std::make_shared<fw::TextField>(
        width, height, "", FM::instance().getFont(Constants::FONT_REGULAR), fontSize, kTextColor);
    field->setName(name);
    field->setHAlign(align);
    field->setVAlign(fw::TextField::VAlign::Center);
    field->setWordWrap(false);  // one line, shrunk to fit
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

void RankingRowRenderer::addParts(const std::string& background, double rankWidth, double rankHeight,
                                  double nameWidth, double nameHeight, double distanceWidth,
                                  double distanceHeight, double fontSize) {
    // Children added later are drawn over earlier ones, so the background has to come first.
    background_ = ShopArt::image(background);
    background_->setTouchable(false);
    addChild(background_);
    picture_ = ShopArt::image("profile_picture");
    picture_->setTouchable(false);
    addChild(picture_);
    rank_ = rowText(rankWidth, rankHeight, fontSize, fw::TextField::HAlign::Center, "rank");
    addChild(rank_);
    name_ = rowText(nameWidth, nameHeight, fontSize, fw::TextField::HAlign::Left, "name");
    addChild(name_);
    distance_ = rowText(distanceWidth, distanceHeight, fontSize, fw::TextField::HAlign::Right, "distance");
    addChild(distance_);
}

void RankingRowRenderer::stopWaiting() {
    // The weak reference keeps no record alive; if the record is already gone, its listener went
    // with it and only the reference is reset.
    if (auto record = waitingFor_.lock()) {
        record->removeEventListenersOf(this);
    }
    waitingFor_.reset();
}

void RankingRowRenderer::showRow(const RankingWindow::Row& row, const Backgrounds& backgrounds) {
    rank_->setText("#" + std::to_string(row.rank));
    name_->setText(row.name);
    const std::string& texture = backgrounds.of(row.playerType);
    background_->setTexture(ShopArt::texture(texture));
    // The name follows the texture, so the background in use can be told from the display object.
    background_->setName(texture);
}

void RankingRowRenderer::showPicture(const RankingRow* item, bool keepPlace) {
    // Comes first, before any return, so that a reused row cannot receive the picture of its
    // previous friend.
    stopWaiting();
    const bool hasPerson = item && item->person && item->person->record;
    picture_->setVisible(hasPerson || keepPlace);
    if (!hasPerson && !keepPlace) {
        return;
    }
    // A picture that is already there is shown at once, without a listener. The person's picture
    // function may be empty, hence the test before the call.
    auto arrived = hasPerson && item->person->picture ? item->person->picture() : nullptr;
    if (arrived) {
        picture_->setTexture(arrived);
        picture_->setName("friendPicture");
        return;
    }
    // Also resets a reused row, which may still show the last friend's picture.
    picture_->setTexture(ShopArt::texture("profile_picture"));
    picture_->setName("profile_picture");
    if (!hasPerson) {
        return;
    }
    auto record = item->person->record;
    waitingFor_ = record;
    // A copy for the callback, which may run after the item is gone.
    auto picture = item->person->picture;
    record->addEventListener(fw::Event::COMPLETE, fw::ListenerKey(this, "picture"),
                             [this, picture](fw::Event&) {
                                 stopWaiting();
                                 if (auto texture = picture ? picture() : nullptr) {
                                     picture_->setTexture(texture);
                                     picture_->setName("friendPicture");
                                     // The layout sets the picture's size and place, so it runs
                                     // again after the texture has changed.
                                     layoutChildren();
                                 }
                             });
}

void RankingRowRenderer::dispose() {
    stopWaiting();
    AItemRenderer::dispose();
}

}  // namespace zindo::orvid
