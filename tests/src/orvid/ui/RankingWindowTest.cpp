/*
 * Checks the static functions of RankingWindow that turn a list of entries into rows, so no window
 * is built. One group picks the three rows around the player, another fills pages of seven and
 * works out their arrows and page turns, and withLocalBest prepares the entries before rows are
 * made from them. Most row tests flatten the result with describe into "rank:name/type", so one
 * string compares order, rank, name and kind together.
 */
#include "orvid/ui/RankingWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zindo::orvid {
namespace {

using Entries = std::vector<RankingWindow::Entry>;

// A list of n people named "p1".."pn" with ids "id1".."idn" and distances 100, 90, ...
Entries people(int n) {
    Entries list;
    for (int i = 1; i <= n; ++i) {
        // The steps of 10 go below zero from the twelfth person on (100 - 110 = -10), so long
        // lists also carry negative distances.
        list.push_back({"p" + std::to_string(i), "id" + std::to_string(i), 100.0 - 10 * (i - 1)});
    }
    return list;
}

// The separator goes in front of each row but the first, as out is empty only then. A row without
// a playerType gets no "/" part, which is how filler rows differ from people in the expected
// strings.
std::string describe(const std::vector<RankingWindow::Row>& rows) {
    std::string out;
    for (const auto& r : rows) {
        out += (out.empty() ? "" : " ") + std::to_string(r.rank) + ":" + r.name;
        if (r.playerType) {
            out += "/" + std::to_string(*r.playerType);
        }
    }
    return out;
}

TEST(RankingWindowTest, MiniShowsThreeRowsAroundThePlayer) {
    struct Case {
        const char* name;
        int size;
        std::string player;
        const char* rows;
    };
    // In the mini list /1 marks the player and /2 anyone else. The window of three slides inward
    // at either end: the last of five gives ranks 3 to 5, not 4 to 6. When no entry has the
    // player's id, the first three are shown and none is marked /1.
    const Case cases[] = {
        {"five, player third", 5, "id3", "2:p2/2 3:p3/1 4:p4/2"},
        {"five, player first", 5, "id1", "1:p1/1 2:p2/2 3:p3/2"},
        {"five, player last", 5, "id5", "3:p3/2 4:p4/2 5:p5/1"},
        {"five, player second", 5, "id2", "1:p1/2 2:p2/1 3:p3/2"},
        {"two, player last", 2, "id2", "1:p1/2 2:p2/1"},
        {"two, player first", 2, "id1", "1:p1/1 2:p2/2"},
        {"only the player", 1, "id1", "1:p1/1"},
        {"four, no entry for the player", 4, "id9", "1:p1/2 2:p2/2 3:p3/2"},
        {"four, state linked to no account", 4, "", "1:p1/2 2:p2/2 3:p3/2"},
        {"empty list", 0, "id1", ""},
        {"ten thousand, player in the middle", 10000, "id5000", "4999:p4999/2 5000:p5000/1 5001:p5001/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(RankingWindow::miniRows(people(c.size), c.player)), c.rows);
    }
}

TEST(RankingWindowTest, ThePlayersRowShowsTheLocalBestWithoutMoving) {
    Entries list = {{"Ana", "a", 500}, {"Me", "me", 120}, {"Bo", "b", 50}};
    // Both values fall between the neighbours' 500 and 50. 80 is also below the stored 120, so the
    // local best replaces the entry's score even when it is lower.
    for (double best : {300.0, 80.0}) {
        const auto entries = RankingWindow::withLocalBest(list, "me", best);
        const auto rows = RankingWindow::miniRows(entries, "me");
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1].name, "Me");
        EXPECT_EQ(rows[1].score, static_cast<std::int32_t>(best));
        EXPECT_EQ(rows[0].score, 500);
    }
    // No entry for the player: nothing changes.
    EXPECT_EQ(RankingWindow::withLocalBest(list, "", 999)[1].score, 120);
}

TEST(RankingWindowTest, DuplicateIdsGiveThePlayerTheFirstOnly) {
    Entries list = {{"Ana", "a", 500}, {"Me", "me", 120}, {"Me again", "me", 110}, {"Bo", "b", 50}};
    // Entries 1 and 2 share the id "me". Only the first takes the 300, and playerIndex has to name
    // that same entry, or the score and the highlighted row would part.
    const auto entries = RankingWindow::withLocalBest(list, "me", 300);
    EXPECT_EQ(entries[1].score, 300);
    EXPECT_EQ(entries[2].score, 110);
    EXPECT_EQ(RankingWindow::playerIndex(entries, "me"), 1u);
}

