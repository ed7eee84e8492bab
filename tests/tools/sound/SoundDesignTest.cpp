#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <string>

#include "sound/synth/SoundBaker.h"
#include "sound/synth/SoundCatalog.h"
#include "tools/sound/SoundTestTools.h"

namespace zindo::synth {
namespace {

const std::filesystem::path kList = std::filesystem::path(ZINDO_SOURCE_DIR) / "assets/sounds/sounds.json";

// Each sound is rendered once for the whole program.
const Buffer& rendered(const std::string& name) {
    static std::mutex lock;
    static std::map<std::string, Buffer> cache;
    const std::lock_guard guard(lock);
    auto it = cache.find(name);
    if (it == cache.end()) {
        it = cache.emplace(name, SoundCatalog::instance().render(name)).first;
    }
    return it->second;
}

TEST(SoundDesign, EveryListedSoundIsDesignedWithItsKindAndNothingElseIs) {
    const auto items = SoundBaker::readList(kList);
    std::set<std::string> listed;
    for (const auto& item : items) {
        listed.insert(item.name);
        ASSERT_TRUE(SoundCatalog::instance().has(item.name)) << item.name;
        EXPECT_EQ(SoundCatalog::instance().entry(item.name).kind, item.kind) << item.name;
    }
    for (const std::string& name : SoundCatalog::instance().names()) {
        EXPECT_TRUE(listed.count(name)) << name << " is designed but not listed";
    }
    EXPECT_THROW(SoundCatalog::instance().render("coin4"), std::out_of_range);
}

// Effects: mono, peak at their level, and a start and an end that rise from and fall to silence within
// the 5 ms fades, so nothing clicks: zero at the outermost samples and below -30 dBFS for half a
// millisecond from either end.
TEST(SoundDesign, EffectsHitTheirPeakAndStartAndEndWithoutAClick) {
    const auto halfMs = static_cast<std::size_t>(0.0005 * Buffer::kSampleRate);
    const auto fade = static_cast<std::size_t>(SoundCatalog::kFadeSeconds * Buffer::kSampleRate);
    for (const auto& item : SoundBaker::readList(kList)) {
        if (item.kind != SoundCatalog::Kind::Effect) {
            continue;
        }
        const Buffer& b = rendered(item.name);
        const double target = item.name == "tntFire" ? -9.0 : -3.0;
        ASSERT_EQ(b.channels(), 1) << item.name;
        EXPECT_NEAR(testing::dbfs(b.peak()), target, 0.01) << item.name;
        ASSERT_GT(b.frames(), 4 * fade) << item.name;
        EXPECT_EQ(b.at(0, 0), 0.0f) << item.name;
        EXPECT_EQ(b.at(0, b.frames() - 1), 0.0f) << item.name;
        for (std::size_t i = 0; i < halfMs; ++i) {
            EXPECT_LT(std::fabs(b.at(0, i)), 0.0316) << item.name << " start, sample " << i;
            EXPECT_LT(std::fabs(b.at(0, b.frames() - 1 - i)), 0.0316) << item.name << " end, sample " << i;
        }
    }
}

// Music: stereo loops of whole bars at their tempo, whose end runs into their start without a jump.
TEST(SoundDesign, TunesAreWholeBarLoopsWithoutASeam) {
    struct Tune {
        const char* name;
        double bpm;
        int bars;
    };
    for (const Tune& tune : {Tune{"theme", 100.0, 16}, Tune{"gameMusic", 132.3, 32}}) {
        const Buffer& b = rendered(tune.name);
        ASSERT_EQ(b.channels(), 2) << tune.name;
        EXPECT_NEAR(testing::dbfs(b.peak()), -3.0, 0.01) << tune.name;
        const auto frames =
            static_cast<std::size_t>(std::llround(tune.bars * 4 * 60.0 / tune.bpm * Buffer::kSampleRate));
        EXPECT_EQ(b.frames(), frames) << tune.name;
        for (int c = 0; c < 2; ++c) {
            EXPECT_LT(testing::seamStep(b, c), 2.0 * testing::meanStep(b, c))
                << tune.name << " channel " << c;
        }
        // The two channels differ (instruments are placed across the stereo field).
        double difference = 0.0;
        for (std::size_t i = 0; i < b.frames(); i += 97) {
            difference = std::max(difference, static_cast<double>(std::fabs(b.at(0, i) - b.at(1, i))));
        }
        EXPECT_GT(difference, 0.05) << tune.name;
    }
}

TEST(SoundDesign, FamilyVariantsDifferInPitch) {
    const double semitone = std::pow(2.0, 1.0 / 12.0);
    const double click1 = testing::estimatePitch(rendered("click1"), 0.015, 0.06, 400.0, 2000.0);
    const double click2 = testing::estimatePitch(rendered("click2"), 0.015, 0.06, 400.0, 2000.0);
    EXPECT_NEAR(click2 / click1, semitone, 0.01);

    double previous = 0.0;
    for (const char* coin : {"coin1", "coin2", "coin3"}) {
        const double pitch = testing::estimatePitch(rendered(coin), 0.005, 0.07, 500.0, 2500.0);
        EXPECT_GT(pitch, previous * semitone * 0.99) << coin;
        previous = pitch;
    }
    // The coin's second note a fifth above its first.
    const double first = testing::estimatePitch(rendered("coin1"), 0.005, 0.07, 500.0, 2500.0);
    const double second = testing::estimatePitch(rendered("coin1"), 0.1, 0.3, 1000.0, 4000.0);
    EXPECT_NEAR(second / first, 1.5, 0.01);
}

// The game's asset list (every asset the code names, in assets/list) must name the same sounds, and its
// lit-bomb frame list sets how long the fuse burns: frames at 6 a second.
TEST(SoundDesign, AgreesWithTheGamesAssetList) {
    const auto folder = std::filesystem::path(ZINDO_SOURCE_DIR) / "assets/list";
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no asset list in " << folder;
    }
    std::set<std::string> sounds;
    int fuseFrames = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(file.path());
        const auto json = nlohmann::json::parse(in);
        for (const auto& asset : json.value("assets", nlohmann::json::array())) {
            const std::string name = asset.value("name", "");
            if (asset.value("kind", "") == "sound") {
                sounds.insert(name);
            }
            if (name == "wheelTNTBurn") {
                fuseFrames = asset.value("frames", 0);
            }
        }
    }
    std::set<std::string> listed;
    for (const auto& item : SoundBaker::readList(kList)) {
        listed.insert(item.name);
    }
    EXPECT_EQ(sounds, listed);
    ASSERT_GT(fuseFrames, 0) << "the asset list has no wheelTNTBurn frame count";
    EXPECT_GE(rendered("tntFire").seconds(), fuseFrames / 6.0);
}

TEST(SoundDesign, TimedSoundsLastAsLongAsWhatTheyAccompany) {
    // The fuse burns for the lit bomb's frames at 6 a second (18 frames make 3 s); the door rises in 3 s.
    EXPECT_GE(rendered("tntFire").seconds(), 4.0);
    EXPECT_GE(rendered("stoneDoor").seconds(), 3.0);
    EXPECT_LE(rendered("click1").seconds(), 0.15);
}

}  // namespace
}  // namespace zindo::synth
