#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orvid/ui/IRankingSource.h"
#include "platform/display/Sprite.h"
#include "ui/IBackKeyClosable.h"

namespace fw {
class Button;
class Image;
class List;
class NativeDialogs;
class TextField;
}  // namespace fw

namespace zindo {
class Scale9BG;
}

namespace zindo::orvid {

class LoadingWheel;

// The friends ranking popup: seven rows a page in the order of the social network's scores reply (never
// re-sorted), arrows to turn the pages, a spinner while the scores are read, a retry button after a failed
// reading (with a native alert) and a button that invites friends. The player's own row shows the local best.
//
// The caller adds it through the pop-up manager (modal, centred) and calls getLeaderboard; the close button
// removes it without disposing it. A reading started earlier and answered after a new one, or after destroy,
// is dropped.
class LeaderboardPopup : public fw::Sprite, public IBackKeyClosable {
public:
    static constexpr int LEADERBOARD_LENGTH = 7;
    static constexpr double POPUP_WIDTH = 430;
    static constexpr double POPUP_HEIGHT = 320;

    // `source`: the social side (nullptr: the application's).
    explicit LeaderboardPopup(std::shared_ptr<IRankingSource> source = nullptr);
    ~LeaderboardPopup() override;

    // Where the failure alert goes (the application's native dialogs; nullptr: no alert).
    static void setDialogs(fw::NativeDialogs* dialogs);

    // Empties the board, shows the spinner and reads the friends' scores; then shows the first page, or the
    // alert and the retry button. Every call starts over.
    void getLeaderboard();
    // Stops listening to the buttons, drops the held list and disposes the page list; not used afterwards.
    void destroy();
    // The back key closes it as its close button does.
    bool closeOnBackKey() override;

    // The first rank of the page shown, and the rank of the held list's first entry.
    std::int32_t currentDisplayedRank() const { return currentDisplayedRank_; }
    bool hasScoreList() const { return currentScoreListReceived_.has_value(); }

    fw::List* pageList() const { return list_.get(); }
    fw::Button* upArrow() const { return up_.get(); }
    fw::Button* downArrow() const { return down_.get(); }
    fw::Button* closeButton() const { return close_.get(); }
    fw::Button* retryButton() const { return retry_.get(); }
    fw::Button* inviteButton() const { return invite_.get(); }
    LoadingWheel* spinner() const { return spinner_.get(); }
    fw::TextField* titleField() const { return title_.get(); }

private:
    void scoresRead();
    void scoresFailed();
    void fillPage();
    void turn(bool down);

    std::shared_ptr<IRankingSource> source_;
    std::optional<std::vector<IRankingSource::Person>> currentScoreListReceived_;
    std::int32_t currentScoreListStartIndex_ = 1;
    std::int32_t currentDisplayedRank_ = 1;
    // Each reading has its number: an answer to an earlier one is dropped.
    std::shared_ptr<int> reading_ = std::make_shared<int>(0);

    std::shared_ptr<fw::Image> bg_;
    std::shared_ptr<fw::Image> podium_;
    std::shared_ptr<fw::TextField> title_;
    std::shared_ptr<Scale9BG> board_;
    std::shared_ptr<fw::List> list_;
    std::shared_ptr<fw::Button> up_;
    std::shared_ptr<fw::Button> down_;
    std::shared_ptr<fw::Button> close_;
    std::shared_ptr<fw::Button> retry_;
    std::shared_ptr<LoadingWheel> spinner_;
    std::shared_ptr<fw::Button> invite_;
};

}  // namespace zindo::orvid
