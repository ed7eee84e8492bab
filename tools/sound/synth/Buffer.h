#pragma once

#include <cstddef>
#include <vector>

namespace zindo::synth {

// Interleaved floating-point audio at a fixed sample rate, full scale is +/-1.
class Buffer {
public:
    static constexpr int kSampleRate = 44100;

    Buffer() = default;
    Buffer(int channels, std::size_t frames);

    int channels() const { return channels_; }
    std::size_t frames() const { return frames_; }
    double seconds() const { return static_cast<double>(frames_) / kSampleRate; }

    float& at(int channel, std::size_t frame) { return samples_[frame * channels_ + channel]; }
    float at(int channel, std::size_t frame) const { return samples_[frame * channels_ + channel]; }
    const std::vector<float>& interleaved() const { return samples_; }
    // One channel as its own vector (a copy).
    std::vector<float> channel(int channel) const;

    // Adds a mono signal starting at `offset`, with a constant-power pan in [-1, 1] on stereo buffers.
    // Samples past the end are dropped.
    void mixMono(const std::vector<float>& signal, std::size_t offset, float gain, float pan = 0.0f);
    // Adds another buffer of the same channel count starting at `offset`.
    void mix(const Buffer& other, std::size_t offset, float gain);

    // Largest absolute sample value over every channel.
    float peak() const;
    // Scales everything so that the peak sits at `dbfs` (for example -3). A silent buffer stays silent.
    void normalizePeak(double dbfs);
    void scale(float gain);
    // Raised-cosine fade-in over the first and fade-out over the last `seconds`, so the signal starts
    // and ends at zero.
    void fadeEdges(double seconds);
    // Adds the frames past `loopFrames` onto the start (modulo the loop) and cuts the buffer to the loop,
    // so a signal that rings past the loop end continues at the loop's start.
    void foldInto(std::size_t loopFrames);

private:
    int channels_ = 1;
    std::size_t frames_ = 0;
    std::vector<float> samples_;
};

}  // namespace zindo::synth
