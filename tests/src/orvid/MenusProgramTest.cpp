// The title, the map and the settings played through the real program, headless: each scenario is a
// script over its own data folder, checked by the screens and buttons in the analytics file, the saved
// player state and pictures of the screens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvid/data/ZindoDataManager.h"
#include "orvid/data/ZindoDataState.h"
#include "platform/display/ImageDecoder.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/ManualTimeSource.h"
#include "support/ProgramRun.h"

namespace zindo::orvid {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Stage points at 854 x 480 (569 x 320): play below the social button, the settings wheel, the centre
// entry of the map, the first dot of its page indicator, the settings' clear-data banner and the
// confirmation's "OK".
constexpr const char* PLAY = "284 243";
constexpr const char* SETTINGS = "445 292";
constexpr const char* MAP_CENTRE = "284 160";
constexpr const char* FIRST_PAGE_DOT = "204 304";
constexpr const char* CLEAR_DATA = "379 161";
constexpr const char* CONFIRM_OK = "365 231";

class MenusProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = fs::path(ZINDO_APP_DIR) / "zindohop";
        ASSERT_TRUE(fs::exists(program_)) << program_ << " is not built";
        root_ = fs::temp_directory_path() / ("zindo_menus_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(data());
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(root_);
        }
    }
    fs::path data() const { return root_ / "data"; }
    fs::path shot(const std::string& name) const { return root_ / (name + ".png"); }

    // A saved state as a player would have left it.
    void seed(const std::vector<std::int32_t>& checkPoints, const Names& bought = {},
              std::int32_t gold = 150) {
        fw::ManualTimeSource time(1767225600000);
        ZindoDataManager store(std::make_shared<fw::LocalStorage>(data()), time);
        store.regenerateLocalState();
        for (std::size_t i = 0; i < checkPoints.size(); ++i) {
            store.getDataState().getProperty(ZindoDataState::CHECK_POINT)[i] = checkPoints[i];
        }
        for (const auto& name : bought) {
            store.getDataState().getProperty(ZindoDataState::PAYABLE_CHECK_POINT).push_back(name);
        }
        store.increaseGold(gold - store.getGoldAmount());
    }
    struct Saved {
        std::int32_t gold;
        std::vector<std::int32_t> checkPoints;
        Names bought;
    };
    Saved saved() const {
        fw::ManualTimeSource time(1767225600000);
        ZindoDataManager store(std::make_shared<fw::LocalStorage>(data()), time);
        store.regenerateLocalState();
        Saved s{store.getGoldAmount(), {}, {}};
        for (int n = 1; n <= ZindoDataState::NUM_CHECK_POINT; ++n) {
            s.checkPoints.push_back(store.getCheckPointTime(n));
        }
        for (const auto& name : store.getDataState().getProperty(ZindoDataState::PAYABLE_CHECK_POINT)) {
            s.bought.push_back(name.get<std::string>());
        }
        return s;
    }
    // Runs the program over the data folder with the script lines; `shots` are (frame, name).
    // The social network's settings and a stand-in on which the player granted score posts before.
    void withSocialNetwork() {
        std::ofstream(data() / "settings.json") << R"({"FB_APP_ID": 424242, "FB_NAMESPACE": "zindohop"})";
        std::ofstream(root_ / "services.json") << R"({"social": {"granted": ["publish_actions"]}})";
        services_ = root_ / "services.json";
    }
    std::string savedUsername() const {
        fw::ManualTimeSource time(1767225600000);
        ZindoDataManager store(std::make_shared<fw::LocalStorage>(data()), time);
        store.regenerateLocalState();
        return store.getDataState().getUsername();
    }
    int run(int frames, const Names& script, const std::vector<std::pair<int, std::string>>& shots = {}) {
        const fs::path file = root_ / ("script" + std::to_string(runs_++) + ".txt");
        {
            std::ofstream out(file);
            for (const auto& line : script) {
                out << line << "\n";
            }
        }
        std::vector<std::string> args = {
            program_.string(), "--headless",    "--frames", std::to_string(frames), "--seed", "5",
            "--data-dir",      data().string(), "--script", file.string()};
        if (!services_.empty()) {
            args.push_back("--services");
            args.push_back(services_.string());
        }
        for (const auto& [frame, name] : shots) {
            args.push_back("--screenshot-at");
            args.push_back(std::to_string(frame) + ":" + shot(name).string());
        }
        return test::runProgram(args);
    }
    // The analytics events of every run so far, in order, with the "screen" of their data when there is one.
    Names events() const {
        Names names;
        std::ifstream in(data() / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            const auto json = nlohmann::json::parse(line, nullptr, false);
            if (json.is_discarded() || json.value("type", "") != "event") {
                continue;
            }
            std::string name = json.value("name", "");
            const auto params = json.value("params", nlohmann::json::object());
            if (params.is_object() && params.contains("screen")) {
                name += "@" + params["screen"].get<std::string>();
            }
            names.push_back(name);
        }
        return names;
    }
    // Pixels of the picture that differ from its first pixel (a picture of one flat colour has none).
    std::size_t variedPixels(const std::string& name) const {
        const auto picture = fw::ImageDecoder::decodeFile(shot(name).string());
        std::size_t varied = 0;
        for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
            varied += picture.rgba[i] != picture.rgba[0] || picture.rgba[i + 1] != picture.rgba[1] ||
                      picture.rgba[i + 2] != picture.rgba[2];
        }
        return varied;
    }
    static std::string at(int frame, const std::string& action, const std::string& where = "") {
        return std::to_string(frame) + " " + action + (where.empty() ? "" : " " + where);
    }

    fs::path program_;
    fs::path root_;
    fs::path services_;
    int runs_ = 0;
};

