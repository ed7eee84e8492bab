#pragma once

#include "sound/synth/Buffer.h"

namespace zindo::synth {

// Feedback delay: repeats of the signal every `delay` seconds, each `feedback` times the last, added at
// `mix`. The buffer grows to hold the repeats until they fall below -60 dB.
class Echo {
public:
    Echo(double delay, double feedback, double mix);

    Buffer apply(const Buffer& in) const;

private:
    double delay_;
    double feedback_;
    double mix_;
};

}  // namespace zindo::synth
