/*
 * Holds the sample arithmetic that the synthesis code builds on: summing signals into a buffer,
 * levelling, fading and folding a tail into a loop. Mixing only adds and never clips, so a sum may
 * pass full scale until it is scaled down. The frame count and the sample vector must change
 * together, because at() computes its index without a range check.
 */
#include "sound/synth/Buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace zindo::synth {

// Samples start at zero, so the first mix lands on silence.
Buffer::Buffer(int channels, std::size_t frames)
    : channels_(channels), frames_(frames), samples_(frames * static_cast<std::size_t>(channels), 0.0f) {
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("A buffer has one or two channels");
    }
}

std::vector<float> Buffer::channel(int channel) const {
    std::vector<float> out(frames_);
    for (std::size_t i = 0; i < frames_; ++i) {
        out[i] = at(channel, i);
    }
    return out;
}

void Buffer::mixMono(const std::vector<float>& signal, std::size_t offset, float gain, float pan) {
    if (offset >= frames_) {
        return;
    }
    const std::size_t count = std::min(signal.size(), frames_ - offset);
    if (channels_ == 1) {
        for (std::size_t i = 0; i < count; ++i) {
            at(0, offset + i) += signal[i] * gain;
        }
        return;
    }
    // The pan becomes an angle from 0 to a quarter turn. At the centre cos and sin are both 0.707,
    // and the factor sqrt2 brings each side back to the plain gain; at -1 the left gets 1.414
    // times the gain and the right nothing.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    const float left = gain * static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
    const float right = gain * static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
    for (std::size_t i = 0; i < count; ++i) {
        at(0, offset + i) += signal[i] * left;
        at(1, offset + i) += signal[i] * right;
    }
}

void Buffer::mix(const Buffer& other, std::size_t offset, float gain) {
    if (other.channels_ != channels_) {
        throw std::invalid_argument("Mixed buffers must have the same channel count");
    }
    if (offset >= frames_) {
        return;
    }
    const std::size_t count = std::min(other.frames_, frames_ - offset);
    for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < channels_; ++c) {
            at(c, offset + i) += other.at(c, i) * gain;
        }
    }
}

float Buffer::peak() const {
    float p = 0.0f;
    for (float s : samples_) {
        p = std::max(p, std::fabs(s));
    }
    return p;
}

void Buffer::normalizePeak(double dbfs) {
    const float p = peak();
    if (p <= 0.0f) {
        return;
    }
    // For -20 dBFS the target is 0.1, so a peak of 0.5 gives a gain of 0.2.
    scale(static_cast<float>(std::pow(10.0, dbfs / 20.0) / p));
}

void Buffer::scale(float gain) {
    for (float& s : samples_) {
        s *= gain;
    }
}

void Buffer::fadeEdges(double seconds) {
    // Limited to half the buffer so the two fades cannot overlap and weaken the same frame twice.
    const std::size_t length = std::min(frames_ / 2, static_cast<std::size_t>(seconds * kSampleRate));
    if (length == 0) {
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        // Zero at the outermost sample, one just inside the fade.
        const float g =
            static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / length));
        for (int c = 0; c < channels_; ++c) {
            at(c, i) *= g;
            at(c, frames_ - 1 - i) *= g;
        }
    }
}

void Buffer::foldInto(std::size_t loopFrames) {
    if (loopFrames == 0 || loopFrames > frames_) {
        throw std::invalid_argument("A loop must be a non-empty part of the buffer");
    }
    // Reads only past the loop and writes only inside it, so no frame is added twice. With a loop
    // of 100, frame 250 lands on 50.
    for (std::size_t i = loopFrames; i < frames_; ++i) {
        for (int c = 0; c < channels_; ++c) {
            at(c, i % loopFrames) += at(c, i);
        }
    }
    frames_ = loopFrames;
    samples_.resize(loopFrames * static_cast<std::size_t>(channels_));
}

}  // namespace zindo::synth
