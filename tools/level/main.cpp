// level_builder: turns a level description of assets/levels/ into the level file the game reads, after
// checking it.
//   level_builder --in assets/levels/orvid.json --out build/app/levels/orvid.json
//   level_builder --check FILE      checks a level file as it stands
//   --story                         checks by the story's rules (an end wheel, no checkpoints)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "game/obstacle/wheel/WheelKinds.h"
#include "lib/LevelBuilder.h"
#include "lib/LevelValidator.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"

namespace {

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const std::exception& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
}

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int report(const std::string& path, const std::vector<std::string>& problems) {
    for (const auto& problem : problems) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
    }
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The levels are the edition's: they hold its checkpoints.
    zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
    std::string in;
    std::string out;
    std::string check;
    auto rules = zindo::level::LevelValidator::Rules::Edition;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--story") {
            rules = zindo::level::LevelValidator::Rules::Story;
            continue;
        }
        if (i + 1 >= argc) {
            break;
        }
        ++i;
        if (key == "--in") {
            in = argv[i];
        } else if (key == "--out") {
            out = argv[i];
        } else if (key == "--check") {
            check = argv[i];
        }
    }
    try {
        if (!check.empty()) {
            return report(check, zindo::level::LevelValidator::validate(readJson(check), rules));
        }
        if (in.empty() || out.empty()) {
            std::fprintf(
                stderr,
                "usage: level_builder [--story] --in DESCRIPTION --out LEVEL | [--story] --check LEVEL\n");
            return 2;
        }
        const auto level = zindo::level::LevelBuilder::build(readJson(in));
        if (report(in, zindo::level::LevelValidator::validate(level, rules)) != 0) {
            return 1;
        }
        const std::string text = level.dump(1) + '\n';
        // A level that comes out as it stands on disk is left alone, so the build stops there.
        if (readText(out) == text) {
            return 0;
        }
        std::filesystem::create_directories(std::filesystem::path(out).parent_path());
        const std::string temporary = out + ".tmp";
        {
            std::ofstream file(temporary, std::ios::binary);
            file << text;
            if (!file) {
                throw std::runtime_error("cannot write " + temporary);
            }
        }
        std::filesystem::rename(temporary, out);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "level_builder: %s\n", error.what());
        return 1;
    }
    return 0;
}
