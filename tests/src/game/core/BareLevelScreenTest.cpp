// The bare level screen loads what its level draws and nothing more: the atlases of its front end's game
// screen, the fonts of the game's texts and the pictures of the backdrop's planes. Every picture the level
// records name and every plane is found in them, and a played stretch of the level needs no stand-in.
#include "game/core/BareLevelScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/obstacle/wheel/WheelKinds.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"
#include "platform/assets/AssetManager.h"
#include "support/TestStage.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;

const fs::path kApp = ZINDO_APP_DIR;

nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The planes of one world of the worlds file, as the story model gives them.
class WorldPlanes : public IBackgroundSource {
public:
    explicit WorldPlanes(int world)
        : planes_(readJson(kApp / "data" / "worlds_kalmo.json")["worlds"][world]["background"]) {}
    const nlohmann::json& getBackground() override { return planes_; }

private:
    nlohmann::json planes_;
};

class NoPlanesYet : public IBackgroundSource {
public:
    const nlohmann::json& getBackground() override { throw std::runtime_error("no world chosen"); }
};

std::set<std::string> stems(const std::vector<fs::path>& files) {
    std::set<std::string> names;
    for (const auto& f : files) {
        names.insert(f.parent_path().filename().string() == "1x" &&
                             f.parent_path().parent_path().filename() == "fonts"
                         ? "font:" + f.stem().string()
                         : f.stem().string());
    }
    return names;
}

// The names the level's records give their pictures.
std::set<std::string> recordImages(const nlohmann::json& level) {
    std::set<std::string> names;
    for (const auto& list : {"wheelList", "wallList", "checkPointList", "coinList"}) {
        for (const auto& record : level.value(list, nlohmann::json::array())) {
            if (record.is_object() && !record.value("image", std::string()).empty()) {
                names.insert(record["image"].get<std::string>());
            }
        }
    }
    return names;
}

void expectEverythingFound(const fs::path& levelFile, IBackgroundSource* planes) {
    fw::AssetManager assets(1.0);
    for (const auto& f : BareLevelScreen::levelFiles(kApp, planes)) {
        assets.enqueue(f.string());
    }
    assets.loadQueueNow();
    EXPECT_TRUE(assets.errors().empty());
    for (const auto& name : recordImages(readJson(levelFile))) {
        EXPECT_TRUE(assets.hasTexture(name)) << name;
    }
    if (planes != nullptr) {
        for (const auto& plane : planes->getBackground()) {
            const std::string name = plane["textureName"];
            EXPECT_TRUE(assets.hasTexture(name) || !assets.getTextureNames(name).empty() ||
                        assets.hasTexture(name + "_01"))
                << name;
        }
    }
    // A stretch of the level played with a few taps draws no stand-in.
    orvid::OrvidWheelKinds::addTo(WheelKinds::shared());
    test::TestStage stage(569, 320);
    auto screen = std::make_shared<BareLevelScreen>(kApp, levelFile, 3, 569, 320, 60, planes);
    stage.setRoot(screen);
    screen->start();
    for (int i = 0; i < 8; ++i) {
        stage.step(40);
        stage.engine().queueStageTouch(0, fw::TouchPhase::Began, 284, 160);
        stage.step(1);
        stage.engine().queueStageTouch(0, fw::TouchPhase::Ended, 284, 160);
    }
    EXPECT_EQ(screen->art().placeholderNames(), std::vector<std::string>{});
}

TEST(BareLevelScreenTest, TheEditionsLevelLoadsTheGameScreensAtlasesAndTwoFonts) {
    const auto files = BareLevelScreen::levelFiles(kApp, nullptr);
    EXPECT_EQ(stems(files), (std::set<std::string>{"gamesheet", "levelsheet", "orvidsheet",
                                                   "font:fontSmallTitle", "font:fontBigNumbers"}));
    for (const auto& f : files) {
        EXPECT_TRUE(fs::exists(f)) << f;
    }
    expectEverythingFound(kApp / "levels" / "orvid.json", nullptr);
}

TEST(BareLevelScreenTest, AStoryLevelLoadsTheStorysAtlasesAndItsWorldsPlanes) {
    WorldPlanes forest(1);
    const auto names = stems(BareLevelScreen::levelFiles(kApp, &forest));
    for (const char* wanted : {"gamesheet", "storysheet", "forestsheet", "font:fontSmallTitle"}) {
        EXPECT_TRUE(names.count(wanted)) << wanted;
    }
    for (const char* other :
         {"orvidsheet", "levelsheet", "homesheet", "cavesheet", "mountainsheet", "swampsheet"}) {
        EXPECT_FALSE(names.count(other)) << other << " is not the forest's";
    }
    expectEverythingFound(kApp / "levels" / "level2_1.json", &forest);

    // The home world's far plane is a picture of its own, its near ones are parts in an atlas.
    WorldPlanes home(0);
    const auto homeNames = stems(BareLevelScreen::levelFiles(kApp, &home));
    EXPECT_TRUE(homeNames.count("homesheet"));
    EXPECT_TRUE(homeNames.count("homeBg05"));

    NoPlanesYet none;
    const auto plain = stems(BareLevelScreen::levelFiles(kApp, &none));
    EXPECT_FALSE(plain.count("forestsheet"));
    EXPECT_TRUE(plain.count("storysheet"));
}

}  // namespace
}  // namespace zindo
