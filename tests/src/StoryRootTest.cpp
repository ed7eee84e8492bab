#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Main.h"
#include "ZindohopStory.h"
#include "display/ProgressBar.h"
#include "platform/core/Random.h"
#include "platform/display/TextField.h"
#include "screens/LoaderScreen.h"
#include "story/StoryContext.h"
#include "utils/T.h"
#include "utils/TranslationSet.h"

namespace zindo::story {
namespace {

using nlohmann::json;

std::vector<std::string> names(const json& group) {
    std::vector<std::string> out;
    for (const auto& entry : group) {
        out.push_back(entry["name"]);
    }
    return out;
}

TEST(StoryManifestTest, HighDefinitionAppendsEachGroupsTwoTimesGroup) {
    const std::string text = R"({"title": [{"name": "storysheet"}], "world": [{"name": "storysheet"}],
        "level": [{"name": "storysheet"}], "game": [{"name": "gamesheet"}], "comics": [],
        "title_2x": [{"name": "storysheet1"}], "world_2x": [{"name": "storysheet1"}],
        "level_2x": [{"name": "storysheet1"}], "game_2x": [{"name": "gamesheet1"}, {"name": "gamesheet2"}],
        "comics_2x": [{"name": "storysheet1"}]})";
    const auto plain = Main::parseManifest(text, "m.json", false);
    EXPECT_EQ(names(plain["game"]), (std::vector<std::string>{"gamesheet"}));
    const auto hd = Main::parseManifest(text, "m.json", true);
    EXPECT_EQ(names(hd["game"]), (std::vector<std::string>{"gamesheet", "gamesheet1", "gamesheet2"}));
    EXPECT_EQ(names(hd["comics"]), (std::vector<std::string>{"storysheet1"}));
}

TEST(StoryManifestTest, ABrokenManifestIsAClearError) {
    const struct {
        const char* text;
        bool highDefinition;
        const char* says;
    } cases[] = {
        {"{", false, "not valid JSON"},
        {"[1]", false, "not an object"},
        {R"({"title": 3})", false, "\"title\" is not a list"},
        {R"({"title": [], "world": [], "level": [], "game": []})", false, "\"comics\" is missing"},
        {R"({"title": [], "world": [], "level": [], "game": [], "comics": []})", true,
         "\"title_2x\" is missing"},
    };
    for (const auto& c : cases) {
        try {
            Main::parseManifest(c.text, "m.json", c.highDefinition);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("m.json"), std::string::npos) << e.what();
        }
    }
}

TEST(StoryManifestTest, TheFirstQueueHoldsWhatTheTitleAndTheLoaderShow) {
    const auto one = ZindohopStory::firstQueue(1);
    for (const char* file :
         {"audio/theme.mp3", "audio/click1.mp3", "audio/click2.mp3", "textures/1x/loader_bg.jpg",
          "textures/1x/storysheet.png", "textures/1x/storysheet.xml"}) {
        EXPECT_NE(std::find(one.begin(), one.end(), file), one.end()) << file;
    }
    const auto two = ZindohopStory::firstQueue(2);
    EXPECT_NE(std::find(two.begin(), two.end(), "textures/2x/storysheet1.png"), two.end());
}

TEST(StoryLoaderTest, OneOfTheFourteenTipsChosenAnewEachTime) {
    TranslationSet texts;
    json table = json::object();
    for (int i = 1; i <= 14; ++i) {
        table["TIP" + std::to_string(i)] = "tip " + std::to_string(i);
    }
    texts.set("translations_en", table.dump());
    T::instance().init(texts, std::string("en"));
    fw::Random random(11);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        LoaderScreen screen(&random);
        screen.validate();
        ASSERT_GE(screen.tipIndex(), 0);
        ASSERT_LT(screen.tipIndex(), 14);
        EXPECT_EQ(screen.tipField()->text(), "tip " + std::to_string(screen.tipIndex() + 1));
        seen.insert(screen.tipIndex());
        screen.dispose();
    }
    EXPECT_EQ(seen.size(), 14u) << "some tips never show";
    // The bar: 112 x 14, 20 points from the right edge at 90 % of the height.
    LoaderScreen screen(&random);
    screen.validate();
    EXPECT_DOUBLE_EQ(screen.progressBar()->x(), 480 - 112 - 20);
    EXPECT_DOUBLE_EQ(screen.progressBar()->y(), 320 * 0.9);
    screen.update(0.5);
    EXPECT_DOUBLE_EQ(screen.progressBar()->ratio(), 0.5);
    EXPECT_FALSE(screen.touchable());
    screen.dispose();
}

}  // namespace
}  // namespace zindo::story
