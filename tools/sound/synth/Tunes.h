#pragma once

#include "sound/synth/Sequencer.h"

namespace zindo::synth {

// The two looping tunes, in C major on the same instruments (soft square lead, triangle bass, mallet
// chords, glockenspiel, kit), so a cross-fade from one to the other stays in tune.
class Tunes {
public:
    // Title and map: calm and bouncy, 100 bpm, 16 bars.
    static Sequencer theme();
    // The run: quicker and driving, 132.3 bpm (a beat is exactly 20000 samples), 32 bars.
    static Sequencer gameMusic();
};

}  // namespace zindo::synth
