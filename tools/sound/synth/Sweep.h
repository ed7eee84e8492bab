#pragma once

namespace zindo::synth {

// A value moving from `from` to `to` over `duration` seconds, on a logarithmic path (equal musical
// intervals per equal time when curve is 1; above 1 it moves fast first, below 1 slow first). Holds
// `to` afterwards. Used for pitch and filter sweeps.
class Sweep {
public:
    Sweep(double from, double to, double duration, double curve = 1.0);

    double at(double t) const;

private:
    double from_;
    double to_;
    double duration_;
    double curve_;
};

}  // namespace zindo::synth
