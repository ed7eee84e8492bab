/*
 * Recognises encoded audio by its contents and works out duration, sample rate and channel count
 * from headers, without decoding samples. fromFile reads the bytes and hands them to fromBytes,
 * which tries the WAV, Ogg and MP3 measurers in turn. A measurer returns nothing when the data is
 * not its format, so the next one gets a try, and throws when the format is recognised but broken,
 * which ends the search. The device data slot is separate from all this and has its own mutex.
 */
#include "platform/audio/Sound.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace fw {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The le readers assemble little-endian values byte by byte, so host byte order and alignment
// don't matter. They do no bounds check: callers must first make sure the bytes exist.
std::uint32_t le32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint64_t le64(const Bytes& b, std::size_t at) {
    return static_cast<std::uint64_t>(le32(b, at)) | (static_cast<std::uint64_t>(le32(b, at + 4)) << 32);
}
// Includes its own bounds check, so callers may pass an offset past the end and get false.
bool startsWith(const Bytes& b, std::size_t at, const char* tag) {
    std::size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

struct Measure {
    double length = 0.0;
    int sampleRate = 0;
    int channels = 0;
};

// RIFF/WAVE: the "fmt " chunk gives the byte rate, the "data" chunk the size.
std::optional<Measure> measureWav(const Bytes& b) {
    if (b.size() < 12 || !startsWith(b, 0, "RIFF") || !startsWith(b, 8, "WAVE")) {
        return std::nullopt;
    }
    Measure m;
    std::uint32_t byteRate = 0;
    std::uint64_t dataSize = 0;
    bool haveFmt = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::uint32_t size = le32(b, at + 4);
        std::size_t body = at + 8;
        if (startsWith(b, at, "fmt ") && size >= 16 && body + 16 <= b.size()) {
            m.channels = le16(b, body + 2);
            m.sampleRate = static_cast<int>(le32(b, body + 4));
            byteRate = le32(b, body + 8);
            haveFmt = true;
        } else if (startsWith(b, at, "data")) {
            // A streamed file may leave the size at its maximum: count what is there.
            dataSize = std::min<std::uint64_t>(size, b.size() - body);
            haveData = true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6. The sum is 64-bit so
        // that a huge size can't wrap to an earlier position.
        std::uint64_t next = static_cast<std::uint64_t>(body) + size + (size & 1u);
        if (next > b.size()) {
            break;
        }
        at = static_cast<std::size_t>(next);
    }
    if (!haveFmt || !haveData) {
        throw std::runtime_error("WAV file without " + std::string(haveFmt ? "\"data\"" : "\"fmt \"") +
                                 " chunk");
    }
    // 176400 data bytes at 88200 bytes per second give 2 s. A zero rate leaves the length at 0,
    // meaning unknown.
    if (byteRate > 0) {
        m.length = static_cast<double>(dataSize) / byteRate;
    }
    return m;
}

// Ogg: the first packet names the codec (Vorbis or Opus) and its rate; the granule position of the last
// page is the number of samples.
std::optional<Measure> measureOgg(const Bytes& b) {
    if (!startsWith(b, 0, "OggS")) {
        return std::nullopt;
    }
    if (b.size() < 27) {
        throw std::runtime_error("Ogg file cut short");
    }
    std::size_t segments = b[26];
    // The page header is 27 bytes plus one size byte per segment, so with one segment the packet
    // starts at 28.
    std::size_t packet = 27 + segments;
    Measure m;
    std::uint64_t preSkip = 0;
    if (startsWith(b, packet, "\x01vorbis") && packet + 16 <= b.size()) {
        m.channels = b[packet + 11];
        m.sampleRate = static_cast<int>(le32(b, packet + 12));
    } else if (startsWith(b, packet, "OpusHead") && packet + 12 <= b.size()) {
        m.channels = b[packet + 9];
        preSkip = le16(b, packet + 10);
        m.sampleRate = 48000;  // Opus granule positions always count at 48 kHz
    } else {
        throw std::runtime_error("Ogg stream is neither Vorbis nor Opus");
    }
    // Searches backwards so that the first match is the last page; 27 bytes from the end is the
    // latest place a full page header fits.
    for (std::size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        if (startsWith(b, at, "OggS") && at + 14 <= b.size()) {
            std::uint64_t granule = le64(b, at + 6);
            // All bits set means no packet ends on this page, which leaves the length at 0. For
            // Opus the pre-skip is subtracted: granule 96312 with a pre-skip of 312 gives 96000 /
            // 48000 = 2 s.
            if (granule != ~std::uint64_t{0} && m.sampleRate > 0 && granule > preSkip) {
                m.length = static_cast<double>(granule - preSkip) / m.sampleRate;
            }
            break;
        }
        if (at == 0) {
            break;
        }
    }
    return m;
}

struct Mp3Frame {
    std::size_t length = 0;
    int sampleRate = 0;
    int samples = 0;
    int channels = 0;
    int sideInfo = 0;
};

// Decodes the four header bytes at `at` into the frame's size and sample count. Returns nothing
// without the 11 set sync bits or with a field value that has no usable table entry.
std::optional<Mp3Frame> mp3Frame(const Bytes& b, std::size_t at) {
    if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) {
        return std::nullopt;
    }
    static constexpr std::array<std::array<int, 16>, 5> kBitrates{{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // MPEG1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // MPEG1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // MPEG1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // MPEG2 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // MPEG2 layers II, III
    }};
    static constexpr std::array<std::array<int, 3>, 4> kRates{{
        {11025, 12000, 8000},   // MPEG 2.5
        {0, 0, 0},              // reserved
        {22050, 24000, 16000},  // MPEG2
        {44100, 48000, 32000},  // MPEG1
    }};
    int version = (b[at + 1] >> 3) & 3;
    int layerBits = (b[at + 1] >> 1) & 3;
    int bitrateIndex = b[at + 2] >> 4;
    int rateIndex = (b[at + 2] >> 2) & 3;
    int padding = (b[at + 2] >> 1) & 1;
    // Rejecting the reserved version here also keeps its zero rates out of the divisions below.
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return std::nullopt;
    }
    int layer = 4 - layerBits;  // 1, 2 or 3
    bool mpeg1 = version == 3;
    int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    long bitrate = kBitrates[table][bitrateIndex] * 1000L;
    Mp3Frame f;
    f.sampleRate = kRates[version][rateIndex];
    f.channels = (b[at + 3] >> 6) == 3 ? 1 : 2;
    if (layer == 1) {
        f.samples = 384;
        f.length = static_cast<std::size_t>((12 * bitrate / f.sampleRate + padding) * 4);
    } else {
        f.samples = (layer == 3 && !mpeg1) ? 576 : 1152;
        long factor = (layer == 3 && !mpeg1) ? 72 : 144;
        // MPEG1 layer III at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or
        // 418 with padding. Integer division is intended, since padding makes up the remainder.
        f.length = static_cast<std::size_t>(factor * bitrate / f.sampleRate + padding);
    }
    f.sideInfo = mpeg1 ? (f.channels == 1 ? 17 : 32) : (f.channels == 1 ? 9 : 17);
    if (f.length < 4) {
        return std::nullopt;
    }
    return f;
}

