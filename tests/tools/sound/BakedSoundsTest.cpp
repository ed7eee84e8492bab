/*
 * Checks the MP3 files the build left in the audio folder against the sound list and a fresh
 * render of each sound. The first test takes each entry from readList, reads the gapless header
 * from the raw bytes, then decodes the file and compares channels, length and level. The second
 * test writes faulty lists to a temporary folder and expects readList or bake to throw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/synth/Mp3Decoder.h"
#include "sound/synth/Mp3Encoder.h"
#include "sound/synth/SoundBaker.h"
#include "tools/sound/SoundTestTools.h"

namespace zindo::synth {
namespace {

const std::filesystem::path kList = std::filesystem::path(ZINDO_SOURCE_DIR) / "assets/sounds/sounds.json";
const std::filesystem::path kAudio = std::filesystem::path(ZINDO_APP_DIR) / "audio";

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as stored, with no line-ending translation. A file that cannot
    // be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the build baked, read back the way the game's audio backend reads it.
TEST(BakedSounds, EveryListedSoundIsInTheAudioFolderAndDecodesAsDesigned) {
    ASSERT_TRUE(std::filesystem::is_directory(kAudio))
        << kAudio << " is missing: build the bake_sounds target";
    for (const auto& item : SoundBaker::readList(kList)) {
        const auto path = kAudio / (item.name + ".mp3");
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        const auto info = Mp3Encoder::readGaplessInfo(readBytes(path));
        ASSERT_TRUE(info.has_value()) << path << " has no gapless header";
        EXPECT_TRUE(info->crcValid) << path;

        const Buffer decoded = Mp3Decoder::decodeFile(path);
        const bool music = item.kind == SoundCatalog::Kind::Music;
        EXPECT_EQ(decoded.channels(), music ? 2 : 1) << path;
        // MP3 holds whole frames of samples, so the lengths match only when the delay and padding
        // named in the gapless header are trimmed.
        EXPECT_EQ(decoded.frames(), SoundCatalog::instance().render(item.name).frames()) << path;
        // With the margins below, tntFire may peak from -10.5 to -8.85 dBFS and the other sounds
        // from -4.5 to -2.85.
        const double target = item.name == "tntFire" ? -9.0 : -3.0;
        // What is heard peaks at the level too: never above it, and not far below.
        EXPECT_LE(testing::dbfs(decoded.peak()), target + 0.15) << path;
        EXPECT_GE(testing::dbfs(decoded.peak()), target - 1.5) << path;
        if (music) {
            for (int c = 0; c < 2; ++c) {
                EXPECT_LT(testing::seamStep(decoded, c), 2.0 * testing::meanStep(decoded, c)) << path;
            }
        }
    }
}

TEST(BakedSounds, ListRefusesUnsafeOrDuplicateNames) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "zindo_sound_lists";
    std::filesystem::create_directories(dir);
    const char* bad[] = {
        R"({"sounds": [{"name": "../evil", "kind": "effect"}]})",
        R"({"sounds": [{"name": "a", "kind": "effect"}, {"name": "a", "kind": "effect"}]})",
        R"({"sounds": [{"name": "a", "kind": "voice"}]})",
        R"({"sounds": [{"name": "a"}]})",
        R"({"sound": []})",
        R"({"sounds": [)",
    };
    int n = 0;
    for (const char* text : bad) {
        const auto file = dir / ("list" + std::to_string(n++) + ".json");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // readList opens the file.
        std::ofstream(file) << text;
        EXPECT_THROW(SoundBaker::readList(file), std::runtime_error) << text;
    }
    const auto file = dir / "unknown.json";
    std::ofstream(file) << R"({"sounds": [{"name": "coin9", "kind": "effect"}]})";
    EXPECT_THROW(SoundBaker::bake(SoundBaker::readList(file), dir / "out", 2), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "coin9.mp3"));
}

}  // namespace
}  // namespace zindo::synth
