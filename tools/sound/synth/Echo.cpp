/*
 * Builds an echo by mixing delayed, ever quieter copies of the input into a longer buffer.
 */
#include "sound/synth/Echo.h"

#include <cmath>
#include <stdexcept>

namespace zindo::synth {

Echo::Echo(double delay, double feedback, double mix) : delay_(delay), feedback_(feedback), mix_(mix) {
    if (delay <= 0.0 || feedback < 0.0 || feedback >= 1.0) {
        throw std::invalid_argument("An echo needs a positive delay and a feedback below 1");
    }
}

Buffer Echo::apply(const Buffer& in) const {
    const auto step = static_cast<std::size_t>(delay_ * Buffer::kSampleRate);
    int repeats = 0;
    // Counts the repeats first, to size the output. Mix 0.3 and feedback 0.3 give 0.3, 0.09,
    // 0.027, 0.0081 and 0.00243, so five. The limit of 64 bounds the length when feedback is near
    // 1.
    for (double level = mix_; level > 0.001 && repeats < 64; level *= feedback_) {
        ++repeats;
    }
    Buffer out(in.channels(), in.frames() + step * static_cast<std::size_t>(repeats));
    out.mix(in, 0, 1.0f);
    double level = mix_;
    for (int r = 1; r <= repeats; ++r, level *= feedback_) {
        out.mix(in, step * static_cast<std::size_t>(r), static_cast<float>(level));
    }
    return out;
}

}  // namespace zindo::synth
