#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/AItemRenderer.h"

namespace fw {
class EventDispatcher;
class Image;
class TextField;
}  // namespace fw

namespace zindo::orvid {

// A row of the friends ranking popup: background by row kind, the friend's picture, "#" + rank, the name and
// the distance with its digits grouped ("1 234 M"). While a friend's picture has not arrived the row shows
// "profile_picture" and waits for the friend's "complete"; other data, or the row's end, stops the wait.
class LeaderboardItemRenderer : public AItemRenderer {
public:
    static constexpr std::int32_t PLAYER_FRIEND = 0;
    static constexpr std::int32_t PLAYER_PLAYER = 1;
    static constexpr std::int32_t PLAYER_RANDOM = 2;
    // The picture: 32 x 32, but never taller than the row (2 points apart from its neighbours).
    static constexpr double PICTURE_SIZE = 32;

    LeaderboardItemRenderer();
    ~LeaderboardItemRenderer() override;

    // The row backgrounds of every row, by texture name: the player's, a friend's, anybody else's.
    static void setBackgroundTexture(const std::string& myTexture, const std::string& friendTexture,
                                     const std::string& randomTexture);

    void dispose() override;

    fw::TextField* rankField() const { return rank_.get(); }
    fw::TextField* nameField() const { return name_.get(); }
    fw::TextField* distanceField() const { return distance_.get(); }
    fw::Image* picture() const { return picture_.get(); }
    fw::Image* background() const { return background_.get(); }
    // Whether the row waits for a friend's picture.
    bool isWaitingForPicture() const { return !waitingFor_.expired(); }

protected:
    void initialize() override;
    void commitData() override;
    void layoutChildren() override;

private:
    void stopWaiting();

    std::shared_ptr<fw::Image> background_;
    std::shared_ptr<fw::Image> picture_;
    std::shared_ptr<fw::TextField> rank_;
    std::shared_ptr<fw::TextField> name_;
    std::shared_ptr<fw::TextField> distance_;
    std::weak_ptr<fw::EventDispatcher> waitingFor_;
};

}  // namespace zindo::orvid
