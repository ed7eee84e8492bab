#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "orvid/ui/RankingWindow.h"
#include "platform/display/TextField.h"
#include "ui/AItemRenderer.h"

namespace fw {
class EventDispatcher;
class Image;
}  // namespace fw

namespace zindo::orvid {

struct RankingRow;

// What the rows of the two rankings (the popup's and the mini ranking) share: a background by row kind,
// the friend's picture, "#" + rank, the name and the distance. While a friend's picture has not arrived the
// row shows "profile_picture" and waits for the friend's "complete"; other data, or the row's end, stops
// the wait, so a late picture never lands on another friend's row. The sizes, the texts' look and the
// layout are each ranking's own.
class RankingRowRenderer : public AItemRenderer {
public:
    static constexpr std::int32_t PLAYER_FRIEND = 0;
    static constexpr std::int32_t PLAYER_PLAYER = 1;
    static constexpr std::int32_t PLAYER_RANDOM = 2;

    // The row backgrounds by texture name: the player's, a friend's, anybody else's.
    struct Backgrounds {
        std::string mine = "bg_ranking_me";
        std::string friends = "bg_ranking_player";
        std::string others = "bg_ranking_player";

        const std::string& of(std::optional<std::int32_t> playerType) const;
    };

    ~RankingRowRenderer() override;

    void dispose() override;

    fw::TextField* rankField() const { return rank_.get(); }
    fw::TextField* nameField() const { return name_.get(); }
    fw::TextField* distanceField() const { return distance_.get(); }
    fw::Image* picture() const { return picture_.get(); }
    fw::Image* background() const { return background_.get(); }
    // Whether the row waits for a friend's picture.
    bool isWaitingForPicture() const { return !waitingFor_.expired(); }

protected:
    RankingRowRenderer() = default;

    // One line of the row's text, shrunk to its box.
    static std::shared_ptr<fw::TextField> rowText(double width, double height, double fontSize,
                                                  fw::TextField::HAlign align, const std::string& name);
    // The background, picture and three texts as children, the background showing `background`.
    void addParts(const std::string& background, double rankWidth, double rankHeight, double nameWidth,
                  double nameHeight, double distanceWidth, double distanceHeight, double fontSize);
    // The row's rank and name, and the background of its kind.
    void showRow(const RankingWindow::Row& row, const Backgrounds& backgrounds);
    // The item's picture, or "profile_picture" waiting for it. A row without a person shows
    // "profile_picture" when `keepPlace`, else no picture.
    void showPicture(const RankingRow* item, bool keepPlace);
    void stopWaiting();

    std::shared_ptr<fw::Image> background_;
    std::shared_ptr<fw::Image> picture_;
    std::shared_ptr<fw::TextField> rank_;
    std::shared_ptr<fw::TextField> name_;
    std::shared_ptr<fw::TextField> distance_;

private:
    std::weak_ptr<fw::EventDispatcher> waitingFor_;
};

}  // namespace zindo::orvid
