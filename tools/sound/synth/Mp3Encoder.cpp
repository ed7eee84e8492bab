/*
 * Encodes a Buffer to VBR MP3 through LAME and keeps the gapless header true to the audio.
 * encode() feeds the samples, flushes, and then copies the finished header frame over the start of
 * the stream. For a loop it also encodes wrapped audio on both sides and raises the delay and
 * padding in the header, so that a gapless decoder drops the extra. Reading and patching the
 * header both rely on locateHeader() for the offsets, and a patch must renew the checksum.
 */
#include "sound/synth/Mp3Encoder.h"

#include <lame/lame.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace zindo::synth {

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};

// CRC-16 as the LAME header uses it (polynomial 0x8005, reflected, initial value 0).
std::uint16_t crc16(const std::uint8_t* data, std::size_t size) {
    // Works from the low bit up, with 0xA001 being 0x8005 mirrored. The single byte 0x01 gives
    // 0xC0C1, and no bytes give 0.
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int b = 0; b < 8; ++b) {
            crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

struct HeaderLayout {
    std::size_t lame = 0;  // offset of the LAME extension (its version string)
    int channels = 0;
};

// Expects an MPEG frame at byte 0, so data that starts with an ID3v2 tag yields nullopt.
std::optional<HeaderLayout> locateHeader(const std::vector<std::uint8_t>& mp3) {
    if (mp3.size() < 200 || mp3[0] != 0xFF || (mp3[1] & 0xE0) != 0xE0) {
        return std::nullopt;
    }
    // The top two bits of the fourth header byte are the channel mode; 3 means mono.
    const int channels = (mp3[3] >> 6) == 3 ? 1 : 2;
    // The tag sits behind the side information, whose size varies with the channel mode, so a
    // short range is searched instead of one fixed offset.
    for (std::size_t x = 4; x + 120 < mp3.size() && x < 48; ++x) {
        if (std::memcmp(&mp3[x], "Info", 4) != 0 && std::memcmp(&mp3[x], "Xing", 4) != 0) {
            continue;
        }
        const std::uint8_t flags = mp3[x + 7];
        std::size_t pos = x + 8;
        // Each flag announces an optional field, and the extension follows those present. With all
        // four set and the tag at 36, it starts at 36 + 8 + 112 = 156.
        pos += (flags & 1) != 0 ? 4 : 0;
        pos += (flags & 2) != 0 ? 4 : 0;
        pos += (flags & 4) != 0 ? 100 : 0;
        pos += (flags & 8) != 0 ? 4 : 0;
        // Callers read and write up to byte 35 of the extension without a check of their own; this
        // guarantees the room.
        if (pos + 36 > mp3.size()) {
            return std::nullopt;
        }
        return HeaderLayout{pos, channels};
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> Mp3Encoder::encode(const Buffer& audio, bool loop, int vbrQuality) {
    const std::size_t frames = audio.frames();
    if (frames == 0) {
        throw std::invalid_argument("Nothing to encode");
    }
    // The wrap below computes frames - pre, which must not go under zero, and one pass of the loop
    // has to fill the extra frame.
    if (loop && frames < static_cast<std::size_t>(kFrameSamples)) {
        throw std::invalid_argument("A loop must be at least one MP3 frame long");
    }
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        throw std::runtime_error("The MP3 encoder could not start");
    }
    const int channels = audio.channels();
    lame_set_num_channels(lame.get(), channels);
    lame_set_in_samplerate(lame.get(), Buffer::kSampleRate);
    lame_set_out_samplerate(lame.get(), Buffer::kSampleRate);
    lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_default);
    lame_set_VBR_quality(lame.get(), static_cast<float>(vbrQuality));
    lame_set_bWriteVbrTag(lame.get(), 1);
    // The header frame has to be the first thing in the stream, because it is later overwritten at
    // out.begin().
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) {
        throw std::runtime_error("The MP3 encoder refused its settings");
    }

    // The samples handed to the encoder: for a loop, wrapped one frame on either side.
    const std::size_t pre = loop ? kFrameSamples : 0;
    // The codec blends neighbouring blocks, so audio at the seam needs its true neighbours: the
    // loop's end before its start, and its start after its end.
    const std::size_t post = loop ? kFrameSamples : 0;
    const std::size_t total = pre + frames + post;
    std::vector<float> left(total);
    std::vector<float> right(total);
    for (std::size_t i = 0; i < total; ++i) {
        // With 5000 frames and pre = 1152, i = 0 reads 3848, i = 1152 reads 0, and i = 6152 reads
        // 0 again. Adding `frames` before subtracting keeps the unsigned value from wrapping.
        const std::size_t src = (i + frames - pre) % frames;
        left[i] = audio.at(0, src);
        // For mono this is channel 0 again, so both inputs are always filled.
        right[i] = audio.at(channels - 1, src);
    }

    std::vector<std::uint8_t> out;
    constexpr std::size_t kChunk = 65536;
    // LAME's worst case for one call: 1.25 bytes per sample plus 7200.
    std::vector<std::uint8_t> scratch(kChunk * 5 / 4 + 7200);
    for (std::size_t start = 0; start < total; start += kChunk) {
        const int n = static_cast<int>(std::min(kChunk, total - start));
        const int written = lame_encode_buffer_ieee_float(lame.get(), &left[start], &right[start], n,
                                                          scratch.data(), static_cast<int>(scratch.size()));
        if (written < 0) {
            throw std::runtime_error("MP3 encoding failed (" + std::to_string(written) + ")");
        }
        out.insert(out.end(), scratch.begin(), scratch.begin() + written);
    }
    const int flushed = lame_encode_flush(lame.get(), scratch.data(), static_cast<int>(scratch.size()));
    if (flushed < 0) {
        throw std::runtime_error("MP3 encoding failed at the end (" + std::to_string(flushed) + ")");
    }
    out.insert(out.end(), scratch.begin(), scratch.begin() + flushed);

    // The encoder left room for its header frame at the start; put the final header there.
    std::vector<std::uint8_t> tag(4096);
    // Valid only after the flush, when the totals are known. LAME returns the size it needs if the
    // buffer is too small, hence the comparison with tag.size().
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > tag.size() || tagSize > out.size()) {
        throw std::runtime_error("The MP3 encoder wrote no gapless header");
    }
    std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagSize), out.begin());

    if (loop) {
        // The wrapped frames count as delay and padding, so a gapless decoder returns exactly the
        // original loop: a delay of 576 becomes 1728 with 1152 wrapped samples.
        const int delay = lame_get_encoder_delay(lame.get()) + static_cast<int>(pre);
        const int padding = lame_get_encoder_padding(lame.get()) + static_cast<int>(post);
        writeGaplessInfo(out, delay, padding);
    }
    return out;
}

