// The friends ranking popup in a running application's frame: pages, arrows, the player's row, failures,
// pictures and what happens to late answers.
#include "orvid/popup/LeaderboardPopup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/popup/LeaderboardItemRenderer.h"
#include "orvid/ui/LoadingWheel.h"
#include "orvid/ui/RankingRow.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/PopUpManager.h"
#include "support/GoldenImage.h"
#include "support/ranking/FakeRankingSource.h"
#include "support/services/RecordingDialogs.h"
#include "support/shop/ShopScene.h"

namespace zindo::orvid {
namespace {

using Lines = std::vector<std::string>;

// Opens the popup over a fake ranking source. A reading stays pending until the test calls
// succeed() or fail(), which lets the tests look at the popup while it waits and send answers late
// or twice.
class LeaderboardPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        LeaderboardPopup::setDialogs(&dialogs);
        link("me", 0);
    }
    // The popup class keeps a plain pointer to `dialogs`, which is a member of this fixture and
    // goes with it, so the pointer is cleared after each test. A test that has ended its own popup
    // leaves `popup` null, and the rest is then skipped.
    void TearDown() override {
        LeaderboardPopup::setDialogs(nullptr);
        if (popup) {
            fw::PopUpManager::instance().removePopUp(popup.get(), false);
            popup->destroy();
        }
    }
    // The state is emptied first, so nothing is left of an earlier link: a best of 300 can follow
    // one of 1234.
    void link(const std::string& username, std::int32_t best) {
        s.store().resetData();
        s.store().getDataState().setUsername(username);
        s.store().setHighScore(best);
    }
    // `n` friends "Ami 1".."Ami n" with ids "f1".."fn" and distances 1000, 900, ...; all known friends.
    void friends(int n) {
        for (int i = 1; i <= n; ++i) {
            const std::string id = "f" + std::to_string(i);
            source->add("Ami " + std::to_string(i), id, 1000.0 - 100 * (i - 1));
            source->friendIds.insert(id);
        }
    }
    // The popup doesn't read by itself; getLeaderboard() starts the reading. The popup is then
    // left waiting for the source.
    void open() {
        popup = std::make_shared<LeaderboardPopup>(source);
        fw::PopUpManager::instance().addPopUp(popup, true, true);
        popup->getLeaderboard();
        s.frames(1);
    }
    // Runs a frame first, so that the list has its renderers for the current page. The list owns
    // them; the pointers returned here are for use while that page stands. The cast relies on this
    // list making no other kind of renderer.
    std::vector<LeaderboardItemRenderer*> rows() {
        s.frames(1);
        std::vector<LeaderboardItemRenderer*> out;
        for (const auto& r : popup->pageList()->itemRenderers()) {
            out.push_back(static_cast<LeaderboardItemRenderer*>(r.get()));
        }
        return out;
    }
    // "rank name distance" of every row, one string.
    std::string page() {
        // An empty `out` marks the first row, which takes no separator before it.
        std::string out;
        for (auto* r : rows()) {
            out += (out.empty() ? "" : " | ") + r->rankField()->text() + " " + r->nameField()->text() + " " +
                   r->distanceField()->text();
        }
        return out;
    }
    // Gives "up/down", with "-" in place of a hidden arrow: the first of two pages is "-/down",
    // the last "up/-".
    std::string arrows() const {
        return std::string(popup->upArrow()->visible() ? "up" : "-") + "/" +
               (popup->downArrow()->visible() ? "down" : "-");
    }

    test::ShopScene s;
    testing::RecordingDialogs dialogs;
    std::shared_ptr<testing::FakeRankingSource> source = std::make_shared<testing::FakeRankingSource>();
    std::shared_ptr<LeaderboardPopup> popup;
};

// getLeaderboard() isn't called here, so there is no spinner and not even the empty rows that a
// reading with no people would give.
TEST_F(LeaderboardPopupTest, ANewPopupShowsAnEmptyBoardOnly) {
    popup = std::make_shared<LeaderboardPopup>(source);
    fw::PopUpManager::instance().addPopUp(popup, true, true);
    s.frames(1);
    EXPECT_EQ(popup->pageList()->numItems(), 0);
    EXPECT_EQ(arrows(), "-/-");
    EXPECT_FALSE(popup->spinner()->visible());
    EXPECT_FALSE(popup->retryButton()->visible());
    EXPECT_EQ(popup->titleField()->text(), "CLASSEMENT");
    EXPECT_EQ(popup->inviteButton()->label(), "Invite tes AMIS");
}

