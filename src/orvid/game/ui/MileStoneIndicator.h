#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvid/game/ui/MileStoneFriend.h"
#include "platform/core/ListenerKey.h"
#include "platform/display/Sprite.h"

namespace fw {
class EventDispatcher;
class Image;
class TextField;
class Texture;
}  // namespace fw

namespace zindo::orvid {

class ZindoDataManager;

// The next milestone ahead of the hero, in the stage's top-right corner: the player's best distance, the
// next checkpoint (with its number) or a friend's best distance (with the friend's picture), and the metres
// left to reach it. Milestones are sorted by distance; the indicator only moves forward along them.
class MileStoneIndicator : public fw::Sprite {
public:
    static constexpr std::int32_t TYPE_CHECK_POINT = 0;
    static constexpr std::int32_t TYPE_FRIENDS = 1;
    static constexpr std::int32_t TYPE_PERSONNAL_BEST = 2;
    static constexpr double PICTURE_SIZE = 32;
    static constexpr double PICTURE_INSET = 4;

    struct Entry {
        std::int32_t distance = 0;
        std::shared_ptr<fw::Texture> texture;
        std::int32_t type = TYPE_CHECK_POINT;
        std::int32_t number = 0;
    };

    // `store` gives the player's own social id (its row of the friends list is left out); none: no row is.
    explicit MileStoneIndicator(ZindoDataManager* store = nullptr);
    ~MileStoneIndicator() override;

    // The milestones of a run: the best distance (none when 0), the checkpoints' x (level units, in order)
    // and the friends' scores (none for the player's own row or a score of 0), from the hero's start x.
    void init(std::int32_t playerHighScore, const std::vector<std::int32_t>& checkPointPositionList,
              const std::vector<MileStoneFriend>& friends, std::int32_t zindoStart);
    // Moves on past every milestone behind `currentDistance` (metres) and shows the metres left.
    void update(std::int32_t currentDistance);

    const std::vector<std::shared_ptr<Entry>>& milestones() const { return milestoneList_; }
    const std::shared_ptr<Entry>& current() const { return currentData_; }
    std::int32_t previousIndex() const { return previousIndex_; }
    std::size_t pendingPictures() const { return objectByFriend_.size(); }
    fw::TextField* distanceField() const { return distanceTF_.get(); }
    fw::TextField* numberField() const { return numberTF_.get(); }
    fw::Image* checkPointIcon() const { return checkPointIcon_.get(); }
    fw::Image* frame() const { return frame_.get(); }
    fw::Image* pictureSlot() const { return picture_.get(); }

    void destroy();
    void dispose() override;

private:
    void show(const std::shared_ptr<Entry>& entry);
    void showRemaining(std::int32_t metres);
    std::size_t moveForward(std::size_t from, std::int32_t currentDistance) const;
    void forgetPendingPictures();

    ZindoDataManager* store_;
    std::vector<std::shared_ptr<Entry>> milestoneList_;
    std::int32_t previousIndex_ = -1;
    std::map<std::shared_ptr<fw::EventDispatcher>, std::shared_ptr<Entry>> objectByFriend_;
    std::shared_ptr<Entry> currentData_;
    std::int32_t zindoStart_ = 0;
    std::shared_ptr<fw::Image> frame_;
    std::shared_ptr<fw::Image> checkPointIcon_;
    std::shared_ptr<fw::TextField> numberTF_;
    std::shared_ptr<fw::Image> picture_;
    std::shared_ptr<fw::TextField> distanceTF_;
    fw::ListenerKey pictureKey_ = fw::ListenerKey::unique();
};

}  // namespace zindo::orvid
