/*
 * Decodes a whole MP3 into a Buffer in memory. The output format is pinned down before the file is
 * opened, the interleaved samples are gathered until the stream ends, and only then is the Buffer
 * sized and filled channel by channel. Failures found on the way leave through fail() as
 * exceptions.
 */
#include "sound/synth/Mp3Decoder.h"

#include <mpg123.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace zindo::synth {

namespace {

// Closes and frees the handle when decodeFile() is left, by return or by throw.
struct HandleDeleter {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& why) {
    throw std::runtime_error("Cannot decode " + path.string() + ": " + why);
}

}  // namespace

Buffer Mp3Decoder::decodeFile(const std::filesystem::path& path) {
    // Library setup runs once per process, even if several threads decode at once.
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });

    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        fail(path, mpg123_plain_strerror(error));
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Clearing the format table first leaves the one rate and encoding set next as the only output
    // allowed.
    mpg123_format_none(handle.get());
    mpg123_format(handle.get(), Buffer::kSampleRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK) {
        fail(path, mpg123_strerror(handle.get()));
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK) {
        fail(path, mpg123_strerror(handle.get()));
    }
    if (rate != Buffer::kSampleRate || encoding != MPG123_ENC_FLOAT_32 || (channels != 1 && channels != 2)) {
        fail(path, "not 44.1 kHz mono or stereo");
    }
    std::vector<float> samples;
    std::vector<unsigned char> chunk(1 << 16);
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle.get(), chunk.data(), chunk.size(), &done);
        const auto* first = reinterpret_cast<const float*>(chunk.data());
        // Samples are stored before the result is examined, so any that arrive together with
        // MPG123_DONE are kept.
        samples.insert(samples.end(), first, first + done / sizeof(float));
        if (result == MPG123_DONE) {
            break;
        }
        if (result != MPG123_OK) {
            fail(path, mpg123_strerror(handle.get()));
        }
    }
    Buffer out(channels, samples.size() / static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < out.frames(); ++i) {
        for (int c = 0; c < channels; ++c) {
            // In stereo, channel 1 of frame 3 is samples[7].
            out.at(c, i) = samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        }
    }
    return out;
}

}  // namespace zindo::synth
