// Readers of asset files take any bytes: a mutated or cut file gives their own error, never a crash or
// another exception (the sanitizer run checks for reads out of bounds).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/assets/AssetError.h"
#include "platform/assets/BitmapFontDescription.h"
#include "platform/assets/TextureAtlas.h"
#include "platform/audio/Sound.h"
#include "platform/core/Random.h"
#include "platform/display/ParticleConfig.h"

namespace fw {
namespace {

// Binary mode keeps the bytes as they are on disk, which the WAV data needs. A file that can't be
// opened gives an empty string here, not an error.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(ZINDO_FIXTURES_DIR) + "/media/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Cuts, flips bytes, and splices in characters the formats care about.
std::string mutate(const std::string& original, Random& random) {
    std::string s = original;
    // Listed as single characters and not as a string literal, so sizeof counts exactly these
    // entries: the zero byte in the middle is a real choice and no terminator is added.
    static const char kSpecial[] = {'"', '=', '<', '>', '/', ' ', '\n', '\0', '-', '9', '\xC3', '\xFF'};
    int edits = random.nextInt(1, 8);
    // A cut at position 0 empties the text, and the next edit would then ask for a position
    // between 0 and -1; the second condition ends the loop first.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        auto at = static_cast<std::size_t>(random.nextInt(0, static_cast<int>(s.size()) - 1));
        switch (random.nextInt(0, 3)) {
            case 0:
                s.resize(at);
                break;
            case 1:
                s[at] = static_cast<char>(random.nextInt(0, 255));
                break;
            case 2:
                s[at] = kSpecial[random.nextInt(0, static_cast<int>(sizeof(kSpecial)) - 1)];
                break;
            default:
                // erase stops at the end of the string, so a count that reaches past it just drops
                // the tail.
                s.erase(at, static_cast<std::size_t>(random.nextInt(1, 20)));
                break;
        }
    }
    return s;
}

// Runs a reader over 400 damaged copies of one good input, each made afresh from the original so
// that damage doesn't pile up. Returning normally passes as well as throwing AssetError, since
// some edits leave a readable file. The AssetError handler has to come first because handlers are
// tried in order.
template <typename Parse>
void survives(const std::string& original, Parse parse) {
    // The fixed seed gives the same cases on each run, so the index in a failure message is enough
    // to find its input again.
    Random random(2024);
    for (int i = 0; i < 400; ++i) {
        std::string text = mutate(original, random);
        try {
            parse(text);
        } catch (const AssetError&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << "case " << i << ": unexpected " << typeid(e).name() << ": " << e.what();
        }
    }
}

TEST(MediaReaderFuzzTest, FontAtlasAndParticleReadersOnlyThrowAssetErrors) {
    survives(readFixture("fonts/mono.fnt"),
             [](const std::string& t) { BitmapFontDescription::parse(t, "m.fnt"); });
    survives(readFixture("fonts/monoxml.fnt"),
             [](const std::string& t) { BitmapFontDescription::parse(t, "x.fnt"); });
    survives(readFixture("atlas/sheet.xml"), [](const std::string& t) { TextureAtlas::parse(t, "s.xml"); });
    survives(
        "<particleEmitterConfig><speed value=\"10\"/><startColor red=\"1\" alpha=\"0.5\"/>"
        "<angle value=\"90\"/></particleEmitterConfig>",
        [](const std::string& t) { ParticleConfig::fromXml(t, "p.pex"); });
}

TEST(MediaReaderFuzzTest, SoundReaderOnlyThrowsRuntimeErrors) {
    const std::string wav = readFixture("sounds/beep.wav");
    Random random(7);
    for (int i = 0; i < 400; ++i) {
        // Edits fall in the first 64 bytes, where the headers are, and the rest follows untouched;
        // spread over the whole file most would only change samples. A cut or erase also moves the
        // remaining data forward, so sizes in the header no longer fit.
        std::string s = mutate(wav.substr(0, 64), random) + wav.substr(64);
        std::vector<std::uint8_t> bytes(s.begin(), s.end());
        try {
            auto sound = Sound::fromBytes(bytes, "beep.wav");
            // A damaged header may still load; its length must then be a number of at least zero,
            // and NaN fails this comparison too.
            EXPECT_GE(sound->length(), 0.0);
        } catch (const std::runtime_error&) {
        }
    }
}

}  // namespace
}  // namespace fw