TEST_F(LeaderboardPopupTest, PagesOfSevenAndTheirArrows) {
    struct Step {
        const char* press;  // "", "down" or "up"
        const char* page;
        const char* arrows;
    };
    struct Case {
        int friends;
        std::vector<Step> steps;
    };
    const std::string first =
        "#1 Ami 1 1 000 M | #2 Ami 2 900 M | #3 Ami 3 800 M | #4 Ami 4 700 M | "
        "#5 Ami 5 600 M | #6 Ami 6 500 M | #7 Ami 7 400 M";
    // An empty row: its rank, the name "- - - - " and no distance.
    auto none = [](int rank) { return "#" + std::to_string(rank) + " - - - -  "; };
    // The second page of ten people has three of them and is filled up to seven rows, ranks 11 to
    // 14 being empty. An empty row ends in two spaces: one from its name and one that page() puts
    // before the missing distance.
    const std::string second = "#8 Ami 8 300 M | #9 Ami 9 200 M | #10 Ami 10 100 M | " + none(11) + " | " +
                               none(12) + " | " + none(13) + " | " + none(14);
    std::string empty;
    for (int rank = 1; rank <= 7; ++rank) {
        empty += (rank > 1 ? " | " : "") + none(rank);
    }
    // Seven people fill the first page exactly, and a full page shows the down arrow. Pressing it
    // finds no eighth person, so the page and the arrows stay as they were. With nobody in the
    // list there are seven empty rows and no arrows. The steps point into the strings above, which
    // outlive them.
    const Case cases[] = {
        {10,
         {{"", first.c_str(), "-/down"}, {"down", second.c_str(), "up/-"}, {"up", first.c_str(), "-/down"}}},
        {7, {{"", first.c_str(), "-/down"}, {"down", first.c_str(), "-/down"}}},
        {0, {{"", empty.c_str(), "-/-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.friends) + " friends");
        // Each case has a source of its own, since friends() adds to the people already there.
        source = std::make_shared<testing::FakeRankingSource>();
        friends(c.friends);
        open();
        EXPECT_TRUE(popup->spinner()->isTurning());
        EXPECT_EQ(popup->spinner()->secondsPerTurn(), 5.0);
        source->succeed();
        EXPECT_FALSE(popup->spinner()->visible());
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.press);
            if (std::string(step.press) == "down") {
                ASSERT_TRUE(s.ts.tap(*popup->downArrow()));
            } else if (std::string(step.press) == "up") {
                ASSERT_TRUE(s.ts.tap(*popup->upArrow()));
            }
            EXPECT_EQ(page(), step.page);
            EXPECT_EQ(arrows(), step.arrows);
        }
        // Ended before the next case opens a popup. The reset also tells TearDown() that there is
        // nothing left to end if this was the last one.
        fw::PopUpManager::instance().removePopUp(popup.get(), false);
        popup->destroy();
        popup.reset();
    }
}

TEST_F(LeaderboardPopupTest, ThePlayersRowHasItsBackgroundAndTheLocalBestInPlace) {
    struct Case {
        double listed;
        std::int32_t best;
        const char* shown;
    };
    // The stored best is shown even when it is lower than the listed distance, as 300 for 5000. In
    // that second case the player stays below Ana's 2000 although listed higher, so rows keep the
    // order of the source.
    for (const Case& c : {Case{120, 1234, "1 234 M"}, Case{5000, 300, "300 M"}}) {
        SCOPED_TRACE(c.shown);
        source = std::make_shared<testing::FakeRankingSource>();
        source->add("Ana", "a", 2000);
        source->add("Moi", "me", c.listed);
        source->add("Bob", "b", 100);
        source->friendIds = {"a"};
        link("me", c.best);
        open();
        source->succeed();
        auto r = rows();
        EXPECT_EQ(r[1]->nameField()->text(), "Moi") << "not re-sorted for the local best";
        EXPECT_EQ(r[1]->distanceField()->text(), c.shown);
        EXPECT_EQ(r[1]->background()->name(), "bg_ranking_me");
        EXPECT_EQ(r[0]->background()->name(), "bg_ranking_player");
        // -1 stands for a row without a kind. Ana's id is among the friends and gives 0, the
        // player's own gives 1, Bob is in the list but no friend and gives 2, and the four rows
        // that fill the page have none.
        const auto kinds = [&] {
            std::vector<std::int32_t> out;
            for (auto* row : r) {
                auto item = row->data().as<RankingRow>();
                out.push_back(item->row.playerType.value_or(-1));
            }
            return out;
        }();
        EXPECT_EQ(kinds, (std::vector<std::int32_t>{0, 1, 2, -1, -1, -1, -1}));
        fw::PopUpManager::instance().removePopUp(popup.get(), false);
        popup->destroy();
        popup.reset();
    }
}

TEST_F(LeaderboardPopupTest, AStateLinkedToNoAccountGivesEveryRowTheOtherKind) {
    link("", 50);
    friends(3);
    open();
    source->succeed();
    for (auto* r : rows()) {
        auto item = r->data().as<RankingRow>();
        // Three of the seven rows hold a person; the empty ones have no kind to compare. The three
        // are known friends, yet without a user name they don't count as such.
        if (item->row.entry) {
            EXPECT_EQ(item->row.playerType, RankingWindow::PLAYER_RANDOM);
        }
    }
}

TEST_F(LeaderboardPopupTest, AFailedReadingAlertsAndOffersARetry) {
    friends(3);
    open();
    source->fail();
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].title, "Erreur");
    EXPECT_EQ(dialogs.alerts[0].message, "Vérifie ta connexion et réessaye.");
    EXPECT_FALSE(popup->spinner()->visible());
    EXPECT_TRUE(popup->retryButton()->visible());
    EXPECT_EQ(popup->pageList()->numItems(), 0);

    ASSERT_TRUE(s.ts.tap(*popup->retryButton()));
    // One reading from open() and one from the button, which repeats the request without reopening
    // the popup.
    EXPECT_EQ(source->readings, 2);
    EXPECT_FALSE(popup->retryButton()->visible());
    EXPECT_TRUE(popup->spinner()->isTurning());
    source->succeed();
    EXPECT_EQ(rows().front()->nameField()->text(), "Ami 1");
}

