#pragma once

#include <filesystem>

#include "sound/synth/Buffer.h"

namespace zindo::synth {

// Reads an MP3 file back through libmpg123, the decoder the game's audio backend uses on the desktop,
// with gapless decoding on: encoder delay and padding are dropped as the file's header says. The baker
// uses it to check what it wrote; tests use it to check loops end to end.
class Mp3Decoder {
public:
    // Throws std::runtime_error when the file cannot be opened or decoded, or is not 44.1 kHz.
    static Buffer decodeFile(const std::filesystem::path& path);
};

}  // namespace zindo::synth
