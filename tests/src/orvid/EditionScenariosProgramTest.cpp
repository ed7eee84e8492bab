// The edition played from end to end through the real program, headless: a fresh start through a death,
// the revive offer, the end-of-run popup, a replay and the map; all nine checkpoints and the congratulation;
// the back key and a deactivation inside the run; the end-of-run ranking of a linked player with friends;
// and the social network failing all along. Each scenario is a script over its own data folder, checked by
// the analytics file, the saved files and pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr std::int64_t kStartMs = 1767225600000;  // the headless clock's start

// Stage points (569 x 320 whatever the window): the title's play below the social button and in its
// raised place, the middle of the stage (the map's centred entry, a jump), the popups' "OK", the revive
// offer's coin button, the end-of-run popup's replay and map buttons.
constexpr const char* PLAY = "284 243";
constexpr const char* PLAY_LINKED = "284 210";
constexpr const char* MIDDLE = "284 160";
constexpr const char* POPUP_OK = "284 234";
constexpr const char* REPLAY = "391 281";
constexpr const char* MAP = "93 283";
constexpr const char* LOGIN = "284 207";        // the end-of-run popup's login button
constexpr const char* OFFER = "284 300";        // the payable checkpoint's offer at the bottom
constexpr const char* MENU_EXIT = "40 288";     // the pause menu's exit button
constexpr const char* MAP_SHOP = "227 20";      // the map's shop button
constexpr const char* MENU_RANKING = "40 177";  // the pause menu's friends ranking button
constexpr const char* HUD_SHOP = "119 22";      // the HUD coin counter's "+"

struct Record {
    int frame;
    std::string type;
    std::string name;
    nlohmann::json params;
};

class EditionScenariosProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = fs::path(ZINDO_APP_DIR) / "zindohop";
        ASSERT_TRUE(fs::exists(program_)) << program_ << " is not built";
        root_ = fs::temp_directory_path() / ("zindo_scenarios_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
    }
    void TearDown() override {
        // The pictures stay for a look, in one folder for every test of this file.
        const fs::path pictures = fs::temp_directory_path() / "zindo_scenario_pictures";
        fs::create_directories(pictures);
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            if (entry.path().extension() == ".png" && entry.path().parent_path() == root_) {
                fs::copy_file(entry.path(), pictures / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
        if (!HasFailure()) {
            fs::remove_all(root_);
        }
    }
    fs::path data() const { return root_ / "data"; }
    fs::path shot(const std::string& name) const { return root_ / (name + ".png"); }

    // A fresh data folder holding the saved state a player would have left: the stored checkpoint values
    // ("2;-1;..."), the gold and the linked account ("" for none).
    void seed(const std::string& checkPoints, int gold, const std::string& username = "") {
        fs::remove_all(data());
        fs::create_directories(data());
        const nlohmann::json record = {{"FBD", 0},
                                       {"FVD", 0},
                                       {"checkPoint", checkPoints},
                                       {"creationDay", kStartMs},
                                       {"diamondLevel", 0},
                                       {"gamePlayed", 0},
                                       {"gold", gold},
                                       {"highScore", 0},
                                       {"magnetLevel", 0},
                                       {"nuboOfferClaimed", false},
                                       {"payableCheckPoint", ""}};
        const nlohmann::json state = {{"data", record},
                                      {"playedTime", 0},
                                      {"playerTag", username.empty() ? "" : "Camille"},
                                      {"username", username},
                                      {"version", 0}};
        std::ofstream(data() / "orvidStateList.json") << nlohmann::json{{"lastState", state.dump()}}.dump();
    }
    // The social network's settings and the stand-in's script.
    void socialNetwork(const std::string& services) {
        std::ofstream(data() / "settings.json") << R"({"FB_APP_ID": 424242, "FB_NAMESPACE": "zindohop"})";
        std::ofstream(root_ / "services.json") << services;
        services_ = root_ / "services.json";
    }
    int run(int frames, const Names& script, const std::vector<std::pair<int, std::string>>& shots = {},
            const std::string& size = "427x240") {
        const fs::path file = root_ / ("script" + std::to_string(runs_++) + ".txt");
        {
            std::ofstream out(file);
            for (const auto& line : script) {
                out << line << "\n";
            }
        }
        std::vector<std::string> args = {
            program_.string(), "--headless",           "--size",   size,
            "--frames",        std::to_string(frames), "--seed",   "1",
            "--data-dir",      data().string(),        "--script", file.string()};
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
    std::vector<Record> analytics() const {
        std::vector<Record> out;
        std::ifstream in(data() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded() || !j.contains("name")) {
                continue;
            }
            out.push_back({static_cast<int>((j.value("at", kStartMs) - kStartMs) * 60 / 1000),
                           j.value("type", ""), j.value("name", ""),
                           j.value("params", nlohmann::json::object())});
        }
        return out;
    }
    // Events as "name@screen", timed events as "name>" (start) and "name<" (end), in order.
    Names journal() const {
        Names names;
        for (const auto& r : analytics()) {
            std::string name = r.name;
            if (r.type == "timedStart") {
                name += ">";
            } else if (r.type == "timedEnd") {
                name += "<";
            } else if (r.params.is_object() && r.params.contains("screen")) {
                name += "@" + r.params["screen"].get<std::string>();
            }
            names.push_back(name);
        }
        return names;
    }
    std::vector<Record> named(const std::string& name) const {
        std::vector<Record> out;
        for (const auto& r : analytics()) {
            if (r.name == name) {
                out.push_back(r);
            }
        }
        return out;
    }
    nlohmann::json savedState() const {
        std::ifstream in(data() / "orvidStateList.json");
        const auto file = nlohmann::json::parse(in);
        return nlohmann::json::parse(file.at("lastState").get<std::string>());
    }
    void expectNoErrors() const {
        for (const auto& r : analytics()) {
            EXPECT_NE(r.type, "error") << r.name;
        }
    }
    static std::string tap(int frame, const char* where) { return std::to_string(frame) + " tap " + where; }
    static std::string key(int frame, const char* action) { return std::to_string(frame) + " " + action; }

    fs::path program_;
    fs::path root_;
    fs::path services_;
    int runs_ = 0;
};

// A fresh start: play leads straight into the first run with its tutorial, a jump ends in a fall, the offer
// with the video shows, its countdown runs out, the popup comes; replay, the same again, and the popup's map
// button leads to the map on its first page.
TEST_F(EditionScenariosProgramTest, AFreshStartPlaysDiesReplaysAndReachesTheMap) {
    fs::create_directories(data());
    ASSERT_EQ(run(1260,
                  {tap(20, PLAY), tap(130, MIDDLE), tap(170, MIDDLE), tap(600, REPLAY), tap(720, MIDDLE),
                   tap(800, MIDDLE), tap(1170, MAP)},
                  {{100, "fresh_tutorial"}, {300, "fresh_offer"}, {590, "fresh_popup"}, {1255, "fresh_map"}}),
              0);
    EXPECT_EQ(journal(), (Names{"Screen_Title", "Btn_Play@title", "Start_Tuto@title", "playGame>",
                                "playGame<", "gameComplete", "Btn_Replay@endGamePopup", "playGame>",
                                "playGame<", "gameComplete", "Btn_Map@endGamePopup", "Screen_Map"}));
    EXPECT_TRUE(named("revive").empty());
    const auto state = savedState();
    EXPECT_EQ(state["data"]["gamePlayed"], 2);
    EXPECT_EQ(state["data"]["checkPoint"], "-1;-1;-1;-1;-1;-1;-1;-1;-1");
    const auto complete = named("gameComplete");
    ASSERT_EQ(complete.size(), 2u);
    const int best =
        std::max(complete[0].params.value("distance", 0), complete[1].params.value("distance", 0));
    EXPECT_EQ(state["data"]["highScore"], best) << "the record is saved";
    // The coins of both runs were banked.
    EXPECT_EQ(state["data"]["gold"],
              150 + complete[0].params.value("coins", 0) + complete[1].params.value("coins", 0));
    // The map's first page differs from the popup; the pictures show the game, not a flat colour.
    EXPECT_GT(test::differingPixels(shot("fresh_popup"), shot("fresh_map")), 427u * 240u / 4);
    EXPECT_GT(test::differingPixels(shot("fresh_tutorial"), shot("fresh_offer")), 427u * 240u / 20);
    expectNoErrors();
}

// Every checkpoint reached: the map opens on the ninth, a pick starts the run on it, the hero's arrival
// ends the game with the congratulation panel, and a touch on it brings the end-of-run popup.
TEST_F(EditionScenariosProgramTest, TheNinthCheckPointGivesTheCongratulationThenThePopup) {
    seed("2;2;2;2;2;2;2;2;2", 700);
    ASSERT_EQ(run(480, {tap(20, PLAY), tap(80, MIDDLE), tap(330, MIDDLE)},
                  {{75, "nine_map"}, {320, "nine_congratulation"}, {475, "nine_popup"}}),
              0);
    EXPECT_EQ(journal(), (Names{"Screen_Title", "Btn_Play@title", "Screen_Map", "Btn_Checkpoint9@map",
                                "playGame>", "playGame<", "gameComplete"}));
    const auto complete = named("gameComplete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_GT(complete[0].frame, 330 + 30) << "only after the touch and the panel's rise";
    EXPECT_GT(complete[0].params.value("distance", 0), 1000)
        << "the ninth checkpoint lies far from the start";
    EXPECT_EQ(savedState()["data"]["highScore"], complete[0].params.value("distance", 0));
    EXPECT_GT(test::differingPixels(shot("nine_congratulation"), shot("nine_popup")), 427u * 240u / 10);
    expectNoErrors();
}

// From checkpoint 1 four jumps (found by the level bot) bring the hero onto the payable checkpoint "1_1";
// its offer is bought with enough gold. Pause, exit, and the map's checkpoint 1, whose next checkpoint was
// never reached, starts the next run on the bought one: 274 m from the level's start, beyond any fall from
// checkpoint 1.
TEST_F(EditionScenariosProgramTest, APayableCheckPointBoughtInTheRunIsWhereTheNextRunStarts) {
    seed("2;-1;-1;-1;-1;-1;-1;-1;-1", 500);
    ASSERT_EQ(run(1369,
                  {tap(20, PLAY), tap(70, MIDDLE), tap(136, MIDDLE), tap(256, MIDDLE), tap(408, MIDDLE),
                   tap(567, MIDDLE), tap(719, OFFER), key(730, "back"), tap(770, MENU_EXIT), tap(860, MIDDLE),
                   tap(1069, MIDDLE)},
                  {{715, "payable_offer"}, {905, "payable_start"}}, "285x160"),
              0);
    EXPECT_EQ(journal(), (Names{"Screen_Title", "Btn_Play@title", "Screen_Map", "Btn_Checkpoint1@map",
                                "playGame>", "activatePCP_1_1", "playGame<", "Screen_Map",
                                "Btn_Checkpoint1@map", "playGame>", "playGame<", "gameComplete"}));
    const auto complete = named("gameComplete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_GE(complete[0].params.value("distance", 0), 274) << "the run started on the payable checkpoint";
    const auto state = savedState();
    EXPECT_EQ(state["data"]["payableCheckPoint"], "1_1");
    // Paid once: 200 of the 500, the coins of the two runs (a few) banked.
    const int gold = state["data"]["gold"].get<int>() - complete[0].params.value("coins", 0);
    EXPECT_GE(gold, 500 - 200);
    EXPECT_LT(gold, 500 - 200 + 40);
    expectNoErrors();
}

// A fall from checkpoint 1 and its revive offer, whose countdown stands still while the run is paused by
// the back key, and while the application is deactivated; the back key on the end-of-run popup does
// nothing, and replay still works.
TEST_F(EditionScenariosProgramTest, TheBackKeyAndADeactivationHoldTheRunAndThePopupIgnoresTheBackKey) {
    struct Case {
        const char* name;
        Names held;  // what happens while the offer counts down
        int longer;  // frames by which the end comes later, at least
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"back key: pause, then resume", {key(300, "back"), key(420, "back")}, 120},
        {"deactivate, then activate", {key(300, "deactivate"), key(420, "activate")}, 115},
    };
    int plainEnd = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seed("2;-1;-1;-1;-1;-1;-1;-1;-1", 100);
        Names script = {tap(20, PLAY), tap(70, MIDDLE), tap(200, MIDDLE)};
        script.insert(script.end(), c.held.begin(), c.held.end());
        // On the popup: the back key, then replay.
        script.push_back(key(800, "back"));
        script.push_back(tap(830, REPLAY));
        ASSERT_EQ(run(880, script, {{360, std::string("held_") + std::to_string(&c - cases)}}, "285x160"), 0);
        const auto complete = named("gameComplete");
        ASSERT_EQ(complete.size(), 1u);
        if (c.longer == 0) {
            plainEnd = complete[0].frame;
        } else {
            EXPECT_GE(complete[0].frame, plainEnd + c.longer) << "the countdown waited";
        }
        EXPECT_EQ(named("Btn_Replay").size(), 1u) << "the back key left the popup as it was";
        EXPECT_EQ(named("playGame").size(), 3u) << "started, ended, started again";
        expectNoErrors();
    }
}

// The back key with the shop open closes the shop, on the map (which then stays, a pick starts the run) and
// in the run (which then goes on; the next back key pauses it).
TEST_F(EditionScenariosProgramTest, TheBackKeyClosesTheShopOnTheMapAndInTheRun) {
    seed("2;-1;-1;-1;-1;-1;-1;-1;-1", 500);
    ASSERT_EQ(run(330,
                  {tap(20, PLAY), tap(60, MAP_SHOP), key(100, "back"), tap(115, MIDDLE), tap(200, HUD_SHOP),
                   key(250, "back"), key(290, "back")},
                  {{240, "back_shop"}, {280, "back_shop_closed"}, {325, "back_paused"}}),
              0);
    EXPECT_EQ(journal(), (Names{"Screen_Title", "Btn_Play@title", "Screen_Map", "Btn_Shop@map",
                                "Btn_Checkpoint1@map", "playGame>", "Btn_Shop@coinCounter"}));
    EXPECT_GT(test::differingPixels(shot("back_shop"), shot("back_shop_closed")), 427u * 240u / 3)
        << "the shop went away";
    EXPECT_GT(test::differingPixels(shot("back_shop_closed"), shot("back_paused")), 427u * 240u / 10)
        << "then the run paused";
    expectNoErrors();
}

// The friends ranking opened from the pause menu by a linked player: the back key closes it and the run stays
// paused under it; the next back key resumes the run.
TEST_F(EditionScenariosProgramTest, TheBackKeyClosesTheRankingOverThePauseMenu) {
    seed("2;-1;-1;-1;-1;-1;-1;-1;-1", 500, "10001");
    socialNetwork(R"({"social": {"granted": ["public_profile", "user_friends", "publish_actions"]}})");
    ASSERT_EQ(run(480,
                  {tap(60, PLAY_LINKED), tap(110, MIDDLE), key(250, "back"), tap(290, MENU_RANKING),
                   key(360, "back"), key(410, "back")},
                  {{280, "pause_before_ranking"},
                   {350, "ranking_over_pause"},
                   {400, "pause_after_ranking"},
                   {475, "resumed_after_ranking"}}),
              0);
    const auto shown = test::differingPixels(shot("pause_before_ranking"), shot("ranking_over_pause"));
    EXPECT_GT(shown, 427u * 240u / 5) << "the ranking showed over the pause menu";
    EXPECT_LT(test::differingPixels(shot("pause_before_ranking"), shot("pause_after_ranking")), shown / 10)
        << "the back key took the ranking away and left the pause menu as it was";
    EXPECT_GT(test::differingPixels(shot("pause_after_ranking"), shot("resumed_after_ranking")),
              427u * 240u / 10)
        << "the next back key resumed the run";
    expectNoErrors();
}

// Not linked, the pause menu's ranking starts a login that fails: two error popups lie over the pause menu.
// Each back key closes the top one only, the run staying paused under them; the next one resumes the run.
TEST_F(EditionScenariosProgramTest, TheBackKeyClosesLoginErrorsOverThePauseMenuOneAtATime) {
    seed("2;-1;-1;-1;-1;-1;-1;-1;-1", 500);
    socialNetwork(R"({"social": {"calls": {"login": "failure"}}})");
    ASSERT_EQ(run(510,
                  {tap(20, PLAY), tap(70, MIDDLE), key(200, "back"), tap(240, MENU_RANKING), key(330, "back"),
                   key(380, "back"), key(430, "back")},
                  {{230, "pause_before_errors"},
                   {320, "errors_over_pause"},
                   {360, "second_error_over_pause"},
                   {410, "pause_after_errors"},
                   {505, "resumed_after_errors"}}),
              0);
    const auto shown = test::differingPixels(shot("pause_before_errors"), shot("errors_over_pause"));
    EXPECT_GT(shown, 427u * 240u / 5) << "the error popup showed over the pause menu";
    EXPECT_GT(test::differingPixels(shot("errors_over_pause"), shot("second_error_over_pause")), 0u)
        << "the first back key closed the top popup";
    EXPECT_GT(test::differingPixels(shot("pause_before_errors"), shot("second_error_over_pause")), shown / 2)
        << "the popup under it stayed";
    EXPECT_LT(test::differingPixels(shot("pause_before_errors"), shot("pause_after_errors")), shown / 10)
        << "the second back key took the last popup away and left the pause menu as it was";
    EXPECT_GT(test::differingPixels(shot("pause_after_errors"), shot("resumed_after_errors")),
              427u * 240u / 10)
        << "the next back key resumed the run";
    EXPECT_EQ(savedState()["username"], "");
    expectNoErrors();
}

// A linked player with friends: the silent re-login on the title, a fall from checkpoint 1, and the
// end-of-run popup posts the best distance and shows the three rows around the player.
TEST_F(EditionScenariosProgramTest, ALinkedPlayerSeesTheMiniRankingAroundHimAtTheEnd) {
    seed("2;-1;-1;-1;-1;-1;-1;-1;-1", 500, "10001");
    socialNetwork(R"({"social": {"granted": ["public_profile", "user_friends", "publish_actions"]}})");
    ASSERT_EQ(run(700, {tap(60, PLAY_LINKED), tap(110, MIDDLE), tap(240, MIDDLE)}, {{700, "mini_ranking"}},
                  "854x480"),
              0);
    const auto complete = named("gameComplete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_TRUE(complete[0].params.value("isLog", false));
    const int distance = complete[0].params.value("distance", 0);
    EXPECT_GT(distance, 0);
    // The stand-in keeps the posted score: the player's own row.
    std::ifstream in(data() / "fwSocial.json");
    ASSERT_TRUE(in) << "the social stand-in saved its state";
    const auto social = nlohmann::json::parse(in);
    EXPECT_EQ(social.value("playerScore", -1.0), static_cast<double>(distance)) << social.dump();
    EXPECT_EQ(savedState()["data"]["highScore"], distance);
    expectNoErrors();
}

// The social network failing all along: the silent re-login fails (its error popup is closed), the run's
// end posts nothing, its reading fails and the mini ranking offers a retry; the player replays.
TEST_F(EditionScenariosProgramTest, ASocialNetworkThatFailsLeavesAPopupThePlayerCanLeave) {
    seed("2;-1;-1;-1;-1;-1;-1;-1;-1", 500, "10001");
    socialNetwork(R"({"social": {"calls": {"login": "failure"}}})");
    ASSERT_EQ(
        run(800, {tap(60, POPUP_OK), tap(90, PLAY), tap(150, MIDDLE), tap(280, MIDDLE), tap(720, REPLAY)},
            {{60, "social_error"}, {700, "social_retry"}}),
        0);
    EXPECT_EQ(journal(),
              (Names{"Screen_Title", "Btn_Play@title", "Screen_Map", "Btn_Checkpoint1@map", "playGame>",
                     "playGame<", "gameComplete", "Btn_Replay@endGamePopup", "playGame>"}));
    EXPECT_EQ(savedState()["data"]["gold"], 500) << "nothing paid, nothing lost";
    expectNoErrors();
}

// Not linked, the login from the end-of-run popup is cancelled twice: each time its popups, closed with
// their "OK", and the login button answers again; nothing is linked or given, and replay works.
TEST_F(EditionScenariosProgramTest, ACancelledLoginFromThePopupLeavesItWorking) {
    seed("2;-1;-1;-1;-1;-1;-1;-1;-1", 500);
    socialNetwork(R"({"social": {"calls": {"login": "cancel"}}})");
    // Each cancel brings the error popup, then the cancellation's own: two "OK".
    ASSERT_EQ(
        run(970,
            {tap(20, PLAY), tap(70, MIDDLE), tap(200, MIDDLE), tap(620, LOGIN), tap(710, POPUP_OK),
             tap(740, POPUP_OK), tap(770, LOGIN), tap(860, POPUP_OK), tap(890, POPUP_OK), tap(920, REPLAY)},
            {{699, "login_cancelled"}}),
        0);
    const Names all = journal();
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(Names(all.end() - 4, all.end()),
              (Names{"Btn_Facebook@endGamePopup", "Btn_Facebook@endGamePopup", "Btn_Replay@endGamePopup",
                     "playGame>"}));
    EXPECT_EQ(savedState()["username"], "");
    EXPECT_EQ(savedState()["data"]["gold"], 500) << "no welcome gold without a link";
    expectNoErrors();
}

}  // namespace
}  // namespace zindo
