/*
 * Tests the friend records a User keeps: reading a ranking, merging a newer one, invite
 * suggestions and game requests. Lists go in as the JSON text of a network reply and come out as
 * Friend objects with a position counted from 1. Reading is all or nothing, so a bad entry leaves
 * the earlier list and score untouched. A merge keeps existing Friend objects, which lets callers
 * hold on to them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "orvid/data/User.h"
#include "platform/core/Random.h"
#include "tests/src/orvid/services/facebook/SocialTestBed.h"

namespace zindo::orvid {
namespace {

using Json = nlohmann::json;

// Builds a reply in the given order, without sorting: {"2", 900} becomes an entry with that score
// and a user of id "2" named "P2".
std::string scores(const std::vector<std::pair<std::string, double>>& entries) {
    Json data = Json::array();
    for (const auto& [id, score] : entries) {
        data.push_back({{"score", score}, {"user", {{"id", id}, {"name", "P" + id}}}});
    }
    return Json{{"data", data}}.dump();
}

// Writes each record as id@position, so one comparison covers order and numbering: "2@1" is friend
// 2 in first place.
std::vector<std::string> ids(const std::vector<std::shared_ptr<Friend>>& list) {
    std::vector<std::string> out;
    for (const auto& f : list) {
        out.push_back(f->id() + "@" + std::to_string(f->position()));
    }
    return out;
}

class FriendRecords : public ::testing::Test {
protected:
    // No network client: records load no pictures, so the tests see the records alone.
    test::SocialTestBed bed{false};
    std::shared_ptr<User> user = std::make_shared<User>();
};

// The player's line fills two places: a Friend in the list and the score and position of the User
// itself.
TEST_F(FriendRecords, TheListFollowsTheScoresOrderWithThePlayersOwnEntryAsAFriendOfItsOwn) {
    user->init("Camille Martin", "1");
    // Saved before friend 3 exists as a record; the date is attached when the list brings that id.
    user->saveFriend("3", 1234.0);
    ASSERT_TRUE(user->addFriends(scores({{"2", 900}, {"1", 700}, {"3", 400.5}})));
    EXPECT_EQ(ids(user->friends()), (std::vector<std::string>{"2@1", "1@2", "3@3"}));
    EXPECT_EQ(user->score(), 700);
    EXPECT_EQ(user->position(), 2);
    auto own = user->getFriendByFBID("1");
    ASSERT_TRUE(own);
    EXPECT_NE(own.get(), user.get()) << "the player's entry is a Friend of its own";
    EXPECT_EQ(own->score(), 700);
    EXPECT_EQ(user->getFriendByFBID("3")->requestSentDate(), 1234.0);
    EXPECT_EQ(user->getFriendByFBID("3")->score(), 400.5);
    EXPECT_EQ(user->getFriendByFBID("2")->requestSentDate(), 0);
    EXPECT_EQ(user->getFriendByFBID("9"), nullptr);
}

// -1 means that no list has named the player yet. An empty list is valid: it removes the friends
// but not the player's last known score and place.
TEST_F(FriendRecords, AListWithoutThePlayerOrEmptyLeavesThePlayersScoreAsItWas) {
    user->init("Camille", "1");
    ASSERT_TRUE(user->addFriends(scores({{"2", 900}})));
    EXPECT_EQ(user->score(), -1);
    EXPECT_EQ(user->position(), -1);
    ASSERT_TRUE(user->addFriends(scores({{"1", 50}})));
    ASSERT_TRUE(user->addFriends(R"({"data":[]})"));
    EXPECT_TRUE(user->friends().empty());
    EXPECT_EQ(user->score(), 50);
    EXPECT_EQ(user->position(), 1);
}

TEST_F(FriendRecords, AMergeRenumbersKeepsTheRecordsAndPlacesAbsentFriendsByTheirOldPosition) {
    user->init("Camille", "1");
    ASSERT_TRUE(user->addFriends(scores({{"2", 900}, {"3", 800}, {"4", 700}, {"5", 100}})));
    auto two = user->getFriendByFBID("2");
    auto three = user->getFriendByFBID("3");
    // 3 and 2 swap; 4 is missing; 6 is new; 5 moves up.
    ASSERT_TRUE(user->updateFriendsScore(scores({{"3", 950}, {"2", 900}, {"5", 850}, {"6", 10}})));
    auto order = ids(user->friends());
    ASSERT_EQ(order.size(), 5u);
    // 5 (new place 3) and 4 (old place 3) share the place: either may come first.
    if (order[2] == "4@3") {
        // Brings both permitted orders into one before comparing.
        std::swap(order[2], order[3]);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"3@1", "2@2", "5@3", "4@3", "6@4"}));
    // Compares the pointers, not the contents: the same object must have been updated.
    EXPECT_EQ(user->getFriendByFBID("2"), two) << "records and their pictures are kept";
    EXPECT_EQ(user->getFriendByFBID("3"), three);
    EXPECT_EQ(three->score(), 950);
    EXPECT_EQ(user->getFriendByFBID("4")->score(), 700) << "absent: keeps its old score";
}

TEST_F(FriendRecords, MalformedListsAreRefusedAndChangeNothing) {
    user->init("Camille", "1");
    ASSERT_TRUE(user->addFriends(scores({{"2", 900}, {"1", 5}})));
    Json huge = Json::array();
    // 5001 entries that are well formed one by one, so their number is the reason for the refusal.
    for (int i = 0; i < 5001; ++i) {
        huge.push_back({{"score", i}, {"user", {{"id", std::to_string(i + 1)}, {"name", "x"}}}});
    }
    const std::string bad[] = {
        "",
        "not json",
        "[]",
        R"({"data":{}})",
        R"({"nodata":[]})",
        R"({"data":[1]})",
        R"({"data":[{"user":{"id":"3","name":"a"}}]})",
        R"({"data":[{"score":"12","user":{"id":"3","name":"a"}}]})",
        R"({"data":[{"score":12,"user":{"id":3,"name":"a"}}]})",
        R"({"data":[{"score":12,"user":{"id":"3"}}]})",
        R"({"data":[{"score":12,"user":"3"}]})",
        R"({"data":[{"score":12,"user":{"id":"../../etc","name":"a"}}]})",
        R"({"data":[{"score":12,"user":{"id":"1","name":"me"}},{"score":1,"user":{"id":"3?x=1","name":"a"}}]})",
        Json{{"data", huge}}.dump(),
    };
    for (const auto& text : bad) {
        // Cut to 80 characters, or the huge list would fill the failure message.
        SCOPED_TRACE(text.substr(0, 80));
        EXPECT_FALSE(user->addFriends(text));
        EXPECT_FALSE(user->updateFriendsScore(text));
        // One bad row starts with a valid entry giving the player 12 points. The score staying at
        // 5 shows that the whole list is checked before anything is written.
        EXPECT_EQ(ids(user->friends()), (std::vector<std::string>{"2@1", "1@2"}));
        EXPECT_EQ(user->score(), 5);
    }
}

TEST_F(FriendRecords, PictureSizesOutsideTheFourThrowAndNoLoadIsStartedWhenNotAsked) {
    auto f = std::make_shared<Friend>("Léo", "2");
    // Caught by hand because the message is compared too, not just the type.
    try {
        f->getImage(4);
        FAIL() << "size 4 accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "This size is not valid : 4");
    }
    EXPECT_THROW(f->getImage(-1), std::invalid_argument);
    EXPECT_EQ(f->getImage(3, false), nullptr);
    EXPECT_FALSE(f->isLoading(3));
    EXPECT_EQ(FacebookPictureManager::getInstance().runningDownloads(), 0u);
}

// Friends without the game get ids from 100, those with it from 200, so the first digit tells them
// apart as long as each group stays below a hundred.
std::vector<Facebook::FriendItem> items(int uninstalled, int installed) {
    std::vector<Facebook::FriendItem> out;
    for (int i = 0; i < uninstalled; ++i) {
        out.push_back(
            {std::to_string(100 + i), {{"first_name", "U" + std::to_string(i)}, {"installed", false}}});
    }
    for (int i = 0; i < installed; ++i) {
        out.push_back(
            {std::to_string(200 + i), {{"first_name", "I" + std::to_string(i)}, {"installed", true}}});
    }
    return out;
}

// The number kept is the smaller of five and the friends without the game: 8 gives 5, 3 gives 3, 0
// gives 0. Those who have it do not fill empty places.
TEST_F(FriendRecords, InviteSuggestionsAreTheFriendsWithoutTheGameShuffledAndCutToFive) {
    struct Case {
        int uninstalled;
        int installed;
        std::size_t kept;
    };
    for (const Case& c : {Case{8, 3, 5}, Case{3, 4, 3}, Case{0, 2, 0}, Case{5, 0, 5}}) {
        SCOPED_TRACE(c.uninstalled);
        User u;
        fw::Random random(7);
        u.addFriendsToInvite(items(c.uninstalled, c.installed), random);
        ASSERT_EQ(u.friendsToInvite().size(), c.kept);
        std::set<std::string> seen;
        for (const auto& f : u.friendsToInvite()) {
            EXPECT_EQ(f->id()[0], '1') << "only friends without the game";
            seen.insert(f->id());
        }
        EXPECT_EQ(seen.size(), c.kept) << "no friend twice";
    }
    // A missing "installed" counts as not installed; an unsafe id is never suggested.
    User u;
    fw::Random random(1);
    // "301" has no "installed" field and is kept; "x/1" would qualify by that field but is dropped
    // for its id.
    u.addFriendsToInvite({{"301", {{"first_name", "A"}}}, {"x/1", {{"installed", false}}}}, random);
    ASSERT_EQ(u.friendsToInvite().size(), 1u);
    EXPECT_EQ(u.friendsToInvite()[0]->name(), "A");
}

TEST_F(FriendRecords, TheInviteShuffleIsSeededAndUniform) {
    // Uses a new User and generator for each seed, so the result depends on the seed alone.
    auto order = [](std::uint64_t seed) {
        User u;
        fw::Random random(seed);
        u.addFriendsToInvite(items(8, 0), random);
        std::vector<std::string> out;
        for (const auto& f : u.friendsToInvite()) {
            out.push_back(f->id());
        }
        return out;
    };
    EXPECT_EQ(order(11), order(11));
    EXPECT_NE(order(11), order(12));
    // Each of the eight lands first about one time in eight, and each is kept about five times in eight.
    std::map<std::string, int> first;
    std::map<std::string, int> kept;
    // With 4000 runs each friend should be first about 500 times and kept about 2500 times. The
    // margins of 120 and 160 are more than five standard deviations, and the seeds are fixed, so
    // the outcome does not vary between runs.
    const int runs = 4000;
    for (int seed = 1; seed <= runs; ++seed) {
        auto o = order(static_cast<std::uint64_t>(seed));
        ++first[o[0]];
        for (const auto& id : o) {
            ++kept[id];
        }
    }
    ASSERT_EQ(first.size(), 8u);
    for (const auto& [id, n] : first) {
        EXPECT_NEAR(n, runs / 8.0, runs * 0.03) << id;
        EXPECT_NEAR(kept[id], runs * 5 / 8.0, runs * 0.04) << id;
    }
}

TEST_F(FriendRecords, ASecondRequestFromTheSameFriendIsQueuedForDeletionOnce) {
    bed.start();
    auto& fb = Facebook::getInstance();
    user->init("Camille", "1");
    ASSERT_TRUE(user->addFriends(scores({{"2", 900}, {"3", 800}})));
    // Friend 2 takes 701 as its pending request, and 702 goes to deletion, once although listed
    // twice. 703 comes from an id outside the list, "../x" is an unsafe request id, and in 704 the
    // sender is a text instead of an object.
    const Json requests = {{"data",
                            {{{"id", "701"}, {"from", {{"id", "2"}}}},
                             {{"id", "702"}, {"from", {{"id", "2"}}}},
                             {{"id", "702"}, {"from", {{"id", "2"}}}},
                             {{"id", "703"}, {"from", {{"id", "9"}}}},
                             {{"id", "../x"}, {"from", {{"id", "3"}}}},
                             {{"id", "704"}, {"from", "3"}}}}};
    // Bad entries are skipped and the call still succeeds, unlike a score list, which one bad
    // entry spoils. It returns false when "data" itself is no list, as in the last check.
    ASSERT_TRUE(user->updateFriendsWithRequests(requests.dump()));
    EXPECT_EQ(user->getFriendByFBID("2")->pendingRequestID(), "701");
    EXPECT_FALSE(user->getFriendByFBID("3")->pendingRequestID().has_value())
        << "malformed or unsafe: skipped";
    ASSERT_EQ(user->getFriendsWithRequest().size(), 1u);
    EXPECT_EQ(fb.queuedRequests(), 1u) << "702 once; 703 is from no friend of the list";
    EXPECT_FALSE(user->updateFriendsWithRequests("{\"data\":3}"));
}

}  // namespace
}  // namespace zindo::orvid
