/*
 * Runs the built program headless once per case and judges it by what it leaves behind: its exit
 * code, a screenshot and the state saved in its data folder. Each case is a JSON script for the
 * social network, written to services.json beside a data folder that already holds the settings.
 * The one login that completes must end with 450 gold, which is 150 plus 300, and account 10001;
 * the other six rows must end with 150 gold and an empty username.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;

// The saved player state of a data folder.
nlohmann::json savedState(const fs::path& data) {
    std::ifstream in(data / "orvidStateList.json");
    // Exceptions are off, so a missing or broken file gives a discarded value here and a null
    // result below, which the caller's is_object check turns into a failure.
    auto list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_discarded() || !list.contains("lastState")) {
        return {};
    }
    const auto& state = list["lastState"];
    // The state may be stored directly or as a string of JSON text; a string is parsed a second
    // time, again without exceptions.
    return state.is_string() ? nlohmann::json::parse(state.get<std::string>(), nullptr, false) : state;
}

struct ProgramCase {
    const char* name;
    nlohmann::json services;
    int gold;
    const char* username;
};

// The developer switch starts a first login over the title of the real program; the answers of the local
// network come from the --services file, malformed ones included. The saved state tells what the login did.
TEST(SocialLoginProgram, TheLoginOverTheTitleLinksTheStateOrLeavesItAsItWas) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    const nlohmann::json granted = {{"granted", {"publish_actions"}}};
    // Copies the granted section and scripts one call in it: withCall("login", "cancel") adds
    // {"calls": {"login": "cancel"}} beside the permission.
    auto withCall = [&](const char* call, nlohmann::json answer) {
        nlohmann::json social = granted;
        social["calls"] = {{call, answer}};
        return nlohmann::json{{"social", social}};
    };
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder dir("social_program");
        test::ScratchFolder::writeFile(dir / "settings.json",
                                       R"({"FB_APP_ID": 424242, "FB_NAMESPACE": "zindohop"})");
        test::ScratchFolder::writeFile(dir / "services.json", c.services.dump());
        const fs::path data = dir / "data";
        fs::create_directories(data);
        fs::copy_file(dir / "settings.json", data / "settings.json");
        const fs::path shot = dir / "shot.png";
        // The screenshot is due at frame 240, the last one asked for, so it shows the end of the
        // run. A non-zero exit stops the whole test, later cases included.
        ASSERT_EQ(test::runProgram({program.string(), "--headless", "--frames", "240", "--data-dir",
                                    data.string(), "--services", (dir / "services.json").string(),
                                    "--social-login", "--screenshot-at", "240:" + shot.string()}),
                  0);
        EXPECT_TRUE(fs::exists(shot));
        const auto state = savedState(data);
        // Looking up a key throws on a JSON value that is not an object, so this check has to come
        // first.
        ASSERT_TRUE(state.is_object());
        EXPECT_EQ(state["data"]["gold"], c.gold);
        EXPECT_EQ(state["username"], c.username);
    }
}

}  // namespace
}  // namespace zindo