// MP3: skips ID3v2 tags, then walks the frame headers. A leading Xing/Info frame (written by LAME)
// carries the frame count and is not audio itself.
std::optional<Measure> measureMp3(const Bytes& b) {
    std::size_t at = 0;
    bool tagged = false;
    while (startsWith(b, at, "ID3") && at + 10 <= b.size()) {
        // The tag size has 7 bits per byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257. It excludes the
        // 10-byte header and the optional footer, which are added below.
        std::size_t size = (static_cast<std::size_t>(b[at + 6] & 0x7F) << 21) | ((b[at + 7] & 0x7F) << 14) |
                           ((b[at + 8] & 0x7F) << 7) | (b[at + 9] & 0x7F);
        bool footer = (b[at + 5] & 0x10) != 0;
        at += 10 + size + (footer ? 10 : 0);
        tagged = true;
    }
    auto first = mp3Frame(b, at);
    if (!first) {
        // A tag already marks the data as MP3, so missing frames are an error here; untagged data
        // may simply be another format.
        if (tagged) {
            throw std::runtime_error("MP3 file without audio frames after its ID3 tag");
        }
        return std::nullopt;
    }
    // Without a tag, two frame headers in a row tell MP3 from chance bytes.
    if (!tagged && at + first->length < b.size() && !mp3Frame(b, at + first->length)) {
        return std::nullopt;
    }
    Measure m;
    m.sampleRate = first->sampleRate;
    m.channels = first->channels;
    // The Xing block follows the 4-byte header and the side information. The lowest bit of its
    // flags says whether the big-endian frame count is present; 1000 frames of 1152 samples at
    // 44100 Hz give about 26.12 s.
    std::size_t xing = at + 4 + static_cast<std::size_t>(first->sideInfo);
    if ((startsWith(b, xing, "Xing") || startsWith(b, xing, "Info")) && xing + 12 <= b.size() &&
        (b[xing + 7] & 1) != 0) {
        std::uint32_t frames = (static_cast<std::uint32_t>(b[xing + 8]) << 24) |
                               (static_cast<std::uint32_t>(b[xing + 9]) << 16) |
                               (static_cast<std::uint32_t>(b[xing + 10]) << 8) | b[xing + 11];
        m.length = static_cast<double>(frames) * first->samples / first->sampleRate;
        return m;
    }
    std::uint64_t samples = 0;
    // Each frame supplies its own length, so variable bitrates work. The walk ends at the first
    // bytes that are no header, such as a trailing tag, or at a frame cut short, which is not
    // counted.
    while (auto f = mp3Frame(b, at)) {
        if (at + f->length > b.size()) {
            break;
        }
        samples += static_cast<std::uint64_t>(f->samples);
        at += f->length;
    }
    m.length = static_cast<double>(samples) / m.sampleRate;
    return m;
}

}  // namespace

