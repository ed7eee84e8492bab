// A headless run that draws only its screenshots' frames plays exactly as one that draws them all: the same
// pictures byte for byte, the same analytics and the same saved files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace zindo::orvid {
namespace {

namespace fs = std::filesystem;

// Every file of the data folder by its relative name, but the log (its lines carry no game state) and the
// device's id (drawn anew for every fresh data folder).
std::map<std::string, std::vector<char>> dataFiles(const fs::path& folder) {
    std::map<std::string, std::vector<char>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename() != "zindohop.log" &&
            entry.path().filename() != "fwDevice.json") {
            files[fs::relative(entry.path(), folder).string()] = test::fileBytes(entry.path());
        }
    }
    return files;
}

TEST(RenderShotsProgramTest, DrawingOnlyTheShotsChangesNeitherThePicturesNorTheGame) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    test::ScratchFolder dir("zindo_render_shots");
    const fs::path script = dir / "taps.txt";
    // Play on the title, then jumps; the back key pauses the run.
    test::ScratchFolder::writeFile(script,
                                   "150 tap 284 243\n"
                                   "320 tap 284 160\n"
                                   "345 tap 284 160\n"
                                   "380 tap 284 160\n"
                                   "420 back\n");
    const std::vector<int> frames = {20, 120, 300, 428};
    std::map<std::string, std::vector<std::vector<char>>> shots;
    std::map<std::string, std::map<std::string, std::vector<char>>> saved;
    for (const std::string render : {"every", "shots"}) {
        const fs::path data = dir / ("data-" + render);
        std::vector<std::string> args = {
            program.string(), "--headless",  "--frames", "430",           "--seed",   "3",
            "--data-dir",     data.string(), "--script", script.string(), "--render", render};
        for (int frame : frames) {
            args.push_back("--screenshot-at");
            args.push_back(std::to_string(frame) + ":" +
                           (dir / (render + std::to_string(frame) + ".png")).string());
        }
        ASSERT_EQ(test::runProgram(args), 0) << render;
        for (int frame : frames) {
            const fs::path shot = dir / (render + std::to_string(frame) + ".png");
            ASSERT_TRUE(fs::exists(shot)) << shot;
            shots[render].push_back(test::fileBytes(shot));
        }
        saved[render] = dataFiles(data);
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_TRUE(shots["every"][i] == shots["shots"][i])
            << "the pictures of frame " << frames[i] << " differ";
    }
    EXPECT_FALSE(shots["every"][1] == shots["every"][3]) << "the run moved on";
    ASSERT_TRUE(saved["every"].count("analytics.jsonl")) << "the run wrote its analytics";
    std::vector<std::string> names[2];
    for (const auto& [name, bytes] : saved["every"]) {
        names[0].push_back(name);
        const auto other = saved["shots"].find(name);
        EXPECT_TRUE(other != saved["shots"].end() && other->second == bytes)
            << name << " differs: the game did not step alike";
    }
    for (const auto& [name, bytes] : saved["shots"]) {
        names[1].push_back(name);
    }
    EXPECT_EQ(names[0], names[1]);
}

}  // namespace
}  // namespace zindo::orvid
