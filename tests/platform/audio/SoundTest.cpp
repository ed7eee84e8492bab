/*
 * Builds small MP3 and Ogg files in memory, byte by byte, and checks that the loader tells the
 * formats apart by content and works out their length. The helpers at the top append text and
 * little-endian numbers, and the two builders use them to lay out just the fields that the length
 * depends on. WAV comes from a fixture. The last test feeds in data that is no sound and expects
 * an error naming both the source and the reason.
 */
#include "platform/audio/Sound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace fw {
namespace {

using Bytes = std::vector<std::uint8_t>;

void append(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
}
// Lowest byte first: 44100 is 0xAC44, so with n = 4 it is written as 44 AC 00 00. n may be at most
// 8, as a shift by 64 bits or more is undefined.
void appendLe(Bytes& b, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) {
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, stereo (417 bytes, 1152 samples each), after an ID3v2
// tag; the first frame may be a LAME "Info" frame carrying the frame count.
Bytes mp3(int frames, int infoFrames = -1) {
    Bytes b;
    append(b, "ID3");
    b.insert(b.end(), {3, 0, 0, 0, 0, 0, 20});  // version, flags, syncsafe size 20
    // Must match the size in the tag header: 3 + 7 + 20 bytes put the first frame at offset 30,
    // where a reader that skips the tag looks for it.
    b.insert(b.end(), 20, 0);
    for (int f = 0; f < frames; ++f) {
        std::size_t start = b.size();
        b.insert(b.end(), {0xFF, 0xFB, 0x90, 0x00});
        // Pads the frame to its full size, since the next header is expected right behind it: 144
        // x 128000 / 44100, rounded down, is 417.
        b.resize(start + 417, 0);
        if (f == 0 && infoFrames >= 0) {
            // The marker stands after the 4-byte frame header and the 32 bytes of side information
            // of a stereo MPEG-1 frame. The count that follows is big-endian, unlike the Ogg
            // fields.
            std::memcpy(&b[start + 36], "Info", 4);
            b[start + 43] = 1;  // frame count present
            b[start + 44] = static_cast<std::uint8_t>(infoFrames >> 24);
            b[start + 45] = static_cast<std::uint8_t>(infoFrames >> 16);
            b[start + 46] = static_cast<std::uint8_t>(infoFrames >> 8);
            b[start + 47] = static_cast<std::uint8_t>(infoFrames);
        }
    }
    return b;
}

void oggPage(Bytes& b, std::uint64_t granule, const Bytes& packet) {
    append(b, "OggS");
    b.push_back(0);
    // Flags: 2 marks the first page of a stream and 4 the last, so granule 0 stands for the
    // opening page here.
    b.push_back(granule == 0 ? 2 : 4);
    appendLe(b, granule, 8);
    appendLe(b, 1, 4);  // serial
    appendLe(b, 0, 4);  // sequence
    appendLe(b, 0, 4);  // checksum (not checked here)
    b.push_back(1);
    // A single length byte is enough only below 255, because 255 means that the packet goes on in
    // the next segment. The packets used have 30 and 40 bytes.
    b.push_back(static_cast<std::uint8_t>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
}

Bytes oggVorbis(std::uint64_t samples, std::uint32_t rate) {
    Bytes id;
    append(id, "\x01vorbis");
    appendLe(id, 0, 4);
    id.push_back(2);
    appendLe(id, rate, 4);
    // Fills the remaining fields with zeros up to the 30 bytes of a Vorbis identification header;
    // channels and rate are already set.
    id.resize(30, 0);
    Bytes b;
    oggPage(b, 0, id);
    // The granule position of the last page is the total number of samples, so the length is
    // samples / rate: 88200 / 44100 = 2 s. The packet's content is only filler.
    oggPage(b, samples, Bytes(40, 0));
    return b;
}

TEST(SoundTest, RecognisesTheThreeFormatsAndMeasuresThem) {
    auto wav = Sound::fromFile(std::string(ZINDO_FIXTURES_DIR) + "/media/sounds/beep.wav");
    EXPECT_EQ(wav->format(), Sound::Format::Wav);
    EXPECT_NEAR(wav->length(), 0.1, 1e-12);
    EXPECT_EQ(wav->sampleRate(), 8000);
    EXPECT_EQ(wav->channels(), 1);

    auto counted = Sound::fromBytes(mp3(100), "counted.mp3");
    EXPECT_EQ(counted->format(), Sound::Format::Mp3);
    EXPECT_NEAR(counted->length(), 100 * 1152 / 44100.0, 1e-12);
    EXPECT_EQ(counted->sampleRate(), 44100);
    // Three frames are present but the header claims 50. The length must follow the claim, about
    // 1.306 s, which proves that the count is read and the frames aren't simply added up.
    auto tagged = Sound::fromBytes(mp3(3, 50), "info.mp3");
    EXPECT_NEAR(tagged->length(), 50 * 1152 / 44100.0, 1e-12);

    auto ogg = Sound::fromBytes(oggVorbis(88200, 44100), "two.ogg");
    EXPECT_EQ(ogg->format(), Sound::Format::Ogg);
    EXPECT_NEAR(ogg->length(), 2.0, 1e-12);
    EXPECT_EQ(ogg->channels(), 2);
}

TEST(SoundTest, RefusesWhatIsNoSoundNamingIt) {
    struct Case {
        Bytes bytes;
        const char* words;
    };
    Bytes riffWithoutData;
    append(riffWithoutData, "RIFF");
    // The size of 4 covers just the "WAVE" that follows, so the container is consistent and only
    // its chunks are absent.
    appendLe(riffWithoutData, 4, 4);
    append(riffWithoutData, "WAVE");
    Bytes tagOnly = mp3(0);
    const Case cases[] = {
        {Bytes{}, "empty"},
        {Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not MP3, Ogg or WAV"},
        {riffWithoutData, "without"},
        {tagOnly, "without audio frames"},
    };
    for (const auto& c : cases) {
        try {
            Sound::fromBytes(c.bytes, "bad.snd");
            ADD_FAILURE() << "accepted: " << c.words;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("bad.snd"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Sound::fromFile("/nonexistent/beep.wav"), std::runtime_error);
}

}  // namespace
}  // namespace fw
