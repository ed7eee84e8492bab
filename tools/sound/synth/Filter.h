#pragma once

namespace zindo::synth {

// State-variable filter (trapezoidal integration): stable for any cutoff below Nyquist, and the cutoff
// may change at every sample, which sweeps use.
class Filter {
public:
    enum class Mode { LowPass, HighPass, BandPass };

    explicit Filter(Mode mode = Mode::LowPass, double cutoffHz = 1000.0, double resonance = 0.707);

    void setCutoff(double cutoffHz);
    void setResonance(double q);
    double cutoff() const { return cutoff_; }
    float process(float x);
    void reset();

private:
    void update();

    Mode mode_;
    double cutoff_;
    double q_;
    double g_ = 0.0;
    double k_ = 0.0;
    double a1_ = 0.0;
    double a2_ = 0.0;
    double a3_ = 0.0;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

}  // namespace zindo::synth
