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
    // otherwise. Each written file is decoded again: it must give back exactly its samples' length (a
    // file that does not is removed and the bake fails), and when the coding pushed its peak above the
    // design's level it is encoded again a little quieter. Returns the written files.
    static std::vector<std::filesystem::path> bake(const std::vector<Item>& items,
                                                   const std::filesystem::path& folder, unsigned threads);

private:
    static std::filesystem::path bakeOne(const Item& item, const std::filesystem::path& folder);
};

}  // namespace zindo::synth
