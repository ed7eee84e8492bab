/*
 * Shows the friends ranking page by page on a board with arrows, a close button and an invitation.
 * getLeaderboard() clears the list and asks the source for scores; scoresRead() keeps the people
 * and fillPage() turns the current page into list items, while scoresFailed() offers a retry. The
 * arrows only move the first displayed rank and fill the page again, without a new request. A
 * shared counter numbers the requests, so an answer that is outdated or comes after destroy() is
 * ignored.
 */
#include "orvid/popup/LeaderboardPopup.h"

#include <numbers>
#include <string>

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/popup/LeaderboardItemRenderer.h"
#include "orvid/ui/LoadingWheel.h"
#include "orvid/ui/RankingRow.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/Utf8.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/services/AlertRequest.h"
#include "platform/services/NativeDialogs.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/VerticalLayout.h"
#include "sound/SoundEngine.h"
#include "ui/PopUpBackKey.h"
#include "ui/Scale9BG.h"
#include "utils/FM.h"
#include "utils/Trad.h"

namespace zindo::orvid {

namespace {

// Returns a reference so that setDialogs() can assign through it. The pointer is shared by all
// popups and not owned; while it is null, a failed reading shows no alert.
fw::NativeDialogs*& dialogsSlot() {
    static fw::NativeDialogs* dialogs = nullptr;
    return dialogs;
}

// Counts up before returning, so the first alert gets 7001 and no two alerts made here share an
// id.
int nextAlertId() {
    static int id = 7000;
    return ++id;
}

std::shared_ptr<fw::Button> arrow(bool up) {
    auto button = std::make_shared<fw::Button>(ShopArt::texture("btn_arrow"));
    button->setName(up ? "arrowUp" : "arrowDown");
    button->setScale(0.7);
    // The size has to be settled before the pivot below is computed from it.
    button->validate();
    // The picture points left: a quarter turn up or down, about its centre. (A hair off the right angle:
    // the software rasteriser of the headless runs takes an exact quarter-turned quad for a plain copy and
    // loses the turn.)
    button->setPivotX(button->actualWidth() / 2);
    button->setPivotY(button->actualHeight() / 2);
    const double quarter = std::numbers::pi / 2 - 1e-4;
    button->setRotation(up ? quarter : -quarter);
    // Hidden until fillPage() knows whether there is a page in that direction.
    button->setVisible(false);
    return button;
}

}  // namespace

// A null source is replaced by the standard one, so the rest of the class uses source_ without
// testing it.
LeaderboardPopup::LeaderboardPopup(std::shared_ptr<IRankingSource> source)
    : source_(source ? std::move(source) : IRankingSource::standard()) {
    setName("LeaderboardPopup");
    // Set before the list exists, since each row takes its background from these names when it is
    // initialised. Friends and other players share one picture.
    LeaderboardItemRenderer::setBackgroundTexture("bg_ranking_me", "bg_ranking_player", "bg_ranking_player");
    const std::string font = FM::instance().getFont(Constants::FONT_REGULAR);

    bg_ = ShopArt::image("bg_popup");
    bg_->setWidth(POPUP_WIDTH);
    bg_->setHeight(POPUP_HEIGHT + 1);
    addChild(bg_);

    podium_ = ShopArt::image("ranking_podium");
    podium_->setScale(0.6);
    podium_->setX(POPUP_WIDTH / 2 - 150);
    podium_->setY(12);
    podium_->setTouchable(false);
    addChild(podium_);
    title_ = std::make_shared<fw::TextField>(200, 50, fw::utf8ToUpper(Trad::instance().trans("RANKING")),
                                             font, 44, 0x3B2A4A);
    title_->setName("rankingTitle");
    title_->setHAlign(fw::TextField::HAlign::Center);
    title_->setVAlign(fw::TextField::VAlign::Center);
    title_->setAutoScale(true);
    title_->setTouchable(false);
    title_->setX(podium_->x() + podium_->width() + 4);
    title_->setY(16);
    addChild(title_);

    const double boardWidth = ShopArt::texture("bg_ranking")->width() + 5;
    const double boardHeight = 219;
    board_ = std::make_shared<Scale9BG>();
    board_->setName("board");
    board_->setSize(boardWidth, boardHeight);
    board_->setX((POPUP_WIDTH - boardWidth) / 2);
    board_->setY(75);
    board_->setTouchable(false);
    addChild(board_);

    list_ = std::make_shared<fw::List>();
    list_->setName("rankingList");
    auto layout = std::make_shared<fw::VerticalLayout>();
    layout->setGap(0);
    layout->setPaddingTop(8);
    layout->setHorizontalAlign(fw::ListLayout::HorizontalAlign::Center);
    list_->setLayout(layout);
    list_->setItemRendererFactory([] { return std::make_shared<LeaderboardItemRenderer>(); });
    list_->setHorizontalScrollPolicy(fw::ScrollPolicy::Off);
    // The list never scrolls and takes no touches: it holds just the rows of one page, and the
    // arrows replace them.
    list_->setVerticalScrollPolicy(fw::ScrollPolicy::Off);
    list_->setTouchable(false);
    // 20 wider than the board and starting 10 to its left, so the two stay centred on each other
    // and the centred rows line up with the board.
    list_->setSize(boardWidth + 20, boardHeight);
    list_->setX(board_->x() - 10);
    list_->setY(board_->y());
    addChild(list_);

    up_ = arrow(true);
    down_ = arrow(false);
    // Both arrows stand 30 right of the board, at a quarter and three quarters of its height: 75 +
    // 54.75 = 129.75 and 75 + 164.25 = 239.25. These are the centres, as arrow() put the pivot
    // there.
    const double arrowX = board_->x() + boardWidth + 30;
    up_->setX(arrowX);
    up_->setY(board_->y() + boardHeight * 0.25);
    down_->setX(arrowX);
    down_->setY(board_->y() + boardHeight * 0.75);
    up_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "up"),
                          [this](fw::Event&) { turn(false); });
    down_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "down"),
                            [this](fw::Event&) { turn(true); });
    addChild(up_);
    addChild(down_);

    close_ = std::make_shared<fw::Button>(ShopArt::texture("btn_close"));
    close_->setName("btn_close");
    close_->validate();
    close_->setX(POPUP_WIDTH - close_->actualWidth() + 8);
    close_->setY(-8);
    close_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "close"), [this](fw::Event&) {
        SoundEngine::instance().playSound("click", 0.4);
        // A popup shown through the manager must be taken out there, so that the manager does not
        // go on counting it as open; otherwise it just leaves its parent. Neither way disposes it,
        // which stays with the owner.
        if (fw::PopUpManager::hasInstance() && fw::PopUpManager::instance().isPopUp(this)) {
            fw::PopUpManager::instance().removePopUp(this, false);
        } else {
            removeFromParent(false);
        }
    });
    addChild(close_);

    retry_ = std::make_shared<fw::Button>(ShopArt::texture("btn_retry_pause"));
    retry_->setName("btn_retry_pause");
    retry_->validate();
    retry_->setX(board_->x() + (boardWidth - retry_->actualWidth()) / 2);
    retry_->setY(board_->y() + (boardHeight - retry_->actualHeight()) / 2);
    retry_->setVisible(false);
    retry_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "retry"),
                             [this](fw::Event&) { getLeaderboard(); });
    addChild(retry_);

    spinner_ = std::make_shared<LoadingWheel>();
    spinner_->setX(board_->x() + boardWidth / 2);
    spinner_->setY(board_->y() + boardHeight / 2);
    addChild(spinner_);

    invite_ = std::make_shared<fw::Button>(ShopArt::texture("btn_facebook_login"),
                                           Trad::instance().trans("FB_INVITE_FRIENDS"));
    invite_->setName("btn_facebook_login");
    // The box is in the button's own units, before the scale of 0.4: 203 wide here is about 81 on
    // the popup.
    invite_->setLabelBox(fw::Rectangle(51, 18, 203, 34));
    invite_->setFontName(font);
    invite_->setFontSize(25);
    invite_->setFontColor(0xFFFFFF);
    invite_->labelField().setAutoScale(true);
    invite_->setScale(0.4);
    invite_->validate();
    invite_->setX((POPUP_WIDTH - invite_->width()) / 2);
    // At the bottom edge, but inside it: the popup is as high as the stage.
    invite_->setY(POPUP_HEIGHT - invite_->height() - 2);
    invite_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "invite"),
                              [this](fw::Event&) { source_->inviteFriends(); });
    addChild(invite_);
}

