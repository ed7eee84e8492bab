#pragma once

#include <cstdint>
#include <vector>

namespace zindo::synth {

// The instruments both tunes share. A note is rendered alone into a mono signal that starts and ends at
// zero; drums take their sound from the note number (36 kick, 38 snare, 42 closed hat, 46 open hat).
class Instrument {
public:
    enum class Kind { Lead, Bass, Keys, Bell, Drums };

    explicit Instrument(Kind kind) : kind_(kind) {}

    Kind kind() const { return kind_; }
    // `gate` is how long the note is held, in seconds; `seed` feeds the noise of the drums.
    std::vector<float> render(int midiNote, double gate, float velocity, std::uint32_t seed) const;

    static double frequency(int midiNote);

private:
    std::vector<float> lead(double f, double gate) const;
    std::vector<float> bass(double f, double gate) const;
    std::vector<float> keys(double f, double gate) const;
    std::vector<float> bell(double f, double gate) const;
    std::vector<float> drum(int midiNote, double gate, std::uint32_t seed) const;

    Kind kind_;
};

}  // namespace zindo::synth