TEST_F(LeaderboardPopupTest, ASilentSocialSideKeepsTheSpinnerTurning) {
    friends(3);
    open();
    // Two seconds at 60 frames a second. A full turn takes five, so the wheel can't be back at
    // rotation 0 when it is checked below.
    s.frames(120);
    EXPECT_TRUE(popup->spinner()->isTurning());
    EXPECT_NE(popup->spinner()->rotation(), 0.0);
    EXPECT_EQ(popup->pageList()->numItems(), 0);
}

TEST_F(LeaderboardPopupTest, PicturesReplaceThePlaceholderWhenTheyArrive) {
    friends(3);
    open();
    source->succeed();
    // These renderers are used before and after the picture arrives, which works because no page
    // is turned in between.
    auto r = rows();
    EXPECT_EQ(r[0]->picture()->name(), "profile_picture");
    EXPECT_TRUE(r[0]->isWaitingForPicture());
    EXPECT_FALSE(r[3]->picture()->visible()) << "an empty row has no picture";
    source->arrive(0, 0xFFFF8800);
    EXPECT_EQ(r[0]->picture()->name(), "friendPicture");
    EXPECT_EQ(r[0]->picture()->texture(), source->people[0].picture);
    EXPECT_FALSE(r[0]->isWaitingForPicture());
    EXPECT_EQ(r[1]->picture()->name(), "profile_picture");
}

TEST_F(LeaderboardPopupTest, ALatePictureNeverLandsOnAnotherRow) {
    friends(10);
    open();
    source->succeed();
    // The page is turned while Ami 1's picture is still awaited. The first renderer now shows Ami
    // 8 and must not take what was asked for the row before.
    ASSERT_TRUE(s.ts.tap(*popup->downArrow()));
    auto r = rows();
    EXPECT_EQ(r[0]->nameField()->text(), "Ami 8");
    source->arrive(0, 0xFF00FF00);  // Ami 1's picture, now off the page
    for (auto* row : r) {
        EXPECT_NE(row->picture()->texture(), source->people[0].picture);
    }
    // No listener is left on the record either, so a row that has moved on isn't called again for
    // its former person.
    EXPECT_EQ(source->people[0].record->hasEventListener("complete"), false);
}

TEST_F(LeaderboardPopupTest, AnswersToAnEarlierReadingOrAfterDestroyAreDropped) {
    friends(3);
    open();
    // Copied, because the next getLeaderboard() puts its own callback in `pendingSuccess` and the
    // first one would be lost.
    auto stale = source->pendingSuccess;
    popup->getLeaderboard();
    stale();  // the first reading answers late
    EXPECT_EQ(popup->pageList()->numItems(), 0);
    EXPECT_TRUE(popup->spinner()->isTurning());
    source->succeed();
    // Three friends and four empty rows: the list is filled up to a whole page.
    EXPECT_EQ(popup->pageList()->numItems(), 7);

    popup->getLeaderboard();
    auto late = source->pendingSuccess;
    fw::PopUpManager::instance().removePopUp(popup.get(), false);
    popup->destroy();
    // Drops the fixture's hold on the popup before the answer is sent, so the callback must cope
    // with a popup that may no longer exist.
    popup.reset();
    late();  // the popup is gone: nothing happens
    for (const auto& f : source->people) {
        EXPECT_FALSE(f.record->hasEventListener("complete")) << "no picture wait outlives the popup";
    }
}

