/*
 * Follows log lines from a named channel through a logger to its sinks. Memory sinks show which
 * lines pass the level and how often each arrives, while the stream and file sinks are written to
 * directly so that their exact text can be compared. Each test builds its own logger or sink,
 * which keeps lines from one test out of another.
 */
#include "platform/log/Logger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/FileLogSink.h"
#include "platform/log/LogChannel.h"
#include "platform/log/MemoryLogSink.h"
#include "platform/log/StderrLogSink.h"
#include "support/ScratchFolder.h"

namespace {

using fw::LogLevel;

TEST(LoggerTest, LinesBelowTheLevelAreDropped) {
    struct Case {
        LogLevel level;
        std::vector<std::string> kept;
    };
    // The level is a lower bound that includes itself: at Warning, "warning" and "error" are kept
    // and the two lesser lines are dropped.
    const Case cases[] = {
        {LogLevel::Debug, {"debug", "info", "warning", "error"}},
        {LogLevel::Info, {"info", "warning", "error"}},
        {LogLevel::Warning, {"warning", "error"}},
        {LogLevel::Error, {"error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::logLevelName(c.level));
        fw::Logger logger;
        auto sink = std::make_shared<fw::MemoryLogSink>();
        logger.addSink(sink);
        logger.setLevel(c.level);
        const fw::LogChannel channel("Shop", &logger);
        channel.debug("debug");
        channel.info("info");
        channel.warning("warning");
        channel.error("error");
        EXPECT_EQ(sink->messagesOf("Shop"), c.kept);
    }
}

TEST(LoggerTest, EachLineCarriesItsChannelAndReachesEverySinkOnce) {
    fw::Logger logger;
    auto first = std::make_shared<fw::MemoryLogSink>();
    auto second = std::make_shared<fw::MemoryLogSink>();
    logger.addSink(first);
    // Adding the same sink again must change nothing. The two lines below therefore leave 2
    // records in it, not 4.
    logger.addSink(first);
    logger.addSink(second);
    fw::LogChannel("DataManager", &logger).warning("the save failed");
    fw::LogChannel("ShopManager", &logger).info("bought");
    ASSERT_EQ(first->records.size(), 2u);
    EXPECT_EQ(first->records[0].channel, "DataManager");
    EXPECT_EQ(first->records[0].level, LogLevel::Warning);
    EXPECT_EQ(first->records[1].channel, "ShopManager");
    EXPECT_EQ(second->records.size(), 2u);
    // Removal stops later lines but leaves the records already taken: first stays at 2 while
    // second goes on to 3.
    logger.removeSink(first);
    fw::LogChannel("DataManager", &logger).info("later");
    EXPECT_EQ(first->records.size(), 2u);
    EXPECT_EQ(second->records.size(), 3u);
}

// Reads in binary mode so that line ends are compared as written. A file that cannot be opened
// gives an empty string, not an error.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LoggerTest, TheStreamSinkWritesChannelAndMessage) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    fw::StderrLogSink sink(stream);
    sink.write({LogLevel::Warning, "LevelInfo", "no checkpoint 4"});
    // C requires a repositioning call between writing and reading on one stream; it also takes the
    // reader back to the start of the line.
    std::rewind(stream);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
    EXPECT_STREQ(line, "[LevelInfo] no checkpoint 4\n");
    std::fclose(stream);
}

TEST(LoggerTest, TheFileSinkKeepsOneSessionWithLevels) {
    zindo::test::ScratchFolder folder;
    const auto file = folder.path() / "zindohop.log";
    {
        // The inner scope closes the first sink before the second opens the same path. The old
        // line must then be gone, so opening starts the file afresh.
        fw::FileLogSink sink(file);
        sink.write({LogLevel::Info, "Old", "from an earlier session"});
    }
    fw::FileLogSink sink(file);
    sink.write({LogLevel::Warning, "DataManager", "the save failed"});
    sink.write({LogLevel::Error, "UncaughtErrors", "uncaught error in frame: boom"});
    // The file is read while the sink is still open, so a line has to reach the file when it is
    // written, not when the sink is destroyed.
    EXPECT_EQ(
        readAll(file),
        "warning [DataManager] the save failed\nerror [UncaughtErrors] uncaught error in frame: boom\n");
    try {
        fw::FileLogSink unwritable(folder.path() / "missing" / "zindohop.log");
        FAIL() << "opened a file in a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing/zindohop.log"), std::string::npos) << e.what();
    }
}

}  // namespace
