/*
 * Checks how a record is created, saved as JSON text, loaded and repaired. Most tests edit the
 * parsed form of a fresh record, pass the text to load and compare the properties in memory, while
 * stored shows the saved form. The two forms differ for the checkpoint lists, which are arrays in
 * memory and texts joined by ';' in storage. The repairs list tells whether a load had to change
 * something, and a text that is no record at all throws DataStateError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataStateError.h"
#include "orvid/data/ZindoDataState.h"

namespace zindo::orvid {
namespace {

constexpr std::int64_t kNow = 1766700000000;  // a date in December 2025, beyond 32 bits

// The current time is fixed to kNow, so a date that falls back to now or is capped at now can be
// compared exactly.
std::unique_ptr<DataState> load(const std::string& text, std::vector<std::string>* repairs = nullptr) {
    return DataState::unserialize(text, ZindoDataState::recordClass(), 0, kNow, repairs);
}

nlohmann::json stored(const DataState& state) {
    return nlohmann::json::parse(DataState::serialize(state));
}

// Wraps the data in the other top-level members with valid values, so a test can vary the data
// alone. Null data is possible too and gives a text that must be refused.
std::string recordText(nlohmann::json data) {
    return nlohmann::json{
        {"data", std::move(data)}, {"version", 0}, {"playerTag", ""}, {"username", ""}, {"playedTime", 0}}
        .dump();
}

TEST(ZindoDataStateTest, NewRecordIsStoredWithTheDefaultsOfTheEdition) {
    // std::nullopt asks for the default properties; an empty object, as in
    // MissingPropertyThrowsTheStoreMessage, is taken as it is and stays empty.
    auto state = DataState::create(ZindoDataState::recordClass(), std::nullopt, 0, 0, kNow);
    const auto json = stored(*state);
    const nlohmann::json expected = {{"gold", 150},
                                     {"creationDay", kNow},
                                     {"gamePlayed", 0},
                                     {"highScore", 0},
                                     {"checkPoint", "-1;-1;-1;-1;-1;-1;-1;-1;-1"},
                                     {"payableCheckPoint", ""},
                                     {"magnetLevel", 0},
                                     {"diamondLevel", 0},
                                     {"FBD", 0},
                                     {"FVD", 0},
                                     {"nuboOfferClaimed", false}};
    EXPECT_EQ(json.at("data"), expected);
    EXPECT_EQ(json.at("version"), 0);
    EXPECT_EQ(json.at("playerTag"), "");
    EXPECT_EQ(json.at("username"), "");
    EXPECT_EQ(json.at("playedTime"), 0);
    // The comparison above can't show this, since the JSON library treats an integer and a
    // floating-point number of the same value as equal.
    EXPECT_TRUE(json.at("data").at("creationDay").is_number_integer())
        << "times are stored as 64-bit integers";
}

TEST(ZindoDataStateTest, RoundTripKeepsEveryKeyIncludingUnknownOnes) {
    auto state =
        DataState::create(ZindoDataState::recordClass(), std::nullopt, 7, 0, kNow, "id42", "Zoe", 1234);
    state->getProperties()["futureKey"] = {{"nested", {1, 2, 3}}, {"flag", true}};
    state->getProperties()["futureCount"] = 99;
    state->getProperty(ZindoDataState::CHECK_POINT)[2] = 2;
    state->getProperty(ZindoDataState::PAYABLE_CHECK_POINT).push_back("3a");
    // The date must not lie after kNow, because the load would pull a later one back to kNow and
    // the round trip would no longer be exact.
    state->getProperties()[ZindoDataState::FREE_VIDEO_DATE] = kNow - 5;

    const std::string text = DataState::serialize(*state);
    std::vector<std::string> repairs;
    auto loaded = load(text, &repairs);
    // The message is evaluated only when the check fails, and then the list has a first entry.
    EXPECT_TRUE(repairs.empty()) << repairs.front();
    EXPECT_EQ(stored(*loaded), nlohmann::json::parse(text));
    EXPECT_EQ(loaded->getVersion(), 7);
    EXPECT_EQ(loaded->getUsername(), "id42");
    EXPECT_EQ(loaded->getPlayerTag(), "Zoe");
    EXPECT_EQ(loaded->getPlayedTime(), 1234);
    EXPECT_EQ(loaded->getProperty("futureKey"), state->getProperty("futureKey"));
    EXPECT_EQ(loaded->getProperty(ZindoDataState::FREE_VIDEO_DATE).get<std::int64_t>(), kNow - 5);
}

TEST(ZindoDataStateTest, CheckPointTextsLoadAsNineOrMoreValues) {
    struct Case {
        std::string text;
        std::vector<int> values;
    };
    // A short list is filled up with -1 to nine values, and a longer one keeps its extras. A piece
    // that is no number, the empty one included, reads as 0: "1;x;-1;;7" gives 1, 0, -1, 0, 7 and
    // four times -1. The empty text is a single empty piece, hence 0 followed by eight times -1. A
    // number too large for 32 bits stops at 2147483647.
    const std::vector<Case> cases = {
        {"2;3", {2, 3, -1, -1, -1, -1, -1, -1, -1}},
        {"1;x;-1;;7", {1, 0, -1, 0, 7, -1, -1, -1, -1}},
        {"", {0, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"99999999999;+5", {2147483647, 5, -1, -1, -1, -1, -1, -1, -1}},
        {"1;2;3;4;5;6;7;8;9;10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZindoDataState::unserializecheckPoint(c.text), nlohmann::json(c.values)) << c.text;
    }
    // Writing adds no padding: three values give three pieces, and an empty array gives an empty
    // text.
    EXPECT_EQ(ZindoDataState::serializecheckPoint(nlohmann::json({2, -1, 30000})), "2;-1;30000");
    EXPECT_EQ(ZindoDataState::serializecheckPoint(nlohmann::json::array()), "");
}

// Huge stored texts cost no more than the bounds: the nine values the game uses are read, extra values
// are kept up to the bound, and outside texts are cut and made valid.
TEST(ZindoDataStateTest, HugeTextsAreReadWithinTheirBounds) {
    std::string checkPoints = "2;3";
    for (int i = 0; i < 1000000; ++i) {
        checkPoints += ";7";
    }
    std::string names;
    for (int i = 0; i < 5000; ++i) {
        names += "1pcp" + std::to_string(i) + ";";
    }
    // One name far longer than the others joins the 5000 short ones, so both the number of names
    // and the length of a single name are put to the test.
    names += "2" + std::string(100000, 'n');
    auto json = nlohmann::json::parse(recordText({{"gold", 640}}));
    json["data"]["checkPoint"] = checkPoints;
    json["data"]["payableCheckPoint"] = names;
    json["playerTag"] = std::string(3 << 20, 't');
    std::vector<std::string> repairs;
    auto loaded = load(json.dump(), &repairs);
    const auto& list = loaded->getProperty(ZindoDataState::CHECK_POINT);
    // The text holds 1000002 values, so the list has to stop exactly at the bound, with the first
    // values still in their places.
    ASSERT_EQ(list.size(), ZindoDataState::MAX_CHECK_POINT_VALUES);
    EXPECT_EQ(list[0], 2);
    EXPECT_EQ(list[1], 3);
    EXPECT_EQ(loaded->getProperty(ZindoDataState::PAYABLE_CHECK_POINT).size(), ZindoDataState::MAX_PCP_NAMES);
    EXPECT_EQ(loaded->getPlayerTag().size(), DataState::MAX_PLAYER_TAG_BYTES);
    EXPECT_EQ(loaded->getProperty("gold"), 640) << "the rest is kept";
    // Two lists and the tag were cut, which makes at least three notes.
    EXPECT_GE(repairs.size(), 3u);
    // The bounds hold for the next save too: megabytes of input shrink to less than 4 KB.
    EXPECT_LT(DataState::serialize(*loaded).size(), 4096u);
}

TEST(ZindoDataStateTest, ATagThatIsNotValidUtf8NeverStopsASave) {
    auto state = DataState::create(ZindoDataState::recordClass(), std::nullopt, 0, 0, kNow);
    // Neither byte forms a valid UTF-8 sequence here, and the JSON library by default throws when
    // it has to write such a string. The save replaces each bad byte with U+FFFD, the bytes EF BF
    // BD, and keeps the letters around it.
    state->setPlayerTag("L\xE9o \xFF");
    // A two-byte sequence cut after its first byte, under a key the game doesn't know: the
    // replacement has to cover the whole record, not just the tag.
    state->getProperties()["unknown"] = std::string("\xC3");
    std::string text;
    ASSERT_NO_THROW(text = DataState::serialize(*state));
    auto loaded = load(text);
    EXPECT_EQ(loaded->getPlayerTag(), "L\xEF\xBF\xBDo \xEF\xBF\xBD");
    EXPECT_EQ(loaded->getProperty("gold"), 150);
}

TEST(ZindoDataStateTest, PayableCheckPointTextsDropEmptyPieces) {
    EXPECT_EQ(ZindoDataState::unserializepayableCheckPoint("1a;;2b"), nlohmann::json({"1a", "2b"}));
    // Here the empty text means no names, unlike the checkpoint times, where it yields a first
    // value of 0.
    EXPECT_EQ(ZindoDataState::unserializepayableCheckPoint(""), nlohmann::json::array());
    EXPECT_EQ(ZindoDataState::serializepayableCheckPoint(nlohmann::json({"1a", "2b"})), "1a;2b");
    EXPECT_EQ(ZindoDataState::serializepayableCheckPoint(nlohmann::json::array()), "");
}

TEST(ZindoDataStateTest, MissingPartnerFlagLoadsFalseWithoutARepairNote) {
    auto state = DataState::create(ZindoDataState::recordClass(), std::nullopt, 0, 0, kNow);
    auto json = stored(*state);
    // A missing flag is an ordinary state of a record and leaves no note, whereas a missing gold
    // or creationDay is reported, as the table in the next test shows.
    json["data"].erase("nuboOfferClaimed");
    std::vector<std::string> repairs;
    auto loaded = load(json.dump(), &repairs);
    EXPECT_TRUE(repairs.empty());
    EXPECT_EQ(loaded->getProperty(ZindoDataState::NUBO_OFFER_CLAIMED), false);
    EXPECT_EQ(stored(*loaded)["data"]["nuboOfferClaimed"], false);
}

TEST(ZindoDataStateTest, WrongTypesAndRangesAreRepairedAndReported) {
    struct Case {
        const char* key;
        nlohmann::json storedValue;  // null: the key is left out
        nlohmann::json expected;     // in memory after the load
    };
    // A number out of range moves to the nearest bound: 9 becomes 5 for a level, 1e12 becomes
    // 2147483647 for gold. Fractions are cut, so 12.7 gives 12. A value of another type falls back
    // to the default of its key. Even the right date written as a floating-point number leaves a
    // note, although its value is kept. Both lists are accepted only as texts, so an array in
    // storage is dropped for the default.
    const std::vector<Case> cases = {
        {"gold", "500", 150},
        {"gold", nullptr, 150},
        {"gold", 12.7, 12},
        {"gold", 1e12, 2147483647},
        {"magnetLevel", 9, 5},
        {"diamondLevel", -3, 0},
        {"diamondLevel", true, 0},
        {"highScore", nlohmann::json::array(), 0},
        {"FBD", "yesterday", 0},
        {"FVD", 1766700000000.0, kNow},
        {"FBD", kNow + 30LL * 86400000, kNow},  // a claim after now counts as made now
        {"FBD", -5, 0},
        {"FVD", -9.2e18, 0},
        {"creationDay", 1e300, kNow},
        {"creationDay", nullptr, kNow},
        {"checkPoint", 5, nlohmann::json(std::vector<int>(9, -1))},
        {"checkPoint", nlohmann::json({2, 2}), nlohmann::json(std::vector<int>(9, -1))},
        {"payableCheckPoint", nlohmann::json({"1a"}), nlohmann::json::array()},
        {"payableCheckPoint", 3, nlohmann::json::array()},
        {"nuboOfferClaimed", "yes", false},
    };
    auto fresh = DataState::create(ZindoDataState::recordClass(), std::nullopt, 0, 0, kNow);
    for (const auto& c : cases) {
        // Each case starts from an intact record, so a note in the list can only come from the one
        // key changed here.
        auto json = stored(*fresh);
        if (c.storedValue.is_null()) {
            json["data"].erase(c.key);
        } else {
            json["data"][c.key] = c.storedValue;
        }
        std::vector<std::string> repairs;
        auto loaded = load(json.dump(), &repairs);
        EXPECT_EQ(loaded->getProperty(c.key), c.expected) << c.key << " stored as " << c.storedValue.dump();
        EXPECT_FALSE(repairs.empty()) << c.key << " stored as " << c.storedValue.dump();
    }
}

TEST(ZindoDataStateTest, TopLevelMembersAreRepairedButTheVersionIsKeptAsWritten) {
    std::vector<std::string> repairs;
    // An empty data object is enough for a record, and its missing keys get their defaults. The
    // username has the wrong type and the tag and played time are absent; these three end up empty
    // or 0, while version 3 passes through untouched.
    auto loaded = load(
        nlohmann::json{{"data", nlohmann::json::object()}, {"version", 3}, {"username", 5}}.dump(), &repairs);
    EXPECT_EQ(loaded->getVersion(), 3);
    EXPECT_EQ(loaded->getUsername(), "");
    EXPECT_EQ(loaded->getPlayerTag(), "");
    EXPECT_EQ(loaded->getPlayedTime(), 0);
    EXPECT_EQ(loaded->getProperty("gold"), 150);
    EXPECT_FALSE(repairs.empty());
}

TEST(ZindoDataStateTest, TextsThatAreNoRecordAreRefused) {
    // What makes a record is a complete JSON object whose data member is itself an object. Null
    // and an array are refused there, while the empty object of the test above loads.
    const std::vector<std::string> texts = {"",
                                            "{\"data\":{\"gold\":1",
                                            "not json",
                                            "[1,2]",
                                            "{\"version\":0}",
                                            recordText(nullptr),
                                            "{\"data\":[]}"};
    for (const auto& text : texts) {
        EXPECT_THROW(load(text), DataStateError) << text;
    }
}

TEST(ZindoDataStateTest, MissingPropertyThrowsTheStoreMessage) {
    auto state = DataState::create(ZindoDataState::recordClass(), nlohmann::json::object(), 0, 0, kNow);
    try {
        state->getProperty("gold");
        FAIL() << "expected a throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No value for property : gold");
    }
}

TEST(ZindoDataStateTest, PlayedTimeGrowsOnlyAtUpdatesAndSaturates) {
    // The record starts with 500 ms played and its clock at 1000. The update at 4000 adds 3000,
    // which makes 3500, and a second update at the same time adds nothing. Forty days are
    // 3456000000 ms, more than 32 bits hold, so the sum stops at 2147483647 instead of wrapping to
    // a negative time.
    auto state = DataState::create(ZindoDataState::recordClass(), std::nullopt, 0, 1000, kNow, "", "", 500);
    EXPECT_EQ(state->getPlayedTime(), 500);
    state->update(UpdateRequest("gold", 1), 4000);
    EXPECT_EQ(state->getPlayedTime(), 3500);
    state->update(UpdateRequest("gold", 2), 4000);
    EXPECT_EQ(state->getPlayedTime(), 3500);
    state->update(UpdateRequest("gold", 3), 4000 + 40LL * 24 * 3600 * 1000);  // 40 days later
    EXPECT_EQ(state->getPlayedTime(), 2147483647);
}

}  // namespace
}  // namespace zindo::orvid