TEST_F(LeaderboardPopupTest, CloseRemovesItAndAReopenStartsOver) {
    friends(10);
    open();
    source->succeed();
    ASSERT_TRUE(s.ts.tap(*popup->downArrow()));
    ASSERT_TRUE(s.ts.tap(*popup->closeButton()));
    EXPECT_FALSE(fw::PopUpManager::instance().isPopUp(popup.get()));
    // An answer after closing still fills the closed popup.
    fw::PopUpManager::instance().addPopUp(popup, true, true);
    // The same object is read again after being closed on its second page. The new answer has to
    // take it back to rank 1 instead of going on from rank 8.
    popup->getLeaderboard();
    EXPECT_EQ(popup->pageList()->numItems(), 0) << "the board is emptied for the new reading";
    source->succeed();
    EXPECT_EQ(rows().front()->rankField()->text(), "#1");
    EXPECT_EQ(popup->currentDisplayedRank(), 1);
    ASSERT_TRUE(s.ts.tap(*popup->inviteButton()));
    EXPECT_EQ(source->invites, 1);
}

TEST_F(LeaderboardPopupTest, OddListsGiveASaneBoard) {
    // Missing names, duplicate ids (the player's twice), NaN and negative distances, ten thousand people.
    source->add("", "x", 10);
    source->add("Moi", "me", 10);
    source->add("Moi bis", "me", 20);
    source->add("Neg", "n", -5);
    source->add("NaN", "nan", std::nan(""));
    // With the five above this makes 10 005 people, and P0 is at rank 6.
    for (int i = 0; i < 10000; ++i) {
        source->add("P" + std::to_string(i), "p" + std::to_string(i), i);
    }
    link("me", 77);
    open();
    source->succeed();
    auto r = rows();
    EXPECT_EQ(r[0]->nameField()->text(), "");
    // The stored best of 77 goes to the first row with the player's id. The second row with that
    // id keeps its listed 20, and a distance that is not a number is shown as 0.
    EXPECT_EQ(r[1]->distanceField()->text(), "77 M");
    EXPECT_EQ(r[2]->distanceField()->text(), "20 M");
    EXPECT_EQ(r[3]->distanceField()->text(), "-5 M");
    EXPECT_EQ(r[4]->distanceField()->text(), "0 M");
    int turns = 0;
    // The limit keeps the test from running for ever if the arrow should stay visible.
    while (popup->downArrow()->visible() && turns < 2000) {
        ASSERT_TRUE(s.ts.tap(*popup->downArrow()));
        ++turns;
    }
    // 10 005 people: the last page starts at 1 + 7 x 1429 and shows two of them.
    EXPECT_EQ(turns, 1429);
    EXPECT_EQ(popup->currentDisplayedRank(), 10004);
    // Five people come before P0, so rank 10004 is P9998, whose distance is 9998 too. The first 19
    // characters cover this row up to the space after "9 998", without its M.
    EXPECT_EQ(page().substr(0, 19), "#10004 P9998 9 998 ");
}

TEST_F(LeaderboardPopupTest, ScreenshotWithTenFriendsAndTheirPictures) {
    const char* names[] = {"Léa",  "Hugo",  "Moi",  "Chloé",   "Nathan",
                           "Inès", "Louis", "Jade", "Gabriel", "Zoé"};
    const std::uint32_t colours[] = {0xFFFF5A5A, 0xFF4AA8FF, 0xFFFFC83D, 0xFF5CC75B, 0xFF8E5CF7,
                                     0xFFFF6FB5, 0xFF3FA9F5, 0xFFF5A623, 0xFF7CCB5B, 0xFFB07A4F};
    for (int i = 0; i < 10; ++i) {
        // The third person is the player, listed with 2345 - 2 x 211 = 1923. The stored best of
        // 1934 takes its place and still lies between the neighbours' 2134 and 1712, so the
        // picture shows a board in falling order.
        const std::string id = i == 2 ? "me" : "f" + std::to_string(i);
        source->add(names[i], id, 2345.0 - 211 * i);
        source->friendIds.insert(id);
    }
    link("me", 1934);
    open();
    source->succeed();
    s.frames(1);
    // Pictures come for all ten people although the page shows seven; the last three have no row
    // to land on. The frame before this gives the rows time to be built, and the two after it let
    // the pictures be drawn.
    for (int i = 0; i < 10; ++i) {
        source->arrive(static_cast<std::size_t>(i), colours[i]);
    }
    s.frames(2);
    EXPECT_TRUE(
        test::GoldenImage::matches(test::GoldenImage::render(s.ts.engine(), 480, 320), "ranking_popup"));
}

}  // namespace
}  // namespace zindo::orvid
