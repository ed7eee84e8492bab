/*
 * Sends synthesised buffers through the MP3 encoder, a file on disk and the decoder, and checks
 * that length, channels and, for the loop, the samples come back. The encoded byte vector links
 * the steps: readGaplessInfo inspects it, writeGaplessInfo patches it in place, and writeFile
 * stores it for decodeFile. Further tests damage the header or pass unusable input and expect a
 * failed checksum, an empty result or an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>

#include "sound/synth/Buffer.h"
#include "sound/synth/Mp3Decoder.h"
#include "sound/synth/Mp3Encoder.h"

namespace zindo::synth {
namespace {

// Creates the folder but not the file, so a name that no test writes, such as missing.mp3, stands
// for an absent file.
std::filesystem::path scratch(const std::string& name) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "zindo_sound_tests";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// A stereo loop that is loud at both ends: a 441 Hz tone (100 samples a period) on the left and a
// 882 Hz one on the right, over a length that is no whole number of MP3 frames.
Buffer toneLoop() {
    // 45300 samples are 453 whole periods on the left and 906 on the right, so the end runs
    // smoothly into the start. Yet they are 39 MP3 frames of 1152 samples plus 372.
    Buffer b(2, 45300);
    for (std::size_t i = 0; i < b.frames(); ++i) {
        const double t = static_cast<double>(i) / Buffer::kSampleRate;
        b.at(0, i) = static_cast<float>(0.6 * std::sin(2.0 * std::numbers::pi * 441.0 * t));
        b.at(1, i) = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 882.0 * t + 0.3));
    }
    return b;
}

// Largest absolute difference over [from, to) across the channels of `a`; an empty range gives 0.
// Both buffers must cover the range, which the callers assert first through channel and frame
// counts.
double worstError(const Buffer& a, const Buffer& b, std::size_t from, std::size_t to) {
    double worst = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        for (int c = 0; c < a.channels(); ++c) {
            worst = std::max(worst, static_cast<double>(std::fabs(a.at(c, i) - b.at(c, i))));
        }
    }
    return worst;
}

TEST(Mp3RoundTrip, LoopDecodesToExactlyItsSamplesWithCleanEdges) {
    const Buffer loop = toneLoop();
    const auto bytes = Mp3Encoder::encode(loop, true, 2);
    const auto info = Mp3Encoder::readGaplessInfo(bytes);
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->crcValid);
    EXPECT_EQ(info->channels, 2);
    // The encoder's own delay plus the frame of the loop's end coded in front of it.
    EXPECT_GE(info->delay, Mp3Encoder::kFrameSamples);

    const auto path = scratch("loop.mp3");
    Mp3Encoder::writeFile(path, bytes);
    const Buffer decoded = Mp3Decoder::decodeFile(path);
    ASSERT_EQ(decoded.channels(), 2);
    ASSERT_EQ(decoded.frames(), loop.frames());
    // Measuring the first frame, the last frame and the middle apart shows whether an error comes
    // from the loop's edges or from the coding in general.
    const std::size_t edge = Mp3Encoder::kFrameSamples;
    EXPECT_LT(worstError(decoded, loop, 0, edge), 0.05);
    EXPECT_LT(worstError(decoded, loop, loop.frames() - edge, loop.frames()), 0.05);
    EXPECT_LT(worstError(decoded, loop, edge, loop.frames() - edge), 0.05);
}

TEST(Mp3RoundTrip, EffectKeepsItsLengthInMono) {
    // 7000 samples are six MP3 frames plus 88, so the length survives only if the padding is
    // trimmed.
    Buffer effect(1, 7000);
    for (std::size_t i = 0; i < effect.frames(); ++i) {
        effect.at(0, i) = static_cast<float>(0.5 * std::sin(0.07 * static_cast<double>(i)));
    }
    effect.fadeEdges(0.005);
    const auto bytes = Mp3Encoder::encode(effect, false, 4);
    ASSERT_TRUE(Mp3Encoder::readGaplessInfo(bytes).has_value());
    EXPECT_EQ(Mp3Encoder::readGaplessInfo(bytes)->channels, 1);
    const auto path = scratch("effect.mp3");
    Mp3Encoder::writeFile(path, bytes);
    const Buffer decoded = Mp3Decoder::decodeFile(path);
    EXPECT_EQ(decoded.channels(), 1);
    EXPECT_EQ(decoded.frames(), effect.frames());
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
}

TEST(Mp3RoundTrip, GaplessHeaderIsRewrittenWithItsChecksumAndGuarded) {
    auto bytes = Mp3Encoder::encode(toneLoop(), false, 4);
    // Delay and padding have 12 bits each in the header, so 4095 is the largest value that fits.
    // The calls below go just outside the range, first with the delay and then with the padding.
    Mp3Encoder::writeGaplessInfo(bytes, 4095, 17);
    auto info = Mp3Encoder::readGaplessInfo(bytes);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->delay, 4095);
    EXPECT_EQ(info->padding, 17);
    EXPECT_TRUE(info->crcValid);

    EXPECT_THROW(Mp3Encoder::writeGaplessInfo(bytes, 4096, 0), std::out_of_range);
    EXPECT_THROW(Mp3Encoder::writeGaplessInfo(bytes, 0, -1), std::out_of_range);

    bytes[60] ^= 0x01;  // inside the header's seek table, covered by the checksum
    // Damage is reported through crcValid while the info itself is still returned, so a caller
    // must test both.
    EXPECT_FALSE(Mp3Encoder::readGaplessInfo(bytes)->crcValid);

    // Bytes of 0x20 contain no MPEG frame sync, which needs eleven set bits in a row. Reading then
    // gives an empty optional, while writing throws.
    std::vector<std::uint8_t> notMp3(400, 0x20);
    EXPECT_FALSE(Mp3Encoder::readGaplessInfo(notMp3).has_value());
    EXPECT_THROW(Mp3Encoder::writeGaplessInfo(notMp3, 0, 0), std::runtime_error);
}

TEST(Mp3RoundTrip, RejectsWhatCannotBeEncodedOrDecoded) {
    EXPECT_THROW(Mp3Encoder::encode(Buffer(1, 0), false, 4), std::invalid_argument);
    // A loop has a frame of its end coded in front of it, and 1000 samples are fewer than the 1152
    // of one frame.
    EXPECT_THROW(Mp3Encoder::encode(Buffer(2, 1000), true, 4), std::invalid_argument);
    const auto junk = scratch("junk.mp3");
    Mp3Encoder::writeFile(junk, std::vector<std::uint8_t>(5000, 0x00));
    EXPECT_THROW(Mp3Decoder::decodeFile(junk), std::runtime_error);
    EXPECT_THROW(Mp3Decoder::decodeFile(scratch("missing.mp3")), std::runtime_error);
}

}  // namespace
}  // namespace zindo::synth