std::shared_ptr<Sound> Sound::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("Cannot open sound file " + path);
    }
    // Stream buffer iterators copy raw bytes; formatted extraction would skip whitespace values.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fromBytes(std::move(bytes), path);
}

std::shared_ptr<Sound> Sound::fromBytes(std::vector<std::uint8_t> bytes, const std::string& nameForErrors) {
    if (bytes.empty()) {
        throw std::runtime_error("Sound file " + nameForErrors + " is empty");
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Sound> sound(new Sound());
    std::optional<Measure> m;
    try {
        // MP3 comes last because its sync bits are a weaker sign than the WAV and Ogg signatures.
        // The conditions test whether a Measure was returned, so a length of 0 still counts as
        // recognised.
        if ((m = measureWav(bytes))) {
            sound->format_ = Format::Wav;
        } else if ((m = measureOgg(bytes))) {
            sound->format_ = Format::Ogg;
        } else if ((m = measureMp3(bytes))) {
            sound->format_ = Format::Mp3;
        }
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("Sound file " + nameForErrors + ": " + e.what());
    }
    if (!m) {
        throw std::runtime_error("Sound file " + nameForErrors + " is not MP3, Ogg or WAV");
    }
    sound->length_ = m->length;
    sound->sampleRate_ = m->sampleRate;
    sound->channels_ = m->channels;
    sound->bytes_ = std::move(bytes);
    sound->name_ = nameForErrors;
    return sound;
}

std::shared_ptr<void> Sound::deviceData() const {
    // The returned copy shares ownership, so the data stays valid for the caller even if another
    // thread replaces the slot.
    std::lock_guard lock(deviceMutex_);
    return deviceData_;
}

void Sound::setDeviceData(std::shared_ptr<void> data) const {
    std::lock_guard lock(deviceMutex_);
    deviceData_ = std::move(data);
}

const char* Sound::formatName(Format format) {
    switch (format) {
        case Format::Wav:
            return "WAV";
        case Format::Ogg:
            return "Ogg";
        case Format::Mp3:
            return "MP3";
    }
    return "?";
}

}  // namespace fw