// Changes the count so that no pending answer matches any more; once reading_ itself is gone, the
// weak tokens fail as well.
LeaderboardPopup::~LeaderboardPopup() {
    ++*reading_;
}

void LeaderboardPopup::setDialogs(fw::NativeDialogs* dialogs) {
    dialogsSlot() = dialogs;
}

void LeaderboardPopup::getLeaderboard() {
    if (!list_) {
        return;  // destroyed
    }
    list_->setDataProvider({});
    retry_->setVisible(false);
    spinner_->start(5.0);
    // Each request takes the next number. If a retry starts request 2 while request 1 is still
    // open, the answer to 1 finds 2 in the counter and is dropped.
    const int reading = ++*reading_;
    // Held weakly so that the check works after the popup's death: lock() then gives null and the
    // callbacks never touch this.
    std::weak_ptr<int> token = reading_;
    auto answered = [token, reading] {
        auto current = token.lock();
        return current && *current == reading;
    };
    source_->getScores(
        [this, answered] {
            if (answered()) {
                scoresRead();
            }
        },
        [this, answered] {
            if (answered()) {
                scoresFailed();
            }
        });
}

void LeaderboardPopup::scoresRead() {
    const std::string& username = Main::dataManager().getDataState().getUsername();
    const double localBest = Main::dataManager().getPlayerHighScore();
    auto people = source_->friends();
    for (auto& person : people) {
        // The player's own listed score is replaced by the local best, which may be newer than the
        // network's. An empty user name must not match, or an entry without a name would be taken
        // for the player.
        if (!username.empty() && person.entry.username == username) {
            person.entry.score = localBest;
            break;
        }
    }
    // A new reading starts again at the first page, whatever page was shown before.
    currentDisplayedRank_ = 1;
    currentScoreListReceived_ = std::move(people);
    currentScoreListStartIndex_ = 1;
    spinner_->stop();
    fillPage();
}

