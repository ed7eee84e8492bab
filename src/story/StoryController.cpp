#include "story/StoryController.h"

#include <fstream>
#include <stdexcept>

namespace zindo::story {

StoryController& StoryController::getInstance() {
    static StoryController instance;
    return instance;
}

void StoryController::loadWorlds(const std::filesystem::path& worldsFile) {
    std::ifstream in(worldsFile);
    if (!in) {
        throw std::runtime_error("StoryController: cannot read " + worldsFile.string());
    }
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(in);
    } catch (const std::exception& error) {
        throw std::runtime_error("StoryController: " + worldsFile.string() + ": " + error.what());
    }
    setWorlds(std::move(parsed));
}

void StoryController::setWorlds(nlohmann::json worlds) {
    const auto list = worlds.find("worlds");
    if (!worlds.is_object() || list == worlds.end() || !list->is_array()) {
        throw std::runtime_error("StoryController: the worlds file has no \"worlds\" list");
    }
    _worlds = std::move(worlds);
    const bool first = !_initialized;
    _initialized = true;
    if (first) {
        initialized.dispatch();
    }
}

const nlohmann::json& StoryController::getBackground(int world) {
    if (!_initialized) {
        throw std::runtime_error("StoryController is not initialized");
    }
    const auto& list = _worlds["worlds"];
    const int index = world < 0 ? _currentWorld : world;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        throw std::out_of_range("StoryController: no world " + std::to_string(index));
    }
    const auto& entry = list[static_cast<std::size_t>(index)];
    const auto background = entry.find("background");
    if (background == entry.end() || !background->is_array()) {
        throw std::runtime_error("StoryController: world " + std::to_string(index) +
                                 " has no \"background\" list");
    }
    return *background;
}

}  // namespace zindo::story
