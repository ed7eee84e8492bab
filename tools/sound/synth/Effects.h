#pragma once

#include "sound/synth/Buffer.h"

namespace zindo::synth {

// The one-shot sounds of the game, rendered mono and raw (the catalog sets their level and edges).
// Variants are numbered from 1.
class Effects {
public:
    // A short wooden "tok"; variant 2 is a semitone above variant 1.
    static Buffer click(int variant);
    // A bright two-note chime rising a fifth; each variant a whole tone above the last.
    static Buffer coin(int variant);
    static Buffer jump();
    static Buffer stick();
    static Buffer death();
    // Crackling fuse, long enough for the longest fuse.
    static Buffer tntFire();
    static Buffer tntExplosion();
    static Buffer stoneDoor();
    static Buffer rescue();
    static Buffer trumpet();
    static Buffer resultPopupFall();
    static Buffer resultPopupStart();
    // A star lighting up: `star` 1 and 2 are single chimes (the second higher), 3 adds a flourish.
    static Buffer star(int star);

    // Length of the fuse sound: longer than any lit bomb burns.
    static constexpr double kFuseSeconds = 5.0;
};

}  // namespace zindo::synth
