#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace zindo::level {
namespace {

namespace fs = std::filesystem;

// The build skips everything after the level step when level_builder leaves an unchanged level file as
// it was, so the program must tell "the same" from "different" by the bytes, not by the file's age.
class LevelBuilderProgram : public ::testing::Test {
protected:
    int build() {
        return test::runProgram(
            {ZINDO_LEVEL_BUILDER, "--story", "--in", description_.string(), "--out", output_.string()},
            scratch_ / "errors.txt");
    }

    // Dates the output an hour back, so that any write shows in its time stamp.
    fs::file_time_type ageOutput() {
        const auto old = fs::last_write_time(output_) - std::chrono::hours(1);
        fs::last_write_time(output_, old);
        return old;
    }

    test::ScratchFolder scratch_{"level-builder"};
    fs::path description_ = fs::path(ZINDO_SOURCE_DIR) / "assets/levels/story/level1_1.json";
    fs::path output_ = scratch_ / "levels" / "level1_1.json";
};

TEST_F(LevelBuilderProgram, LeavesAnUnchangedLevelAlone) {
    ASSERT_EQ(build(), 0) << test::ScratchFolder::readFile(scratch_ / "errors.txt");
    const std::string first = test::ScratchFolder::readFile(output_);
    ASSERT_FALSE(first.empty());
    const auto old = ageOutput();

    ASSERT_EQ(build(), 0);
    EXPECT_EQ(fs::last_write_time(output_), old);
    EXPECT_EQ(test::ScratchFolder::readFile(output_), first);
    EXPECT_FALSE(fs::exists(output_.string() + ".tmp"));
}

TEST_F(LevelBuilderProgram, RewritesALevelThatDiffers) {
    ASSERT_EQ(build(), 0) << test::ScratchFolder::readFile(scratch_ / "errors.txt");
    const std::string level = test::ScratchFolder::readFile(output_);
    // A stale level (older builder), a truncated one and an empty one are all replaced.
    for (const std::string& stale : {std::string("{}\n"), level.substr(0, level.size() / 2), std::string()}) {
        test::ScratchFolder::writeFile(output_, stale);
        const auto old = ageOutput();
        ASSERT_EQ(build(), 0);
        EXPECT_EQ(test::ScratchFolder::readFile(output_), level);
        EXPECT_NE(fs::last_write_time(output_), old);
    }
}

}  // namespace
}  // namespace zindo::level
