#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/IBackgroundSource.h"
#include "platform/core/Signal.h"

namespace zindo::story {

// The story model, as much of it as the core game loop needs: the worlds file and each world's background
// planes. The story mode builds the rest of it (worlds, levels, the player's record) on top of this.
class StoryController : public IBackgroundSource {
public:
    // The single model, created on the first call.
    static StoryController& getInstance();

    // Reads the worlds file (an object with "worlds": a list of objects with "background"). Fires
    // `initialized` once, on the first successful load.
    void loadWorlds(const std::filesystem::path& worldsFile);
    // The same from a parsed document.
    void setWorlds(nlohmann::json worlds);
    bool isInitialized() const { return _initialized; }

    // The "background" list of world `world` (from 0), or of the current world when -1; the list itself.
    // Raises "StoryController is not initialized" while no worlds file has been loaded.
    const nlohmann::json& getBackground(int world);
    const nlohmann::json& getBackground() override { return getBackground(-1); }

    int getCurrentWorld() const { return _currentWorld; }
    void setCurrentWorld(int world) { _currentWorld = world; }

    fw::Signal<> initialized;

private:
    StoryController() = default;

    nlohmann::json _worlds;
    bool _initialized = false;
    int _currentWorld = 0;
};

}  // namespace zindo::story
