#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// The program's command-line switches.
struct LaunchOptions {
    struct Screenshot {
        int frame = 0;
        std::string path;
    };

    bool headless = false;
    int frames = 0;  // 0: run until the window closes (headless: 1)
    double step = 1.0 / 60.0;
    std::string scriptFile;
    std::vector<Screenshot> screenshots;
    // Which frames a headless run draws: every one, or only those a screenshot asks for (the game steps
    // the same either way; a window always draws every frame).
    enum class Render { Every, Shots };
    Render render = Render::Every;
    std::optional<std::uint64_t> seed;
    int width = 854;
    int height = 480;
    std::string dataDir;
    std::string appDir;
    std::string servicesFile;
    std::string exitOnScreen;
    bool story = false;
    // The story level to open at once, "W-L" (world and level numbers from 1); implies the story mode.
    std::string storyLevel;
    // The device language the run reports ("fr", "en", "zh-CN"...); empty: the device's own.
    std::string language;
    // Plays a level file on a bare screen (a developer switch).
    std::string playLevel;
    // Lays one popup over the title once it shows: "nubo" or "ranking" (a developer switch).
    std::string showPopup;
    // Show the engine's test card instead of the game (used by the golden screenshot test).
    bool testCard = false;
    // Starts a social login over the title once it shows (a developer switch).
    bool socialLogin = false;
    bool help = false;

    // Parses the arguments after the program name. Throws std::invalid_argument with a message
    // naming the switch for anything unknown, missing or malformed.
    static LaunchOptions parse(const std::vector<std::string>& args);
    static std::string usage();
};

}  // namespace fw
