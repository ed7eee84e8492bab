// The application frame through the real program, headless: the version label the build gives, and the
// title in the device's language (--lang), each language with its own table, fonts and logo.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"

namespace zindo::orvid {
namespace {

namespace fs = std::filesystem;

class FrameProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = fs::path(ZINDO_APP_DIR) / "zindohop";
        ASSERT_TRUE(fs::exists(program_)) << program_ << " is not built";
        root_ = fs::temp_directory_path() / ("zindo_frame_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(root_);
        }
    }
    // Runs the title for `frames` frames in a data folder of its own; answers the exit code.
    int run(const std::string& name, std::vector<std::string> extra, int frames = 200) {
        const fs::path data = root_ / name;
        fs::create_directories(data);
        std::vector<std::string> args = {program_.string(),      "--headless", "--frames",
                                         std::to_string(frames), "--seed",     "1",
                                         "--data-dir",           data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return test::runProgram(args);
    }
    std::vector<nlohmann::json> analytics(const std::string& name) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(root_ / name / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
    fs::path shot(const std::string& name) const { return root_ / (name + ".png"); }

    fs::path program_;
    fs::path root_;
};

TEST_F(FrameProgramTest, TheAnalyticsSessionCarriesTheProjectsVersion) {
    ASSERT_EQ(run("version", {}, 90), 0);
    int sessions = 0;
    for (const auto& line : analytics("version")) {
        if (line.value("type", "") == "sessionStart") {
            ++sessions;
            EXPECT_EQ(line.value("version", ""), ZINDO_VERSION);
        }
    }
    EXPECT_EQ(sessions, 1);
}

TEST_F(FrameProgramTest, TheTitleFollowsTheDeviceLanguage) {
    // French is the device's language when none is given; every other language looks different from it
    // (its own texts, fonts and, for Russian, Japanese and Chinese, its own logo) and from each other.
    const std::vector<std::string> languages = {"fr", "de", "ru", "ja", "zh-CN", "ko"};
    ASSERT_EQ(run("default", {"--screenshot-at", "200:" + shot("default").string()}), 0);
    for (const auto& language : languages) {
        SCOPED_TRACE(language);
        ASSERT_EQ(run(language, {"--lang", language, "--screenshot-at", "200:" + shot(language).string()}),
                  0);
    }
    EXPECT_EQ(test::differingPixels(shot("default"), shot("fr")), 0u);
    for (std::size_t i = 1; i < languages.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_GT(test::differingPixels(shot(languages[i]), shot(languages[j])), 200u)
                << languages[i] << " against " << languages[j];
        }
    }
}

}  // namespace
}  // namespace zindo::orvid