// Stops the spinner and shows the retry button even when no dialogs are set, so the player can
// always ask again.
void LeaderboardPopup::scoresFailed() {
    if (auto* dialogs = dialogsSlot()) {
        fw::AlertRequest alert;
        alert.id = nextAlertId();
        alert.title = Trad::instance().trans("ERROR");
        alert.message = Trad::instance().trans("ERROR_CHECK_INTERNET");
        alert.buttons = {"OK"};
        dialogs->showAlert(alert);
    }
    spinner_->stop();
    retry_->setVisible(true);
}

// Rebuilds the visible rows from the kept people. It does nothing before the first reading or
// after destroy().
void LeaderboardPopup::fillPage() {
    if (!currentScoreListReceived_ || !list_) {
        return;
    }
    const auto& people = *currentScoreListReceived_;
    std::vector<RankingWindow::Entry> entries;
    entries.reserve(people.size());
    for (const auto& person : people) {
        // Copied in the same order as people, because a row's entry index is used further down to
        // find the person.
        entries.push_back(person.entry);
    }
    const std::string& username = Main::dataManager().getDataState().getUsername();
    // The lambda captures this shared copy instead of the popup.
    auto source = source_;
    const auto rows =
        RankingWindow::pageRows(entries, currentDisplayedRank_ - currentScoreListStartIndex_ + 1, username,
                                [source](const std::string& id) { return source->isFriend(id); });
    std::vector<std::shared_ptr<RankingRow>> items;
    for (auto row : rows) {
        auto item = std::make_shared<RankingRow>();
        // pageRows() works with positions inside the received list, so the start index is taken
        // off before the call and put back here. If the list began at rank 11, displayed rank 14
        // would be position 4, and 4 + 11 - 1 gives 14 again. With the start index 1 both steps
        // change nothing.
        row.rank = row.rank + currentScoreListStartIndex_ - 1;
        item->row = row;
        // A row without an entry keeps an empty person and only fills its place on the page.
        if (row.entry) {
            item->person = people[*row.entry];
        }
        items.push_back(item);
    }
    down_->setVisible(RankingWindow::showsDown(rows));
    up_->setVisible(RankingWindow::showsUp(currentDisplayedRank_));
    list_->setItems(items);
}

// The click sounds even if nothing moves. turnPage() gives no target when there is no page that
// way, and the current one then stays.
void LeaderboardPopup::turn(bool down) {
    SoundEngine::instance().playSound("click", 0.4);
    if (!currentScoreListReceived_) {
        return;
    }
    if (auto target =
            RankingWindow::turnPage(currentDisplayedRank_, down, currentScoreListReceived_->size())) {
        currentDisplayedRank_ = *target;
        fillPage();
    }
}

// May be called more than once: the pointers are tested and a missing list is skipped. The count
// goes up first, so no answer can reach the parts being taken down.
void LeaderboardPopup::destroy() {
    ++*reading_;
    for (auto* button : {close_.get(), up_.get(), down_.get(), retry_.get(), invite_.get()}) {
        if (button) {
            button->removeEventListenersOf(this);
        }
    }
    if (spinner_) {
        spinner_->stop();
    }
    currentScoreListReceived_.reset();
    if (list_) {
        list_->removeFromParent(false);
        list_->dispose();
        // A null list_ is the sign of a destroyed popup that getLeaderboard() and fillPage() look
        // for.
        list_.reset();
    }
}

// Goes through the close button, so the back key follows the same path as a tap on it.
bool LeaderboardPopup::closeOnBackKey() {
    return PopUpBackKey::press(close_.get());
}

}  // namespace zindo::orvid
