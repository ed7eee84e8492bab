#pragma once

#include <string_view>
#include <vector>

#include "sound/synth/Buffer.h"
#include "sound/synth/Instrument.h"

namespace zindo::synth {

// One note (or chord) of a part, placed in beats.
struct Note {
    double startBeat = 0.0;
    double lengthBeats = 0.0;
    std::vector<int> midi;  // several numbers make a chord
    float velocity = 1.0f;
};

// A loop of whole bars played by a few instrument parts, rendered to stereo. Notes that ring past the
// loop's end are folded onto its start and the reverb is run at its steady state, so the rendered loop
// is exactly one period of the tune played over and over.
class Sequencer {
public:
    Sequencer(double bpm, int beatsPerBar, int bars);

    // Patterns are notes in order, separated by spaces: NOTE[+NOTE...]:BEATS[@VELOCITY], where NOTE is
    // a name with octave (C4, F#3, Bb5), "r" for a rest, or a drum: K (kick), S (snare), H (closed hat),
    // O (open hat). BEATS is a number or a fraction (1/2). "|" marks a bar line and must fall on one.
    // Throws std::invalid_argument on anything else.
    static std::vector<Note> parse(std::string_view pattern, int beatsPerBar);

    // Adds a part. The pattern starts at `startBeat` and is laid `repeat` times in a row.
    void addPart(Instrument instrument, std::string_view pattern, float gain, float pan,
                 double startBeat = 0.0, int repeat = 1);
    // Adds a part from notes already placed in beats.
    void addNotes(Instrument instrument, std::vector<Note> notes, float gain, float pan);
    void setReverb(double room, double damping, double mix);

    double bpm() const { return bpm_; }
    int bars() const { return bars_; }
    // Frames in one pass of the loop (rounded to the nearest frame).
    std::size_t loopFrames() const;
    std::size_t frameAt(double beat) const;

    // One period of the repeating tune, `loopFrames()` long.
    Buffer renderLoop() const;
    // The tune played `passes` times from silence, with its last notes and reverb ringing out after.
    Buffer renderPasses(int passes) const;

private:
    struct Part {
        Instrument instrument;
        std::vector<Note> notes;
        float gain;
        float pan;
    };

    void renderNotes(Buffer& out, std::size_t offset) const;
    std::size_t tailFrames() const;

    double bpm_;
    int beatsPerBar_;
    int bars_;
    std::vector<Part> parts_;
    double room_ = 0.5;
    double damping_ = 0.5;
    double reverbMix_ = 0.0;
};

}  // namespace zindo::synth
