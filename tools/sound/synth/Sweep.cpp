/*
 * Computes a gliding value from the time alone, so calls can come in any order.
 */
#include "sound/synth/Sweep.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zindo::synth {

Sweep::Sweep(double from, double to, double duration, double curve)
    : from_(from), to_(to), duration_(duration), curve_(curve) {
    if (from <= 0.0 || to <= 0.0 || curve <= 0.0) {
        throw std::invalid_argument("A sweep moves between positive values");
    }
}

double Sweep::at(double t) const {
    if (duration_ <= 0.0 || t >= duration_) {
        return to_;
    }
    const double x = std::clamp(t / duration_, 0.0, 1.0);
    const double shaped = 1.0 - std::pow(1.0 - x, curve_);
    // The ratio needs positive ends: 200 to 800 at half time gives 400 with curve 1, about 566
    // with curve 2.
    return from_ * std::pow(to_ / from_, shaped);
}

}  // namespace zindo::synth
