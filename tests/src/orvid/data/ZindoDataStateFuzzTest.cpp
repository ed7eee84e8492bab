/*
 * Feeds DataState::unserialize 3000 damaged copies of one good record text, each with one to four
 * random edits. A DataStateError ends the round quietly, while another exception type escapes the
 * loop and fails the test. What loads goes through expectUsable and is then saved and loaded a
 * second time, where nothing may be left to repair. The generator has a fixed seed, so a failing
 * round comes back on the next run.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/DataStateError.h"
#include "orvid/data/ZindoDataState.h"

namespace zindo::orvid {
namespace {

constexpr std::int64_t kNow = 1766700000000;

// Every key the game reads has the type and range it expects.
void expectUsable(const DataState& state) {
    // at() throws on a missing key, so an absent key fails the test just as a wrong type does.
    const auto& props = state.getProperties();
    for (const char* key : {"gold", "gamePlayed", "highScore", "magnetLevel", "diamondLevel"}) {
        ASSERT_TRUE(props.at(key).is_number_integer()) << key;
    }
    for (const char* key : {"creationDay", "FBD", "FVD"}) {
        ASSERT_TRUE(props.at(key).is_number_integer()) << key;
    }
    for (const char* key : {"magnetLevel", "diamondLevel"}) {
        ASSERT_GE(props.at(key).get<int>(), 0) << key;
        ASSERT_LE(props.at(key).get<int>(), 5) << key;
    }
    ASSERT_TRUE(props.at("checkPoint").is_array());
    // More than nine is allowed because a longer stored list keeps extra values.
    ASSERT_GE(props.at("checkPoint").size(), 9u);
    for (const auto& v : props.at("checkPoint")) {
        ASSERT_TRUE(v.is_number_integer());
    }
    ASSERT_TRUE(props.at("payableCheckPoint").is_array());
    for (const auto& v : props.at("payableCheckPoint")) {
        ASSERT_TRUE(v.is_string());
    }
    ASSERT_TRUE(props.at("nuboOfferClaimed").is_boolean());
}

// Damaged saved texts either are refused with DataStateError or load as a usable record that saves and
// loads back unchanged.
TEST(ZindoDataStateFuzzTest, DamagedTextsAreRefusedOrRepaired) {
    auto state = DataState::create(ZindoDataState::recordClass(), std::nullopt, 0, 0, kNow, "id", "Tag", 5);
    // Both lists get a value of their own, so that edits can hit list contents and not just
    // defaults.
    state->getProperty("checkPoint")[0] = 41000;
    state->getProperty("payableCheckPoint").push_back("1a");
    const std::string good = DataState::serialize(*state);
    const std::string noise = "{}[]\":;,0123456789-.eE truefalsnul\\";

    std::mt19937 random(7);
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        // A cut at position 0 empties the text, and the next edit would then compute a remainder
        // by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
                case 0:
                    text[at] = noise[random() % noise.size()];
                    break;
                case 1:
                    text.erase(at, 1 + random() % 8);
                    break;
                case 2:
                    text.insert(at, 1, noise[random() % noise.size()]);
                    break;
                default:
                    text.resize(at);
                    break;
            }
        }
        SCOPED_TRACE(text);
        std::unique_ptr<DataState> result;
        try {
            result = DataState::unserialize(text, ZindoDataState::recordClass(), 0, kNow);
        } catch (const DataStateError&) {
            continue;
        }
        ++loaded;
        expectUsable(*result);
        const std::string again = DataState::serialize(*result);
        std::vector<std::string> repairs;
        auto reloaded = DataState::unserialize(again, ZindoDataState::recordClass(), 0, kNow, &repairs);
        // A note here would mean that the first load let through something it repairs on a second
        // look.
        EXPECT_TRUE(repairs.empty());
        EXPECT_EQ(DataState::serialize(*reloaded), again);
    }
    // Without this floor the test would also pass if every damaged text were refused.
    EXPECT_GT(loaded, 100) << "many damaged texts are still records";
}

}  // namespace
}  // namespace zindo::orvid
