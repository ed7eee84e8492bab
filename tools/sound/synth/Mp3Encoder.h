#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "sound/synth/Buffer.h"

namespace zindo::synth {

// Writes 44.1 kHz MP3 through libmp3lame (mono for one channel, joint stereo for two), with the
// Info/LAME header frame that tells decoders how many samples of encoder delay and padding to drop.
//
// Loops: an encoder sees silence before the first and after the last sample, which smears the edges,
// and it adds delay and padding. For a loop the encoder is fed one frame of the loop's end before it and
// one frame of its start after it, so both edges are coded with their real neighbours; the header's
// delay and padding are then raised by those two frames, and a gapless decoder returns exactly the
// loop's samples, which repeat without a seam.
class Mp3Encoder {
public:
    static constexpr int kFrameSamples = 1152;

    struct GaplessInfo {
        int delay = 0;    // encoder delay in samples, as stored (decoders add their own 529)
        int padding = 0;  // samples of padding at the end
        bool crcValid = false;
        int channels = 0;
    };

    // `vbrQuality` 0 (best) to 9.
    static std::vector<std::uint8_t> encode(const Buffer& audio, bool loop, int vbrQuality);

    // Reads the Info/LAME header of the first frame; nothing when there is none.
    static std::optional<GaplessInfo> readGaplessInfo(const std::vector<std::uint8_t>& mp3);
    // Rewrites delay and padding in the header and its checksum. Throws when there is no header or a
    // value does not fit the 12 bits the header has.
    static void writeGaplessInfo(std::vector<std::uint8_t>& mp3, int delay, int padding);

    static void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
};

}  // namespace zindo::synth