// Checkpoints 1 to 3 reached: play leads to the map, which opens on checkpoint 3; the first dot of the
// page indicator glides back to the start; a tap on entry 3 (on its page again) picks it and starts the run.
TEST_F(MenusProgramTest, WithThreeCheckPointsTheMapOpensOnTheThirdAndAPickStartsTheRun) {
    seed({3, 4, 5, -1, -1, -1, -1, -1, -1}, {}, 1234);
    ASSERT_EQ(run(220,
                  {at(30, "tap", PLAY), at(90, "tap", FIRST_PAGE_DOT), at(140, "back"), at(170, "tap", PLAY),
                   at(210, "tap", MAP_CENTRE)},
                  {{25, "title"}, {80, "map_page3"}, {130, "map_page0"}}),
              0);
    EXPECT_EQ(events(), (Names{"Screen_Title", "Btn_Play@title", "Screen_Map", "Screen_Title",
                               "Btn_Play@title", "Screen_Map", "Btn_Checkpoint3@map"}));
    for (const char* name : {"title", "map_page3", "map_page0"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(shot(name)));
        EXPECT_GT(variedPixels(name), 854u * 480u / 4);
    }
    // The map's pages differ (the row glided), and the saved state is what it was.
    EXPECT_GT(test::differingPixels(shot("map_page3"), shot("map_page0")), 854u * 480u / 10);
    EXPECT_EQ(saved().gold, 1234);
}