std::optional<Mp3Encoder::GaplessInfo> Mp3Encoder::readGaplessInfo(const std::vector<std::uint8_t>& mp3) {
    const auto layout = locateHeader(mp3);
    if (!layout) {
        return std::nullopt;
    }
    // Two 12-bit numbers share three bytes: 24 03 E8 (hex) reads as delay 0x240 = 576 and padding
    // 0x3E8 = 1000.
    const std::size_t d = layout->lame + 21;
    GaplessInfo info;
    info.delay = (mp3[d] << 4) | (mp3[d + 1] >> 4);
    info.padding = ((mp3[d + 1] & 0x0F) << 8) | mp3[d + 2];
    const std::size_t crcAt = layout->lame + 34;
    const std::uint16_t stored = static_cast<std::uint16_t>((mp3[crcAt] << 8) | mp3[crcAt + 1]);
    // A wrong checksum is reported in the result and does not stop the read. The sum covers
    // everything from byte 0 up to the stored value, 190 bytes when the extension is at 156.
    info.crcValid = stored == crc16(mp3.data(), crcAt);
    info.channels = layout->channels;
    return info;
}

void Mp3Encoder::writeGaplessInfo(std::vector<std::uint8_t>& mp3, int delay, int padding) {
    const auto layout = locateHeader(mp3);
    if (!layout) {
        throw std::runtime_error("The MP3 data has no gapless header");
    }
    // Checked before any byte changes, so a refused value leaves the data as it was; the limit is
    // 4095.
    if (delay < 0 || delay > 0xFFF || padding < 0 || padding > 0xFFF) {
        throw std::out_of_range("Encoder delay and padding must fit in 12 bits");
    }
    const std::size_t d = layout->lame + 21;
    mp3[d] = static_cast<std::uint8_t>(delay >> 4);
    mp3[d + 1] = static_cast<std::uint8_t>(((delay & 0x0F) << 4) | (padding >> 8));
    mp3[d + 2] = static_cast<std::uint8_t>(padding & 0xFF);
    const std::size_t crcAt = layout->lame + 34;
    // Must come after the three bytes above are written, since they are part of what the checksum
    // covers.
    const std::uint16_t crc = crc16(mp3.data(), crcAt);
    mp3[crcAt] = static_cast<std::uint8_t>(crc >> 8);
    mp3[crcAt + 1] = static_cast<std::uint8_t>(crc & 0xFF);
}

void Mp3Encoder::writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Written beside the target and renamed, so an interrupted bake never leaves a cut file in place.
    std::filesystem::create_directories(path.parent_path());
    // Same directory as the target, which keeps the rename within one file system. A leftover from
    // a failed write is truncated by the next one.
    const std::filesystem::path temp = path.string() + ".part";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            throw std::runtime_error("Could not write " + temp.string());
        }
    }
    // The stream went out of scope above, so the file is closed before it is renamed.
    std::filesystem::rename(temp, path);
}

}  // namespace zindo::synth
