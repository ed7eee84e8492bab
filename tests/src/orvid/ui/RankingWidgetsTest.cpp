// The mini ranking, the ranking button and the login button in a running application's frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/ui/LeaderboardMini.h"
#include "orvid/ui/LeaderboardMiniItemRenderer.h"
#include "orvid/ui/LoadingWheel.h"
#include "orvid/ui/LoginButton.h"
#include "orvid/ui/RankingButton.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "support/GoldenImage.h"
#include "support/ranking/FakeRankingSource.h"
#include "support/shop/ShopScene.h"

namespace zindo::orvid {
namespace {

// The widgets read two places that a test must set up together: the source gives the listed
// people, and the store gives the player's id and local best. The stage is declared first and so
// is destroyed last, after the minis and the source.
class RankingWidgetsTest : public ::testing::Test {
protected:
    // The reset comes first, as it would otherwise undo the name and the best set after it.
    void link(const std::string& username, std::int32_t best) {
        s.store().resetData();
        s.store().getDataState().setUsername(username);
        s.store().setHighScore(best);
    }
    // Five people "A".."E" with ids "a".."e" and distances 500, 400, ...
    void five() {
        const char* names[] = {"A", "B", "C", "D", "E"};
        for (int i = 0; i < 5; ++i) {
            source->add(names[i], std::string(1, static_cast<char>('a' + i)), 500.0 - 100 * i);
        }
    }
    // The mini is built on whatever source is current, so a test that wants a new source must
    // replace it before this call. The fixture keeps a reference for TearDown.
    std::shared_ptr<LeaderboardMini> mini() {
        auto m = std::make_shared<LeaderboardMini>(source);
        s.main->addChild(m);
        minis.push_back(m);
        return m;
    }
    // Steps one frame, then joins the renderers' texts from top to bottom as "#2 B 400 M | #3 C
    // 300 M"; an empty list gives an empty string. The cast relies on the mini's list using this
    // one renderer type.
    std::string rows(LeaderboardMini& m) {
        s.frames(1);
        std::string out;
        for (const auto& r : m.rowList()->itemRenderers()) {
            auto* row = static_cast<LeaderboardMiniItemRenderer*>(r.get());
            out += (out.empty() ? "" : " | ") + row->rankField()->text() + " " + row->nameField()->text() +
                   " " + row->distanceField()->text();
        }
        return out;
    }
    // Runs while the stage still exists. A test that destroys its mini itself has to empty the
    // vector, or the mini would be destroyed a second time here.
    void TearDown() override {
        for (auto& m : minis) {
            m->destroy();
            m->removeFromParent(true);
        }
    }

