/*
 * Feeds spoiled level files first to LevelGenerator in-process and then to the built program, and
 * checks that both refuse them with the expected message. Both tests walk the same table, kBroken,
 * and both first take playable.json as a control, so that a refusal can be laid to the spoiled
 * entry. A new broken file needs a fixture and a row in the table.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/level/LevelGenerator.h"
#include "support/ProgramRun.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;

const fs::path kLevels = fs::path(ZINDO_FIXTURES_DIR) / "levels";

nlohmann::json readFixture(const std::string& name) {
    std::ifstream in(kLevels / name);
    // EXPECT rather than ASSERT, which works only in functions returning void. If the file is
    // missing, parse throws right after on the empty input.
    EXPECT_TRUE(in.good()) << name;
    return nlohmann::json::parse(in);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Resumes behind the match, so overlapping matches count once. The part must not be empty, or
    // the search would never move on.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Each file spoils one entry of playable.json. The reader refuses it with one error naming the entry, the
// key and the value, and the developer switch that plays a level file stops at once with that message and
// status 1, instead of a run that throws in every frame, shows a blank screen or restarts for ever.
struct Broken {
    const char* file;
    // The text without the "level file: " prefix, which the reader test adds for its exact
    // comparison; the program test looks for this part within the error output.
    const char* message;
};
const Broken kBroken[] = {
    {"broken_unknown_type.json", "wheel_2: \"type\" \"fooWheel\" is not a wheel type"},
    {"broken_huge_radius.json", "wheel_1: \"radius\" 1e+300 is out of range (1 to 1000)"},
    {"broken_huge_thickness.json", "wall_0: \"thickness\" 1e+300 is out of range (0 to 1000)"},
    {"broken_negative_radii.json", "wheel_0: \"radius\" -40 is out of range (1 to 1000)"},
    {"broken_word_frequency.json", "wheel_0: \"frequency\" \"fast\" is not a number"},
    {"broken_coin_without_y.json", "coin_2: \"y\" is missing"},
    {"broken_still_eject.json",
     "wheel_3: \"frequency\" 0: an ejectWheel that does not turn never throws the hero"},
};

TEST(BrokenLevelTest, TheReaderRefusesEachBrokenFileNamingEntryKeyAndValue) {
    EXPECT_NO_THROW(LevelGenerator::generateLevelInfo(readFixture("playable.json")));
    for (const auto& c : kBroken) {
        SCOPED_TRACE(c.file);
        try {
            LevelGenerator::generateLevelInfo(readFixture(c.file));
            ADD_FAILURE() << "read without a word";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("level file: ") + c.message);
        }
    }
}

TEST(BrokenLevelTest, PlayingABrokenFileStopsWithItsMessageAndStatusOne) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("zindo_broken_levels_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto play = [&](const std::string& file, std::string& errors) {
        return test::runProgramWithErrors(
            {program.string(), "--headless", "--frames", "30", "--data-dir", (dir / "data").string(),
             "--play-level", (kLevels / file).string()},
            dir / "errors.txt", errors);
    };
    std::string errors;
    EXPECT_EQ(play("playable.json", errors), 0) << errors;
    for (const auto& c : kBroken) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(play(c.file, errors), 1);
        // Exactly once: a message repeated in each frame would fail here.
        EXPECT_EQ(occurrences(errors, c.message), 1u) << errors;
        EXPECT_NE(errors.find(c.file), std::string::npos) << "the message does not name the file: " << errors;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zindo
