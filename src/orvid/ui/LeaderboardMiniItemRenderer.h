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

// A row of the mini ranking (234 x 26): background and text sizes by row kind (the player's row larger,
// anybody else's smaller), the friend's picture, "#" + rank, the name and the distance + " M". While the
// picture has not arrived the row shows "profile_picture" and waits for the friend's "complete"; other
// data, or the row's end, stops the wait, so a late picture never lands on another friend's row.
class LeaderboardMiniItemRenderer : public AItemRenderer {
public:
    static constexpr std::int32_t PLAYER_FRIEND = 0;
    static constexpr std::int32_t PLAYER_PLAYER = 1;
    static constexpr std::int32_t PLAYER_RANDOM = 2;
    static constexpr double WIDTH = 234;
    static constexpr double HEIGHT = 26;
    static constexpr double PICTURE_SIZE = 28;

    LeaderboardMiniItemRenderer();
    ~LeaderboardMiniItemRenderer() override;

    static void setBackgroundTexture(const std::string& myTexture, const std::string& friendTexture,
                                     const std::string& randomTexture);

    void dispose() override;

    fw::TextField* rankField() const { return rank_.get(); }
    fw::TextField* nameField() const { return name_.get(); }
    fw::TextField* distanceField() const { return distance_.get(); }
    fw::Image* picture() const { return picture_.get(); }
    fw::Image* background() const { return background_.get(); }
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