TEST(RankingWindowTest, ScoresAreTruncatedAndOddNumbersGiveZero) {
    Entries list = {{"A", "a", 1234.9},
                    {"B", "b", -3.7},
                    {"C", "c", std::nan("")},
                    {"D", "d", std::numeric_limits<double>::infinity()},
                    {"", "e", 1e12}};
    const auto rows = RankingWindow::pageRows(list, 1, "x", {});
    EXPECT_EQ(rows[0].score, 1234);
    // Truncation goes toward zero, so -3.7 becomes -3 where rounding down would give -4.
    EXPECT_EQ(rows[1].score, -3);
    // C++ leaves the conversion of NaN or infinity to an integer undefined, so these need a
    // defined result of their own.
    EXPECT_EQ(rows[2].score, 0);
    EXPECT_EQ(rows[3].score, 0);
    EXPECT_EQ(rows[4].name, "");  // a friend without a name keeps an empty name, not the empty-row mark
    EXPECT_TRUE(rows[4].entry.has_value());
}

TEST(RankingWindowTest, PagesOfSevenWithTheirArrows) {
    struct Case {
        const char* name;
        int size;
        std::int32_t firstRank;
        const char* rows;
        bool down;
        bool up;
    };
    // A short page is filled up to seven rows whose ranks keep counting: ten friends from rank 8
    // give 8 to 10, then fillers 11 to 14. showsDown sees only the rows, so exactly seven friends
    // still light the down arrow, although turnPage has no further page for that length.
    const Case cases[] = {
        {"ten friends, first page", 10, 1, "1:p1/0 2:p2/0 3:p3/0 4:p4/0 5:p5/0 6:p6/0 7:p7/0", true, false},
        {"ten friends, second page", 10, 8,
         "8:p8/0 9:p9/0 10:p10/0 11:- - - -  12:- - - -  13:- - - -  14:- - - - ", false, true},
        {"seven friends", 7, 1, "1:p1/0 2:p2/0 3:p3/0 4:p4/0 5:p5/0 6:p6/0 7:p7/0", true, false},
        {"no friends", 0, 1, "1:- - - -  2:- - - -  3:- - - -  4:- - - -  5:- - - -  6:- - - -  7:- - - - ",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No id made by people() is "me" and the lambda accepts everyone, so each real row is of
        // kind 0.
        const auto rows = RankingWindow::pageRows(people(c.size), c.firstRank, "me",
                                                  [](const std::string&) { return true; });
        EXPECT_EQ(describe(rows), c.rows);
        EXPECT_EQ(RankingWindow::showsDown(rows), c.down);
        EXPECT_EQ(RankingWindow::showsUp(c.firstRank), c.up);
    }
}

TEST(RankingWindowTest, RowKindsOnAPage) {
    const Entries list = {{"Me", "me", 10}, {"Friend", "f", 9}, {"Stranger", "s", 8}};
    const auto knows = [](const std::string& id) { return id == "f"; };
    // 34 characters reach just past the first dash of row four, enough to show that the fillers
    // start there.
    EXPECT_EQ(describe(RankingWindow::pageRows(list, 1, "me", knows)).substr(0, 34),
              "1:Me/1 2:Friend/0 3:Stranger/2 4:-");
    // A state linked to no account: every row takes the other kind, even a friend's.
    EXPECT_EQ(describe(RankingWindow::pageRows(list, 1, "", knows)).substr(0, 34),
              "1:Me/2 2:Friend/2 3:Stranger/2 4:-");
}

TEST(RankingWindowTest, PageTurnsStayWithinTheList) {
    struct Case {
        std::int32_t from;
        bool down;
        std::size_t length;
        std::optional<std::int32_t> to;
    };
    // Down moves seven ranks on only if that rank exists: from 1, a length of 8 gives 8 but a
    // length of 7 gives nothing. Up moves seven back and stops at 1, so from 3 it gives 1 and not
    // -4.
    const Case cases[] = {
        {1, true, 10, 8},   {8, false, 10, 1},   {8, true, 10, std::nullopt}, {1, true, 7, std::nullopt},
        {1, true, 8, 8},    {1, false, 10, 1},   {1, true, 0, std::nullopt},  {3, false, 10, 1},
        {15, true, 30, 22}, {22, false, 30, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.down ? " down" : " up") + " of " + std::to_string(c.length));
        EXPECT_EQ(RankingWindow::turnPage(c.from, c.down, c.length), c.to);
    }
}

}  // namespace
}  // namespace zindo::orvid