// Settings, clear data, "OK": the saved state is the default one at once and stays so after a restart,
// whose title then offers the social login and leads play into the first run.
TEST_F(MenusProgramTest, ClearingTheDataSavesTheDefaultStateThatARestartKeeps) {
    seed({3, 4, -1, -1, -1, -1, -1, -1, -1}, {"2_1"}, 4000);
    ASSERT_EQ(run(130, {at(30, "tap", SETTINGS), at(60, "tap", CLEAR_DATA), at(90, "tap", CONFIRM_OK)},
                  {{55, "settings"}, {85, "confirmation"}}),
              0);
    auto state = saved();
    EXPECT_EQ(state.gold, 150);
    EXPECT_EQ(state.checkPoints, std::vector<std::int32_t>(9, -1));
    EXPECT_TRUE(state.bought.empty());
    EXPECT_EQ(events(),
              (Names{"Screen_Title", "Btn_Params@title", "Btn_Clear_Data@params", "Data_Cleared@params"}));

    ASSERT_EQ(run(60, {at(30, "tap", PLAY)}, {{25, "title_after_restart"}}), 0);
    state = saved();
    EXPECT_EQ(state.gold, 150);
    EXPECT_EQ(state.checkPoints, std::vector<std::int32_t>(9, -1));
    const Names all = events();
    EXPECT_EQ(Names(all.end() - 3, all.end()), (Names{"Screen_Title", "Btn_Play@title", "Start_Tuto@title"}));
    for (const char* name : {"settings", "confirmation", "title_after_restart"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(variedPixels(name), 854u * 480u / 4);
    }
}

// The back key: nothing on the title, it closes the settings popup (play can be pressed again), and it
// takes the map back to the title.
TEST_F(MenusProgramTest, TheBackKeyOnTheTitleTheSettingsAndTheMap) {
    seed({3, -1, -1, -1, -1, -1, -1, -1, -1});
    ASSERT_EQ(run(200,
                  {at(30, "back"), at(40, "tap", SETTINGS), at(70, "back"), at(90, "tap", PLAY),
                   at(130, "back"), at(180, "tap", SETTINGS)},
                  {{60, "settings_open"}, {85, "settings_closed"}}),
              0);
    EXPECT_EQ(events(), (Names{"Screen_Title", "Btn_Params@title", "Btn_Play@title", "Screen_Map",
                               "Screen_Title", "Btn_Params@title"}));
    EXPECT_GT(test::differingPixels(shot("settings_open"), shot("settings_closed")), 854u * 480u / 10);
}

// A pick of checkpoint 3 (checkpoint 4 never reached) starts the run at the payable checkpoint of that
// stretch when one was bought, else at checkpoint 3 itself: the two runs open on different places.
TEST_F(MenusProgramTest, APickStartsAtTheBoughtPayableCheckPointOfItsStretchOrAtTheCheckPoint) {
    const Names script = {at(30, "tap", PLAY), at(90, "tap", MAP_CENTRE)};
    seed({3, 4, 5, -1, -1, -1, -1, -1, -1}, {"2_1", "3_1"}, 1234);
    ASSERT_EQ(run(200, script, {{200, "run_at_payable"}}), 0);
    const Names first = events();
    fs::remove_all(data());
    fs::create_directories(data());
    seed({3, 4, 5, -1, -1, -1, -1, -1, -1}, {"2_1"}, 1234);
    ASSERT_EQ(run(200, script, {{200, "run_at_checkpoint"}}), 0);
    for (const Names& e : {first, events()}) {
        EXPECT_EQ(e, (Names{"Screen_Title", "Btn_Play@title", "Screen_Map", "Btn_Checkpoint3@map"}));
    }
    EXPECT_GT(test::differingPixels(shot("run_at_payable"), shot("run_at_checkpoint")), 854u * 480u / 10);
    for (const char* name : {"run_at_payable", "run_at_checkpoint"}) {
        EXPECT_GT(variedPixels(name), 854u * 480u / 4);
    }
}

// The social login from the title links the saved state (play moves up, the social button goes); the next
// start logs the linked player in again silently and shows the same linked title.
TEST_F(MenusProgramTest, ALoginOnTheTitleLinksThePlayerAndTheNextStartLogsInSilently) {
    withSocialNetwork();
    // The login button, then "OK" on the success popup.
    ASSERT_EQ(run(330, {at(30, "tap", "284 195"), at(280, "tap", "284 234")},
                  {{25, "title_not_linked"}, {330, "title_linked"}}),
              0);
    const std::string username = savedUsername();
    EXPECT_FALSE(username.empty());
    EXPECT_EQ(saved().gold, 150 + 300);  // the welcome gold of a first link
    ASSERT_EQ(run(340, {at(332, "tap", "284 210")}, {{330, "title_linked_after_restart"}}), 0);
    EXPECT_EQ(savedUsername(), username);
    const Names all = events();
    EXPECT_EQ(Names(all.begin(), all.begin() + 2), (Names{"Screen_Title", "Btn_Facebook@title"}));
    // After the restart play sits in its raised place (where the social button's top half was).
    EXPECT_EQ(Names(all.end() - 3, all.end()), (Names{"Screen_Title", "Btn_Play@title", "Start_Tuto@title"}));
    EXPECT_GT(test::differingPixels(shot("title_not_linked"), shot("title_linked")), 854u * 480u / 50);
    EXPECT_LT(test::differingPixels(shot("title_linked"), shot("title_linked_after_restart")),
              854u * 480u / 50);
}

}  // namespace
}  // namespace zindo::orvid
