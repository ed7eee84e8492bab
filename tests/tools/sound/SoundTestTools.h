#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "sound/synth/Buffer.h"

namespace zindo::synth::testing {

// Fundamental frequency of channel 0 over [from, to) seconds, by normalised autocorrelation between
// `minHz` and `maxHz`: the shortest lag whose correlation comes within 10 % of the best one.
inline double estimatePitch(const Buffer& b, double from, double to, double minHz, double maxHz) {
    const auto start = static_cast<std::size_t>(from * Buffer::kSampleRate);
    const auto end = std::min(b.frames(), static_cast<std::size_t>(to * Buffer::kSampleRate));
    const auto minLag = static_cast<std::size_t>(Buffer::kSampleRate / maxHz);
    const auto maxLag = static_cast<std::size_t>(Buffer::kSampleRate / minHz) + 1;
    std::vector<double> r(maxLag + 2, 0.0);
    for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double xy = 0.0;
        double xx = 0.0;
        double yy = 0.0;
        for (std::size_t i = start; i + lag < end; ++i) {
            xy += b.at(0, i) * b.at(0, i + lag);
            xx += b.at(0, i) * b.at(0, i);
            yy += b.at(0, i + lag) * b.at(0, i + lag);
        }
        r[lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
    }
    double best = 0.0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        best = std::max(best, r[lag]);
    }
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            // Parabolic refinement of the peak.
            const double a = r[lag - 1];
            const double c = r[lag + 1];
            const double denom = a - 2.0 * r[lag] + c;
            const double shift = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
            return Buffer::kSampleRate / (static_cast<double>(lag) + shift);
        }
    }
    return 0.0;
}

// Mean absolute difference between neighbouring samples of one channel.
inline double meanStep(const Buffer& b, int channel) {
    double sum = 0.0;
    for (std::size_t i = 1; i < b.frames(); ++i) {
        sum += std::fabs(b.at(channel, i) - b.at(channel, i - 1));
    }
    return sum / static_cast<double>(b.frames() - 1);
}

// The jump heard when the buffer's end runs on into its start.
inline double seamStep(const Buffer& b, int channel) {
    return std::fabs(b.at(channel, 0) - b.at(channel, b.frames() - 1));
}

inline double dbfs(float linear) {
    return 20.0 * std::log10(linear);
}

}  // namespace zindo::synth::testing
