#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sound/synth/SoundCatalog.h"

namespace zindo::synth {

// Renders and encodes a list of sounds into <folder>/<name>.mp3, several at a time.
class SoundBaker {
public:
    struct Item {
        std::string name;
        SoundCatalog::Kind kind;
    };

    // Reads the sound list: {"sounds": [{"name": "...", "kind": "effect" | "music"}, ...]}. Throws
    // std::runtime_error on a malformed list, an unsafe name or a duplicate.
    static std::vector<Item> readList(const std::filesystem::path& file);

    // Every item must have a design of the same kind in the catalog; throws before writing anything
    // otherwise. Each written file is decoded again and must give back exactly its samples' length
    // (a file that does not is removed and the bake fails). Returns the written files.
    static std::vector<std::filesystem::path> bake(const std::vector<Item>& items,
                                                   const std::filesystem::path& folder, unsigned threads);
};

}  // namespace zindo::synth
