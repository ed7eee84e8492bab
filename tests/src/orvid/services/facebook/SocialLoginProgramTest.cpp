#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;

// The saved player state of a data folder.
nlohmann::json savedState(const fs::path& data) {
    std::ifstream in(data / "orvidStateList.json");
    auto list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_discarded() || !list.contains("lastState")) {
        return {};
    }
    const auto& state = list["lastState"];
    return state.is_string() ? nlohmann::json::parse(state.get<std::string>(), nullptr, false) : state;
}

struct ProgramCase {
    const char* name;
    nlohmann::json services;
    int gold;
    const char* username;
};

std::vector<ProgramCase> programCases() {
    const nlohmann::json granted = {{"granted", {"publish_actions"}}};
    auto withCall = [&](const char* call, nlohmann::json answer) {
        nlohmann::json social = granted;
        social["calls"] = {{call, answer}};
        return nlohmann::json{{"social", social}};
    };
    nlohmann::json huge = nlohmann::json::array();
    for (int i = 0; i < 5001; ++i) {
        huge.push_back({{"id", std::to_string(i + 1)}, {"first_name", "F"}, {"installed", true}});
    }
    const ProgramCase cases[] = {
        {"loggedIn", {{"social", granted}}, 450, "10001"},
        {"cancelled", withCall("login", "cancel"), 150, ""},
        {"unsafeAccountId",
         withCall("profile",
                  {{"outcome", "success"},
                   {"data", {{"reply", {{"id", "../../x"}, {"name", "A"}, {"first_name", "A"}}}}}}),
         150, ""},
        {"profileWithoutName",
         withCall("profile", {{"outcome", "success"}, {"data", {{"reply", {{"id", "7"}}}}}}), 150, ""},
        {"profileNotJson", withCall("profile", {{"outcome", "success"}, {"data", {{"replyText", "<html>"}}}}),
         150, ""},
        {"scoresOfTheWrongShape",
         withCall("graph",
                  {{"outcome", "success"}, {"data", {{"reply", {{"data", {{{"score", "high"}}}}}}}}}),
         150, ""},
        {"friendWithAnUnsafeId",
         withCall("friends", {{"outcome", "success"},
                              {"data", {{"reply", {{"data", {{{"id", "1/../2"}, {"first_name", "B"}}}}}}}}}),
         150, ""},
        {"hugeFriendList",
         withCall("friends", {{"outcome", "success"}, {"data", {{"reply", {{"data", huge}}}}}}), 150, ""},
    };
    return {std::begin(cases), std::end(cases)};
}

class SocialLoginProgram : public ::testing::TestWithParam<ProgramCase> {};

// The developer switch starts a first login over the title of the real program; the answers of the local
// network come from the --services file, malformed ones included. The saved state tells what the login did.
TEST_P(SocialLoginProgram, TheLoginOverTheTitleLinksTheStateOrLeavesItAsItWas) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    const auto& c = GetParam();
    test::ScratchFolder dir("social_program");
    test::ScratchFolder::writeFile(dir / "settings.json",
                                   R"({"FB_APP_ID": 424242, "FB_NAMESPACE": "zindohop"})");
    test::ScratchFolder::writeFile(dir / "services.json", c.services.dump());
    const fs::path data = dir / "data";
    fs::create_directories(data);
    fs::copy_file(dir / "settings.json", data / "settings.json");
    ASSERT_EQ(
        test::runProgram({program.string(), "--headless", "--frames", "150", "--data-dir", data.string(),
                          "--services", (dir / "services.json").string(), "--social-login"}),
        0);
    const auto state = savedState(data);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["data"]["gold"], c.gold);
    EXPECT_EQ(state["username"], c.username);
}

INSTANTIATE_TEST_SUITE_P(Answers, SocialLoginProgram, ::testing::ValuesIn(programCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zindo