    test::ShopScene s;
    std::shared_ptr<testing::FakeRankingSource> source = std::make_shared<testing::FakeRankingSource>();
    std::vector<std::shared_ptr<LeaderboardMini>> minis;
};

TEST_F(RankingWidgetsTest, MiniShowsTheWindowAroundThePlayer) {
    struct Case {
        const char* player;
        int size;
        const char* rows;
    };
    // The window is up to three rows: the player with one neighbour on each side, shifted inwards
    // at either end. The player's row shows the local best of 300 even where the listed distance
    // is higher, so A reads 300 M instead of 500 M, yet keeps rank 1 above B's 400 M. An unlisted
    // player such as "z" gets the first three rows with their listed distances.
    const Case cases[] = {
        {"c", 5, "#2 B 400 M | #3 C 300 M | #4 D 200 M"},
        {"a", 5, "#1 A 300 M | #2 B 400 M | #3 C 300 M"},
        {"e", 5, "#3 C 300 M | #4 D 200 M | #5 E 300 M"},
        {"b", 2, "#1 A 500 M | #2 B 300 M"},
        {"a", 1, "#1 A 300 M"},
        {"z", 4, "#1 A 500 M | #2 B 400 M | #3 C 300 M"},
        {"a", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.player) + " of " + std::to_string(c.size));
        source = std::make_shared<testing::FakeRankingSource>();
        const char* names[] = {"A", "B", "C", "D", "E"};
        for (int i = 0; i < c.size; ++i) {
            source->add(names[i], std::string(1, static_cast<char>('a' + i)), 500.0 - 100 * i);
        }
        link(c.player, 300);
        auto m = mini();
        // Turns the spinner on first, so the last check proves that loading hides it, even for an
        // empty list.
        m->setWaiting();
        m->loadFriendScore();
        EXPECT_EQ(rows(*m), c.rows);
        EXPECT_FALSE(m->spinner()->visible());
    }
}

TEST_F(RankingWidgetsTest, ThePlayersMiniRowIsLargerAndShowsTheLocalBest) {
    five();
    // Person 2 is C, the player. With 120 listed and 300 stored, a row showing the listed value
    // would read 120 M.
    source->people[2].entry.score = 120;
    link("c", 300);
    auto m = mini();
    m->loadFriendScore();
    s.frames(1);
    const auto& renderers = m->rowList()->itemRenderers();
    // Stops here if rows are missing, because the next lines index them. The player is in the
    // middle of B, C and D, hence index 1.
    ASSERT_EQ(renderers.size(), 3u);
    auto* me = static_cast<LeaderboardMiniItemRenderer*>(renderers[1].get());
    auto* other = static_cast<LeaderboardMiniItemRenderer*>(renderers[0].get());
    EXPECT_EQ(me->distanceField()->text(), "300 M");
    EXPECT_EQ(me->background()->name(), "bg_ranking_me");
    EXPECT_EQ(other->background()->name(), "bg_ranking_player");
    EXPECT_EQ(me->nameField()->fontSize(), 20);
    EXPECT_EQ(me->distanceField()->fontSize(), 18);
    EXPECT_EQ(other->nameField()->fontSize(), 16);
    EXPECT_EQ(other->distanceField()->fontSize(), 14);
}

// The calls run on one mini without a reset between them, so each expectation depends on the steps
// before it and their order matters.
TEST_F(RankingWidgetsTest, MiniStatesChangeOnlyWhatTheySay) {
    five();
    link("c", 300);
    auto m = mini();
    struct Seen {
        bool spinner, retry, permission;
        int rows;
    };
    auto seen = [&] {
        s.frames(1);
        return Seen{m->spinner()->visible(), m->retryButton()->visible(), m->permissionButton()->visible(),
                    m->rowList()->numItems()};
    };
    auto expect = [&](const char* state, Seen want) {
        SCOPED_TRACE(state);
        const Seen got = seen();
        EXPECT_EQ(got.spinner, want.spinner);
        EXPECT_EQ(got.retry, want.retry);
        EXPECT_EQ(got.permission, want.permission);
        EXPECT_EQ(got.rows, want.rows);
    };
    expect("empty", {false, false, false, 0});
    m->setWaiting();
    expect("waiting", {true, false, false, 0});
    EXPECT_EQ(m->spinner()->secondsPerTurn(), 3.0);
    m->setRetry();
    expect("retry", {false, true, false, 0});
    // Loading fills three rows but leaves the retry button alone; it is the next setWaiting that
    // hides the button and empties the list.
    m->loadFriendScore();
    expect("rows keep the retry button", {false, true, false, 3});
    m->setWaiting();
    expect("waiting again empties the rows", {true, false, false, 0});
    // The callback fails the test if it runs. The spinner is still on from the setWaiting before,
    // which this call does not undo.
    m->setWaitingForPermission([] { ADD_FAILURE() << "the mini never calls it"; });
    expect("permission keeps the spinner", {true, false, true, 0});
}

TEST_F(RankingWidgetsTest, MiniRetryOnlyReports) {
    five();
    auto m = mini();
    int retries = 0;
    m->addEventListener(LeaderboardMini::RETRY, [&](fw::Event&) { ++retries; });
    m->setRetry();
    s.frames(1);
    ASSERT_TRUE(s.ts.tap(*m->retryButton()));
    EXPECT_EQ(retries, 1);
    // The press neither hides the button nor starts a load by itself; whoever listens for RETRY
    // has to do that.
    EXPECT_TRUE(m->retryButton()->visible());
}

TEST_F(RankingWidgetsTest, MiniPermissionAsksEachPressAndLoadsOnTheGrant) {
    five();
    link("c", 300);
    source->granted = false;
    auto m = mini();
    m->setWaitingForPermission();
    s.frames(1);
    ASSERT_TRUE(s.ts.tap(*m->permissionButton()));
    // A second press before any answer sends a second request, as the mini does not hold back
    // repeated presses. The rows still appear just once after the grant.
    ASSERT_TRUE(s.ts.tap(*m->permissionButton()));
    EXPECT_EQ(source->permissionRequests, 2);
    EXPECT_TRUE(m->permissionButton()->visible());
    EXPECT_EQ(m->rowList()->numItems(), 0);
    source->grant();
    EXPECT_FALSE(m->permissionButton()->visible());
    EXPECT_EQ(rows(*m), "#2 B 400 M | #3 C 300 M | #4 D 200 M");
}

TEST_F(RankingWidgetsTest, MiniDropsAnswersAndPictureWaitsWhenDestroyed) {
    five();
    link("c", 300);
    source->granted = false;
    auto m = mini();
    m->setWaitingForPermission();
    // Loading makes the rows wait for their pictures, and the permission button can still be
    // pressed afterwards. Together with the tap below, this leaves both kinds of answer
    // outstanding when the mini goes.
    m->loadFriendScore();
    s.frames(1);
    ASSERT_TRUE(s.ts.tap(*m->permissionButton()));
    // Person 1 is B, the first row of the window around C, so its record has a listener now.
    // Without this check the final loop could pass with nothing ever registered.
    EXPECT_TRUE(source->people[1].record->hasEventListener("complete"));
    m->destroy();
    m->removeFromParent(true);
    // Drops the fixture's reference, and the next line the test's own. It also keeps TearDown from
    // destroying the mini again.
    minis.clear();
    m.reset();
    source->grant();  // the answer arrives after the mini is gone
    source->arrive(1, 0xFFFF0000);
    for (const auto& f : source->people) {
        EXPECT_FALSE(f.record->hasEventListener("complete"));
    }
}

TEST_F(RankingWidgetsTest, RankingButtonShowsThePlayersPlace) {
    struct Case {
        const char* name;
        double listed;  // the player's listed distance, < 0: no entry for the player
        std::int32_t best;
        bool granted;
        const char* rank;
        const char* distance;
        std::int32_t storedBest;
    };
    // The button shows the higher of the listed and the stored distance: 120 against 300 gives 300
    // M, while 450 against 300 gives 450 M and raises the stored best to 450. A player without an
    // entry gets rank 0. Without the permission the texts are still filled in, but hidden behind
    // the permission text.
    const Case cases[] = {
        {"third, local best higher", 120, 300, true, "# 3", "300 M", 300},
        {"third, listed higher raises the best", 450, 300, true, "# 3", "450 M", 450},
        {"no entry for the player", -1, 280, true, "# 0", "280 M", 280},
        {"without the permission", 120, 300, false, "# 3", "300 M", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source = std::make_shared<testing::FakeRankingSource>();
        source->add("A", "a", 900);
        source->add("B", "b", 800);
        if (c.listed >= 0) {
            source->add("Moi", "me", c.listed);
        }
        // Someone below the player, so that third place is not also the last.
        source->add("D", "d", 10);
        source->granted = c.granted;
        link("me", c.best);
        // Set after link, which begins by resetting the store.
        s.store().getDataState().setPlayerTag("Zindo Fan");
        auto button = std::make_shared<RankingButton>(source);
        s.main->addChild(button);
        s.frames(1);
        EXPECT_EQ(button->titleField()->text(), "CLASSEMENT");
        EXPECT_EQ(button->rankField()->text(), c.rank);
        EXPECT_EQ(button->bestField()->text(), c.distance);
        EXPECT_EQ(button->tagField()->text(), "Zindo Fan");
        EXPECT_EQ(s.store().getPlayerHighScore(), c.storedBest);
        EXPECT_EQ(button->rankField()->visible(), c.granted);
        EXPECT_EQ(button->bestField()->visible(), c.granted);
        EXPECT_EQ(button->permissionField()->visible(), !c.granted);
        int asked = 0;
        button->addEventListener(RankingButton::DISPLAY_LEADERBOARD, [&](fw::Event&) { ++asked; });
        ASSERT_TRUE(s.ts.tap(*button));
        EXPECT_EQ(asked, 1);
        // Done inside the loop because the next case puts its button at the same default position.
        button->destroy();
        button->removeFromParent(true);
    }
}

TEST_F(RankingWidgetsTest, LoginButtonInvitesForThreeHundredCoinsAndOnlyReports) {
    auto button = std::make_shared<LoginButton>();
    s.main->addChild(button);
    s.frames(1);
    EXPECT_EQ(button->invitationField()->text(), "CONNECTE TOI À FACEBOOK");
    EXPECT_EQ(button->rewardField()->text(), "REÇOIS 300");
    int triggered = 0;
    button->addEventListener(fw::Event::TRIGGERED, [&](fw::Event&) { ++triggered; });
    ASSERT_TRUE(s.ts.tap(*button));
    EXPECT_EQ(triggered, 1);
    // The button writes no log entry of its own, so a holder that logs the press does not count it
    // twice.
    EXPECT_TRUE(s.logged().empty()) << "its holder logs the press";
    button->removeFromParent(true);
}

TEST_F(RankingWidgetsTest, ScreenshotOfTheMiniInEachStateAndTheButtons) {
    five();
    link("c", 300);
    const std::uint32_t colours[] = {0xFFFF5A5A, 0xFF4AA8FF, 0xFFFFC83D, 0xFF5CC75B, 0xFF8E5CF7};
    auto place = [&](const std::shared_ptr<fw::DisplayObject>& o, double x, double y) {
        o->setX(x);
        o->setY(y);
    };
    // Five minis share one source and differ only in the calls made on them. They stand in columns
    // at x 10 and 250 and rows at y 8, 110 and 212, leaving the lower right for the two half-size
    // buttons.
    auto empty = mini();
    place(empty, 10, 8);
    auto waiting = mini();
    waiting->setWaiting();
    place(waiting, 250, 8);
    auto retry = mini();
    retry->setRetry();
    place(retry, 10, 110);
    auto permission = mini();
    permission->setWaitingForPermission();
    place(permission, 250, 110);
    auto filled = mini();
    filled->loadFriendScore();
    place(filled, 10, 212);
    s.frames(1);
    // Indices 1 to 3 are B, C and D, the rows shown around C. The frame before lets the rows
    // appear first, so the pictures arrive late, as they would from a network.
    for (std::size_t i = 1; i < 4; ++i) {
        source->arrive(i, colours[i]);
    }
    auto login = std::make_shared<LoginButton>();
    login->setScale(0.5);
    place(login, 250, 212);
    s.main->addChild(login);
    // Set before the ranking button is made, so that the picture shows its rank and distance
    // instead of the permission text.
    source->granted = true;
    s.store().getDataState().setPlayerTag("Zindo Fan");
    auto ranking = std::make_shared<RankingButton>(source);
    ranking->setScale(0.5);
    place(ranking, 370, 212);
    s.main->addChild(ranking);
    s.frames(2);
    EXPECT_TRUE(
        test::GoldenImage::matches(test::GoldenImage::render(s.ts.engine(), 480, 320), "ranking_widgets"));
}

}  // namespace
}  // namespace zindo::orvid
