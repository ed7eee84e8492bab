/*
 * Tests the synthesis parts one by one: oscillators by their measured pitch, note patterns by the
 * notes they parse into, a rendered loop against the same tune played repeatedly, and buffer
 * folding by exact sums. In the sequencer tests, patterns are either parsed directly or added as
 * parts to a Sequencer, whose tempo, beats per bar and bar count fix the loop's length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "sound/synth/Buffer.h"
#include "sound/synth/Instrument.h"
#include "sound/synth/Oscillator.h"
#include "sound/synth/Sequencer.h"
#include "tools/sound/SoundTestTools.h"

namespace zindo::synth {
namespace {

TEST(Oscillator, EveryWaveRunsAtItsFrequencyWithinFullScale) {
    using Wave = Oscillator::Wave;
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
        for (double hz : {110.0, 440.0, 1760.0}) {
            Oscillator osc(wave);
            Buffer b(1, Buffer::kSampleRate);
            for (std::size_t i = 0; i < b.frames(); ++i) {
                b.at(0, i) = osc.next(hz);
            }
            // The search range leaves out the octaves on either side, which autocorrelation could
            // mistake for the pitch: for 440 Hz it runs from about 293 to 660 Hz, excluding 220
            // and 880. The tolerance there is 2.2 Hz.
            const double measured = testing::estimatePitch(b, 0.1, 0.6, hz / 1.5, hz * 1.5);
            EXPECT_NEAR(measured / hz, 1.0, 0.005) << "wave " << static_cast<int>(wave) << " at " << hz;
            EXPECT_LE(b.peak(), 1.25f) << "wave " << static_cast<int>(wave) << " at " << hz;
        }
    }
}

TEST(Sequencer, ParsesNotesChordsRestsAndDrums) {
    struct Case {
        std::string pattern;
        std::size_t index;
        double start;
        double length;
        std::vector<int> midi;
        float velocity;
    };
    // A rest gives no note but moves time on, so Bb3 is note 0 and starts at beat 1.5. O is note 3
    // and starts at 1 + 1 + 0.5 = 2.5. MIDI numbers count C4 as 60, so Bb3 is 58.
    const Case cases[] = {
        {"C4:1", 0, 0.0, 1.0, {60}, 1.0f},
        {"A4+C#5+E5:1/2@0.5", 0, 0.0, 0.5, {69, 73, 76}, 0.5f},
        {"r:3/2 Bb3:2", 0, 1.5, 2.0, {58}, 1.0f},
        {"K:1 S:1 H:1/2 O:1/2", 3, 2.5, 0.5, {46}, 1.0f},
        {"C4:4 | G2:0.25", 1, 4.0, 0.25, {43}, 1.0f},
    };
    for (const Case& c : cases) {
        const auto notes = Sequencer::parse(c.pattern, 4);
        ASSERT_GT(notes.size(), c.index) << c.pattern;
        const Note& n = notes[c.index];
        EXPECT_DOUBLE_EQ(n.startBeat, c.start) << c.pattern;
        EXPECT_DOUBLE_EQ(n.lengthBeats, c.length) << c.pattern;
        EXPECT_EQ(n.midi, c.midi) << c.pattern;
        EXPECT_FLOAT_EQ(n.velocity, c.velocity) << c.pattern;
    }
}

TEST(Sequencer, RejectsMalformedPatterns) {
    // "C4:1 |" fails because a bar line must fall on a multiple of the four beats per bar; a last
    // bar left short without a bar line is accepted above.
    for (const char* bad :
         {"C4", "C:1", "H4:1", "C4:0", "C4:x", "C4:1/0", "C4+:1", "C4:1 |", "C10:1", "C4:1@"}) {
        EXPECT_THROW(Sequencer::parse(bad, 4), std::invalid_argument) << bad;
    }
    // The loop is one bar of four beats and both parts take five: D4 would start at the loop's
    // end, and the single C4 would outlast it.
    Sequencer seq(120.0, 4, 1);
    EXPECT_THROW(seq.addPart(Instrument(Instrument::Kind::Lead), "C4:4 D4:1", 1.0f, 0.0f),
                 std::invalid_argument);
    EXPECT_THROW(seq.addPart(Instrument(Instrument::Kind::Lead), "C4:5", 1.0f, 0.0f), std::invalid_argument);
}

// The rendered loop must be what a listener hears once the tune has been repeating: notes that ring
// over the loop's end and the reverb's tail both come back at its start.
TEST(Sequencer, LoopIsOnePeriodOfTheTunePlayedOverAndOver) {
    // Two bars of four beats at 120 beats a minute last 4 s. The bell enters at beat 7, half a
    // second before the end, so its ring must wrap round.
    Sequencer seq(120.0, 4, 2);
    seq.addPart(Instrument(Instrument::Kind::Bell), "r:7 C6:1 |", 0.5f, 0.3f);
    seq.addPart(Instrument(Instrument::Kind::Lead), "E4:1 r:6 G4:1 |", 0.4f, -0.2f);
    seq.addPart(Instrument(Instrument::Kind::Drums), "K:1 S:1 K:1 S:1 |", 0.5f, 0.0f, 0.0, 2);
    seq.setReverb(0.6, 0.4, 1.0);

    const Buffer loop = seq.renderLoop();
    const Buffer played = seq.renderPasses(3);
    ASSERT_EQ(loop.frames(), seq.loopFrames());
    ASSERT_EQ(loop.frames(), static_cast<std::size_t>(4 * Buffer::kSampleRate));
    double worst = 0.0;
    for (std::size_t i = 0; i < loop.frames(); ++i) {
        for (int c = 0; c < 2; ++c) {
            // The comparison uses the second pass, which already carries the first one's tails;
            // the first pass starts from silence and would differ.
            worst = std::max(worst,
                             static_cast<double>(std::fabs(loop.at(c, i) - played.at(c, loop.frames() + i))));
        }
    }
    EXPECT_LT(worst, 1e-4 * loop.peak());
    // The bell at the end still rings at the loop's start.
    EXPECT_GT(std::fabs(loop.at(1, 200)), 1e-3);
}

TEST(Buffer, FoldAddsTheOverhangOntoTheStart) {
    Buffer b(1, 10);
    for (std::size_t i = 0; i < 10; ++i) {
        b.at(0, i) = static_cast<float>(i);
    }
    b.foldInto(4);
    ASSERT_EQ(b.frames(), 4u);
    // 0+4+8, 1+5+9, 2+6, 3+7
    EXPECT_EQ(b.channel(0), (std::vector<float>{12.0f, 15.0f, 8.0f, 10.0f}));
    // The buffer is down to 4 frames by now, and folding cannot lengthen it to 5.
    EXPECT_THROW(b.foldInto(5), std::invalid_argument);
}

}  // namespace
}  // namespace zindo::synth
