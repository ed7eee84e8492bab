#include "game/core/BareLevelScreen.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "game/core/level/LevelGenerator.h"
#include "game/core/level/LevelInfo.h"
#include "game/core/physics/Player.h"
#include "game/events/LevelEvent.h"
#include "game/obstacle/wheel/AWheel.h"
#include "game/tutorial/ATutorial.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/NameOrder.h"
#include "platform/assets/TextureAtlas.h"
#include "platform/core/Int32.h"
#include "platform/core/JsonText.h"
#include "platform/display/Quad.h"
#include "platform/log/LogChannel.h"

namespace zindo {

namespace {

namespace fs = std::filesystem;

const fw::LogChannel& channel() {
    static const fw::LogChannel log("BareLevelScreen");
    return log;
}

// The names of the atlases of a group of a manifest file ("game": the game screen's), or none when the
// file cannot be read.
std::vector<std::string> manifestAtlases(const fs::path& file, const std::string& group) {
    std::vector<std::string> names;
    std::ifstream in(file);
    if (!in) {
        return names;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto manifest = fw::JsonText::parseOrDiscarded(text);
    if (!manifest.is_object() || !manifest.contains(group) || !manifest[group].is_array()) {
        return names;
    }
    for (const auto& entry : manifest[group]) {
        if (entry.is_object() && entry.value("atlas", false) && entry.contains("name") &&
            entry["name"].is_string()) {
            names.push_back(entry["name"].get<std::string>());
        }
    }
    return names;
}

}  // namespace

std::vector<fs::path> BareLevelScreen::levelFiles(const fs::path& appFolder, IBackgroundSource* planes) {
    const fs::path textures = appFolder / "textures" / "1x";
    const fs::path fonts = appFolder / "fonts" / "1x";
    std::vector<fs::path> files;
    std::set<std::string> atlases;
    auto addAtlas = [&](const std::string& name) {
        if (atlases.insert(name).second && fs::exists(textures / (name + ".xml"))) {
            files.push_back(textures / (name + ".png"));
            files.push_back(textures / (name + ".xml"));
        }
    };
    // The atlases the game screen of that front end loads: the edition's, or the story's for a story level.
    const bool story = planes != nullptr;
    for (const auto& name :
         manifestAtlases(appFolder / "data" / (story ? "manifest_story.json" : "manifest.json"), "game")) {
        addAtlas(name);
    }
    // The fonts of the tutorial texts and of the checkpoint numbers.
    for (const std::string& font : {std::string(ATutorial::FONT), Constants::FONT_BIG_NUMBERS}) {
        if (fs::exists(fonts / (font + ".fnt"))) {
            files.push_back(fonts / (font + ".fnt"));
            files.push_back(fonts / (font + ".png"));
        }
    }
    // The pictures of the backdrop's planes: a picture file of that name, else the atlases holding it or
    // its parts ("homeBg01" in "homeBg01_01" and "homeBg01_02").
    std::vector<std::string> planeNames;
    if (planes != nullptr) {
        try {
            for (const auto& plane : planes->getBackground()) {
                if (plane.is_object() && plane.contains("textureName") && plane["textureName"].is_string()) {
                    planeNames.push_back(plane["textureName"].get<std::string>());
                }
            }
        } catch (const std::exception&) {
            planeNames.clear();  // no backdrop to give: the sky stays plain
        }
    }
    std::vector<std::string> inAtlases;
    for (const auto& name : planeNames) {
        bool found = false;
        for (const char* extension : {".jpg", ".png"}) {
            if (!found && fs::exists(textures / (name + extension))) {
                files.push_back(textures / (name + extension));
                found = true;
            }
        }
        if (!found) {
            inAtlases.push_back(name);
        }
    }
    if (!inAtlases.empty() && fs::is_directory(textures)) {
        std::vector<fs::path> regionFiles;
        for (const auto& entry : fs::directory_iterator(textures)) {
            if (entry.path().extension() == ".xml") {
                regionFiles.push_back(entry.path());
            }
        }
        std::sort(regionFiles.begin(), regionFiles.end());
        for (const auto& file : regionFiles) {
            try {
                const auto description = fw::TextureAtlas::parseFile(file.string());
                const bool holds = std::any_of(
                    description.regions.begin(), description.regions.end(),
                    [&](const fw::TextureAtlas::Region& region) {
                        return std::any_of(inAtlases.begin(), inAtlases.end(), [&](const std::string& name) {
                            return fw::NameOrder::isFrameOf(region.name, name);
                        });
                    });
                if (holds) {
                    addAtlas(file.stem().string());
                }
            } catch (const fw::AssetError&) {
                // A broken region file holds nothing this level can use; the queue of the others goes on.
            }
        }
    }
    return files;
}

BareLevelScreen::BareLevelScreen(const std::filesystem::path& appFolder,
                                 const std::filesystem::path& levelFile, std::uint64_t seed,
                                 double stageWidth, double stageHeight, double frameRate,
                                 IBackgroundSource* planes)
    : assets_(1.0), random_(seed), stageWidth_(stageWidth), stageHeight_(stageHeight) {
    std::ifstream in(levelFile);
    if (!in) {
        throw std::runtime_error("cannot read the level file " + levelFile.string());
    }
    try {
        level_ = LevelGenerator::generateLevelInfo(fw::JsonText::parse(in, levelFile.string()));
    } catch (const std::exception& error) {
        throw std::runtime_error(levelFile.string() + ": " + error.what());
    }
    const auto files = levelFiles(appFolder, planes);
    for (const auto& file : files) {
        assets_.enqueue(file.string());
    }
    if (!files.empty()) {
        assets_.loadQueueNow();
    }
    art_ = std::make_unique<AssetGameArt>(assets_);
    placeholderArt_ = std::make_unique<PlaceholderGameArt>(assets_, *art_);
    context_.random = &random_;
    context_.art = placeholderArt_.get();
    context_.sound = &sound_;
    context_.services = &services_;
    context_.stageWidth = stageWidth;
    context_.stageHeight = stageHeight;
    controller_ = std::make_shared<GameController>(context_, planes ? *planes : *this, frameRate);
    addChild(controller_);
    // What happens in the run is told in the log, so that a scripted run can be followed from outside.
    fw::listen(*controller_, GameController::STATUS_WIN, fw::ListenerKey(this, "win"), [this] {
        channel().info("the hero won: the level starts again");
        restartPending_ = true;
    });
    fw::listen(*controller_, LevelEvent::ASK_REVIVE, fw::ListenerKey(this, "dead"), [this] {
        const auto hero = controller_->getHero();
        const auto where = hero ? hero->getPosition() : fw::Point();
        channel().info("the hero died at x " + std::to_string(fw::toInt32(where.x)) + ", y " +
                       std::to_string(fw::toInt32(where.y)) + ": the level starts again");
        restartPending_ = true;
    });
    fw::listen(
        *controller_, Player::STATUS_CHECK_POINT, fw::ListenerKey(this, "checkPoint"),
        [](const Player::WheelPtr& wheel) {
            channel().info("the hero reached " + (wheel ? wheel->getName() : std::string("a checkpoint")));
        });
    // A death or a win is answered between frames, once the physics step that caused it is over.
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "restart"), [this](fw::Event&) {
        if (restartPending_) {
            restart();
        }
    });
}

BareLevelScreen::~BareLevelScreen() {
    if (controller_) {
        controller_->destroy();
    }
}

const nlohmann::json& BareLevelScreen::getBackground() {
    static const nlohmann::json none = nlohmann::json::array();
    return none;
}

void BareLevelScreen::start() {
    auto run = level_->copy();
    run->updateCheckPointInfo(std::vector<std::int32_t>(9, -1));
    run->updateDiamandPosition(random_, 0);
    controller_->startLevel(run);
    // A clear pane takes the touches that no picture of the level takes (the stage's colour is the sky, and
    // a pane of alpha 0 costs nothing to draw).
    auto pane = std::make_shared<fw::Quad>(stageWidth_, stageHeight_, 0xFFFFFF);
    pane->setAlpha(0);
    controller_->addChildAt(pane, 0);
    controller_->resumeGame();
}

void BareLevelScreen::restart() {
    restartPending_ = false;
    controller_->clean();
    controller_->removeChildren(0, -1, true);
    start();
}

}  // namespace zindo
