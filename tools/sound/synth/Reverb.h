#pragma once

#include <array>
#include <vector>

#include "sound/synth/Buffer.h"

namespace zindo::synth {

// Small room reverb: four damped feedback combs and two all-passes per side, the right side's delays a
// little longer than the left's for width. Deterministic and stateful; `reset` empties it.
class Reverb {
public:
    // `room` in [0, 1] sets the comb feedback (decay length), `damping` in [0, 1] the darkening of the tail,
    // `mix` the wet level added to the dry signal.
    Reverb(double room, double damping, double mix);

    // Adds the reverb to a buffer that starts and ends in silence; the buffer grows by `tailSeconds`.
    void apply(Buffer& buffer, double tailSeconds);
    // For a loop: the reverb is first run over one whole pass so that its state is the one a repeating
    // loop has, then the wet signal of the second pass is added. The result repeats without a seam.
    void applyCircular(Buffer& loop);
    void reset();

private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    static constexpr int kCombs = 4;
    static constexpr int kAllPasses = 2;

    float processSide(int side, float input);
    void run(const Buffer& dry, Buffer* out);

    float feedback_;
    float damping_;
    float mix_;
    std::array<std::array<Comb, kCombs>, 2> combs_;
    std::array<std::array<AllPass, kAllPasses>, 2> allPasses_;
};

}  // namespace zindo::synth
