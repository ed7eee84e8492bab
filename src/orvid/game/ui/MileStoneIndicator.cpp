/*
 * Turns the player's best, the checkpoints and the friends' scores into one list sorted by
 * distance, and shows the first entry the hero has not passed. init() builds the list, update()
 * walks an index forward through it, and show() switches the graphics to the kind of entry
 * reached. Friends' pictures may arrive late: a listener then fills in the entry shared with the
 * list and redraws it if it is on display. Those listeners point back at this object, so each way
 * of ending it drops them.
 */
#include "orvid/game/ui/MileStoneIndicator.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "utils/NumberFormatter.h"

namespace zindo::orvid {

MileStoneIndicator::MileStoneIndicator(ZindoDataManager* store) : store_(store) {
    setName("mileStoneIndicator");
    setTouchable(false);
    frame_ = ShopArt::image("profile_picture");
    // The graphics start hidden, since show() decides which of them fit the current milestone.
    frame_->setVisible(false);
    addChild(frame_);
    picture_ = std::make_shared<fw::Image>(ShopArt::texture("profile_picture"));
    picture_->setName("friendPicture");
    picture_->setX(PICTURE_INSET);
    picture_->setY(PICTURE_INSET);
    picture_->setWidth(PICTURE_SIZE);
    picture_->setHeight(PICTURE_SIZE);
    picture_->setVisible(false);
    addChild(picture_);
    checkPointIcon_ = ShopArt::image("icon_checkpoint");
    checkPointIcon_->setVisible(false);
    addChild(checkPointIcon_);
    const double iconWidth = checkPointIcon_->width();
    const double iconHeight = checkPointIcon_->height();
    // The number takes 60% of the icon's height from 30% down. On an icon 40 high, that is a field
    // 24 high at y 12.
    numberTF_ = std::make_shared<fw::TextField>(iconWidth, iconHeight * 0.6, "1", Constants::FONT_REGULAR, 16,
                                                0xFFFFFF);
    numberTF_->setName("mileStoneNumber");
    numberTF_->setY(iconHeight * 0.3);
    numberTF_->setHAlign(fw::TextField::HAlign::Center);
    numberTF_->setAutoScale(true);
    numberTF_->setVisible(false);
    addChild(numberTF_);
    distanceTF_ =
        std::make_shared<fw::TextField>(iconWidth, 18, "250", Constants::FONT_REGULAR, 14, 0xFFFFFF);
    distanceTF_->setName("mileStoneDistance");
    distanceTF_->setHAlign(fw::TextField::HAlign::Right);
    distanceTF_->setAutoScale(true);
    // Placed under the taller of the two graphics, so the text stays put when the kind of
    // milestone changes.
    distanceTF_->setY(std::max(iconHeight, frame_->height()) + 2);
    addChild(distanceTF_);
}

MileStoneIndicator::~MileStoneIndicator() {
    // The sources can outlive the indicator, and their listeners capture it.
    forgetPendingPictures();
}

void MileStoneIndicator::forgetPendingPictures() {
    // One key serves for the listeners on the different sources, so removing it from each source
    // in the map is enough.
    for (const auto& [source, entry] : objectByFriend_) {
        if (source) {
            fw::unlisten(*source, MileStoneFriend::PICTURE_COMPLETE, pictureKey_);
        }
    }
    objectByFriend_.clear();
}

void MileStoneIndicator::init(std::int32_t playerHighScore,
                              const std::vector<std::int32_t>& checkPointPositionList,
                              const std::vector<MileStoneFriend>& friends, std::int32_t zindoStart) {
    // The previous run's pictures are no longer waited for: a late one must not reach a dropped list.
    forgetPendingPictures();
    // -1 means nothing has been shown yet, which makes the next update() search from the start of
    // the list.
    previousIndex_ = -1;
    zindoStart_ = zindoStart;
    milestoneList_.clear();
    currentData_.reset();
    if (playerHighScore != 0) {
        auto best = std::make_shared<Entry>();
        best->distance = playerHighScore;
        best->texture = ShopArt::texture("profile_picture");
        best->type = TYPE_PERSONNAL_BEST;
        milestoneList_.push_back(best);
    }
    for (std::size_t i = 0; i < checkPointPositionList.size(); ++i) {
        auto checkPoint = std::make_shared<Entry>();
        // Ten level units make a metre, and the fraction is dropped. With a start at 200, a
        // checkpoint at 2575 lies at 237.5 and is entered as 237.
        checkPoint->distance =
            static_cast<std::int32_t>(std::trunc((checkPointPositionList[i] - zindoStart) / 10.0));
        checkPoint->type = TYPE_CHECK_POINT;
        // Numbers follow the order of the given list, counted from 1, and are set before sorting
        // mixes in the other kinds.
        checkPoint->number = static_cast<std::int32_t>(i + 1);
        milestoneList_.push_back(checkPoint);
    }
    const std::string ownId = store_ ? store_->getDataState().getUsername() : std::string();
    for (const auto& person : friends) {
        // The player's own best is already in the list as its own kind of entry. An unknown own id
        // must not match a row whose id is empty, hence the first test.
        if ((!ownId.empty() && person.id == ownId) || person.score == 0) {
            continue;
        }
        auto entry = std::make_shared<Entry>();
        entry->distance = person.score;
        entry->type = TYPE_FRIENDS;
        entry->texture = person.picture ? person.picture() : nullptr;
        // Waiting makes sense just when the picture is not there yet and something can announce
        // it; otherwise the entry goes into the list as it is.
        if (!entry->texture && person.events) {
            const std::shared_ptr<fw::EventDispatcher> source = person.events;
            // The source holds the listener, so capturing the source strongly would let it keep
            // itself alive.
            const std::weak_ptr<fw::EventDispatcher> weakSource = source;
            const auto picture = person.picture;
            fw::listen(*source, MileStoneFriend::PICTURE_COMPLETE, pictureKey_, [this, weakSource, picture] {
                const auto source = weakSource.lock();
                if (!source) {
                    return;
                }
                fw::unlisten(*source, MileStoneFriend::PICTURE_COMPLETE, pictureKey_);
                const auto it = objectByFriend_.find(source);
                if (it == objectByFriend_.end()) {
                    return;
                }
                // This is the same entry object as in the milestone list, so a texture set now is
                // also there if the hero reaches that friend later.
                const auto arrived = it->second;
                objectByFriend_.erase(it);
                arrived->texture = picture ? picture() : nullptr;
                // A picture for a milestone further on, or already passed, must not replace what
                // is on display.
                if (arrived == currentData_) {
                    show(arrived);
                }
            });
            // While the picture is awaited, the map keeps the source alive and says which entry it
            // belongs to.
            objectByFriend_[source] = entry;
        }
        milestoneList_.push_back(entry);
    }
    // Stable, so equal distances keep the order of insertion: best, checkpoints, friends. A best
    // of 500, a checkpoint at 300 and a friend at 500 come out as checkpoint, best, friend.
    std::stable_sort(milestoneList_.begin(), milestoneList_.end(),
                     [](const auto& a, const auto& b) { return a->distance < b->distance; });
}

std::size_t MileStoneIndicator::moveForward(std::size_t from, std::int32_t currentDistance) const {
    // The list must not be empty, or the unsigned subtraction would wrap around; update() returns
    // early in that case. The walk stops at the last entry. With 100, 250 and 400 from index 0, a
    // distance of 250 gives index 1, because a milestone just reached is not yet passed, and 900
    // gives index 2.
    const std::size_t last = milestoneList_.size() - 1;
    while (from < last && currentDistance > milestoneList_[from]->distance) {
        ++from;
    }
    return from;
}

void MileStoneIndicator::update(std::int32_t currentDistance) {
    if (milestoneList_.empty()) {
        return;
    }
    if (previousIndex_ < 0) {
        const std::size_t index = moveForward(0, currentDistance);
        previousIndex_ = static_cast<std::int32_t>(index);
        show(milestoneList_[index]);
        showRemaining(milestoneList_[index]->distance - currentDistance);
        return;
    }
    auto index = static_cast<std::size_t>(previousIndex_);
    // The graphics are switched when a milestone is passed, not at each update. A hero who moves
    // back keeps the same milestone and sees the metres grow.
    if (currentDistance > milestoneList_[index]->distance) {
        index = moveForward(index, currentDistance);
        previousIndex_ = static_cast<std::int32_t>(index);
        show(milestoneList_[index]);
    }
    // At or beyond the last milestone nothing is written and the previous figure stays. With the
    // last one at 400, 390 shows "10 M" and 450 leaves it there.
    if (currentDistance < milestoneList_[index]->distance) {
        showRemaining(milestoneList_[index]->distance - currentDistance);
    }
}

void MileStoneIndicator::showRemaining(std::int32_t metres) {
    distanceTF_->setText(NumberFormatter::addGroupingSeparator(metres) + " M");
}

void MileStoneIndicator::show(const std::shared_ptr<Entry>& entry) {
    // Remembered so that a late picture can tell whether its entry is the one on display.
    currentData_ = entry;
    switch (entry->type) {
        case TYPE_CHECK_POINT:
            checkPointIcon_->setVisible(true);
            numberTF_->setVisible(true);
            numberTF_->setText(std::to_string(entry->number));
            frame_->setVisible(false);
            picture_->setVisible(false);
            break;
        case TYPE_PERSONNAL_BEST:
            // The frame's own art stands for the player, so the friend picture is hidden.
            frame_->setVisible(true);
            checkPointIcon_->setVisible(false);
            numberTF_->setVisible(false);
            picture_->setVisible(false);
            break;
        default:
            frame_->setVisible(true);
            checkPointIcon_->setVisible(false);
            numberTF_->setVisible(false);
            if (entry->texture) {
                picture_->setTexture(entry->texture);
                // The size is set again so that the slot stays 32 by 32 whatever the texture's own
                // size.
                picture_->setWidth(PICTURE_SIZE);
                picture_->setHeight(PICTURE_SIZE);
                picture_->setVisible(true);
            }
            break;
    }
}

void MileStoneIndicator::destroy() {
    forgetPendingPictures();
}

void MileStoneIndicator::dispose() {
    // After destroy() the map is already empty, and this call then does nothing.
    forgetPendingPictures();
    fw::Sprite::dispose();
}

}  // namespace zindo::orvid
