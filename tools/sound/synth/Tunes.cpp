/*
 * Composes two pieces of music as note lists laid over a timeline counted in beats from the start
 * of the tune. A chord string is expanded into timed slots, and the accompaniment builders turn
 * the same slots into bass, stabs and bells, so a harmony change reaches them together. Melody and
 * drums are written out as pattern text, and the melody has to be kept in agreement with the
 * chords by hand.
 */
#include "sound/synth/Tunes.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zindo::synth {

namespace {

constexpr int kBeatsPerBar = 4;

// Pitches are MIDI numbers. The voicings are inverted so that the chords stay between 57 and 67,
// which keeps the hand movement small from one chord to the next.
struct Chord {
    int bassRoot;                // bass register
    std::array<int, 3> voicing;  // mallet chord, around middle C
};

// Chords of C major.
Chord chord(std::string_view name) {
    if (name == "C") {
        return {48, {60, 64, 67}};
    }
    if (name == "Am") {
        return {45, {57, 60, 64}};
    }
    if (name == "F") {
        return {41, {57, 60, 65}};
    }
    if (name == "G") {
        return {43, {59, 62, 67}};
    }
    if (name == "Em") {
        return {40, {59, 64, 67}};
    }
    if (name == "Dm") {
        return {38, {57, 62, 65}};
    }
    // An empty name lands here too, so "F, G" with a space after the comma throws instead of
    // losing a chord.
    throw std::invalid_argument("Unknown chord " + std::string(name));
}

// A chord with the beats it covers, start being absolute. In "C Am F,G" the F starts at 8 and the
// G at 10, with 2 beats each.
struct Slot {
    Chord chord;
    double start;
    double beats;
};

// "C Am F,G C": one chord per bar, two chords split by a comma share the bar.
std::vector<Slot> progression(std::string_view text) {
    std::vector<Slot> slots;
    double bar = 0.0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') {
            ++pos;
        }
        // Trailing spaces stop the scan here; otherwise an empty chord name would be looked up and
        // throw.
        if (pos >= text.size()) {
            break;
        }
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view barText = text.substr(pos, end - pos);
        pos = end;
        const auto comma = barText.find(',');
        if (comma == std::string_view::npos) {
            slots.push_back({chord(barText), bar * kBeatsPerBar, kBeatsPerBar});
        } else {
            slots.push_back({chord(barText.substr(0, comma)), bar * kBeatsPerBar, kBeatsPerBar / 2.0});
            // The offset 2.0 is half of a four-beat bar and has to change together with
            // kBeatsPerBar. A second comma stays in this name, so three chords in a bar throw.
            slots.push_back({chord(barText.substr(comma + 1)), bar * kBeatsPerBar + 2.0, kBeatsPerBar / 2.0});
        }
        bar += 1.0;
    }
    return slots;
}

void add(std::vector<Note>& notes, double start, double length, int midi, float velocity = 1.0f) {
    notes.push_back(Note{start, length, {midi}, velocity});
}

// Bouncy bass: root, a pickup on the "and" of two, the fifth, the octave and the fifth again.
std::vector<Note> bouncyBass(const std::vector<Slot>& slots) {
    std::vector<Note> notes;
    for (const Slot& s : slots) {
        const int r = s.chord.bassRoot;
        add(notes, s.start, 0.9, r);
        add(notes, s.start + 1.5, 0.4, r, 0.8f);
        // A two-beat slot keeps just the root and the pickup, which ends at 1.9; the later notes
        // would sound over the next chord.
        if (s.beats >= kBeatsPerBar) {
            add(notes, s.start + 2.0, 0.9, r + 7);
            add(notes, s.start + 3.0, 0.4, r + 12, 0.8f);
            add(notes, s.start + 3.5, 0.4, r + 7, 0.8f);
        }
    }
    return notes;
}

// Driving bass: steady eighths with octave jumps.
std::vector<Note> drivingBass(const std::vector<Slot>& slots) {
    static constexpr int kSteps[] = {0, 0, 12, 0, 0, 0, 12, 7};
    std::vector<Note> notes;
    for (const Slot& s : slots) {
        // Eighths per slot: 8 for a full bar, 4 for half. The step index restarts with the slot,
        // so a new chord begins on its root. C gives 48 48 60 48 48 48 60 55.
        const int count = static_cast<int>(s.beats * 2.0);
        for (int i = 0; i < count; ++i) {
            add(notes, s.start + i * 0.5, 0.4, s.chord.bassRoot + kSteps[i % 8], i % 2 == 0 ? 1.0f : 0.75f);
        }
    }
    return notes;
}

// Chord stabs on every off-beat.
std::vector<Note> offbeatChords(const std::vector<Slot>& slots, double gate) {
    std::vector<Note> notes;
    for (const Slot& s : slots) {
        // Starts half a beat in, giving four stabs in a full bar and two in a shared one.
        for (double b = 0.5; b < s.beats; b += 1.0) {
            notes.push_back(Note{s.start + b, gate, {s.chord.voicing.begin(), s.chord.voicing.end()}, 1.0f});
        }
    }
    return notes;
}

// A quiet glockenspiel walking the chord tones an octave up, one per beat.
std::vector<Note> bellArpeggio(const std::vector<Slot>& slots, double fromBeat) {
    static constexpr int kOrder[] = {0, 1, 2, 1};
    std::vector<Note> notes;
    for (const Slot& s : slots) {
        // Whole slots are skipped by their start, so the entry falls on a chord change.
        if (s.start < fromBeat) {
            continue;
        }
        for (int b = 0; b < static_cast<int>(s.beats); ++b) {
            // Up and back down through the voicing: C gives 72, 76, 79, 76, while a half-bar slot
            // stops after the first two.
            add(notes, s.start + b, 0.5, s.chord.voicing[kOrder[b % 4]] + 12, 0.8f);
        }
    }
    return notes;
}

// A pattern moved in time and pitch.
std::vector<Note> placed(std::string_view pattern, double startBeat, int transpose, float velocity = 1.0f) {
    std::vector<Note> notes = Sequencer::parse(pattern, kBeatsPerBar);
    for (Note& n : notes) {
        n.startBeat += startBeat;
        // Scales the accents parsed from the pattern rather than replacing them, so their balance
        // survives.
        n.velocity *= velocity;
        for (int& m : n.midi) {
            m += transpose;
        }
    }
    return notes;
}

// Shared by both tunes and constructed during static initialisation, so don't build a tune from
// another file's static initialiser.
const Instrument kLead(Instrument::Kind::Lead);
const Instrument kBass(Instrument::Kind::Bass);
const Instrument kKeys(Instrument::Kind::Keys);
const Instrument kBell(Instrument::Kind::Bell);
const Instrument kDrums(Instrument::Kind::Drums);

}  // namespace

Sequencer Tunes::theme() {
    Sequencer seq(100.0, kBeatsPerBar, 16);
    // Sixteen bars to match the sequencer length and the melody; the seventh is the shared one,
    // with F under the first two beats and G under the last two.
    const auto slots = progression("C Am F G C Am F,G C F G Em Am F G Dm G");
    const char* melody =
        "E5:1 G5:1/2 E5:1/2 C5:1 D5:1 | E5:1 C5:1/2 A4:1/2 A4:2 | "
        "F5:1 A5:1/2 F5:1/2 C5:1 D5:1/2 E5:1/2 | D5:1 B4:1/2 G4:1/2 G4:2 | "
        "E5:1 G5:1/2 E5:1/2 C6:1 B5:1/2 A5:1/2 | A5:1 E5:1/2 C5:1/2 E5:2 | "
        "F5:1 A5:1 G5:1 D5:1 | C5:3 r:1 | "
        "A4:1/2 C5:1/2 F5:1 E5:1/2 F5:1/2 A5:1 | G5:1/2 F5:1/2 D5:1 B4:1 D5:1 | "
        "E5:1/2 G5:1/2 B5:1 G5:1 E5:1 | A5:1/2 G5:1/2 E5:1 C5:2 | "
        "F5:1/2 E5:1/2 F5:1/2 A5:1/2 C6:1 A5:1 | G5:1/2 F5:1/2 D5:1/2 B4:1/2 G5:2 | "
        "F5:1 E5:1/2 D5:1/2 A5:1 F5:1 | D5:1 G5:1/2 F5:1/2 D5:1 B4:1/2 r:1/2 |";
    seq.addPart(kLead, melody, 0.4f, 0.0f);
    seq.addNotes(kBass, bouncyBass(slots), 0.5f, 0.0f);
    seq.addNotes(kKeys, offbeatChords(slots, 0.3), 0.13f, -0.3f);
    // Beat 32 is the start of bar nine, so the bells join for the second half.
    seq.addNotes(kBell, bellArpeggio(slots, 32.0), 0.12f, 0.4f);
    seq.addPart(kDrums, "K:5/2 K:3/2 |", 0.45f, 0.0f, 0.0, 16);
    seq.addPart(kDrums, "r:1 S:2@0.5 S:1@0.5 |", 0.35f, 0.05f, 0.0, 15);
    // The plain snare covers 15 bars, up to beat 60. This fill takes the last bar, splitting its
    // fourth beat into quarters that grow louder and lead back into the loop.
    seq.addPart(kDrums, "r:1 S:2@0.5 S:1/4@0.3 S:1/4@0.4 S:1/4@0.5 S:1/4@0.6 |", 0.35f, 0.05f, 60.0);
    seq.addPart(kDrums, "H:1/2@0.6 H:1/2@0.3 H:1/2@0.6 H:1/2@0.3 H:1/2@0.6 H:1/2@0.3 H:1/2@0.6 H:1/2@0.3 |",
                0.22f, 0.3f, 0.0, 16);
    seq.setReverb(0.5, 0.5, 1.8);
    return seq;
}

Sequencer Tunes::gameMusic() {
    Sequencer seq(132.3, kBeatsPerBar, 32);
    const char* first = "C G Am F C G F G";
    const char* second = "Am F C G Am F Dm G";
    // Both eight-bar progressions are played twice, in step with the tune passes below. The joined
    // string is a temporary, which is fine because the slots hold chords by value and no view into
    // the text.
    const auto slots = progression(std::string(first) + " " + first + " " + second + " " + second);
    const char* tuneA =
        "G5:1/2 G5:1/2 E5:1/2 G5:1/2 C6:1 G5:1 | B5:1/2 A5:1/2 G5:1/2 D5:1/2 G5:2 | "
        "A5:1/2 A5:1/2 E5:1/2 A5:1/2 C6:1 B5:1/2 A5:1/2 | A5:1/2 G5:1/2 F5:1/2 C5:1/2 F5:1 G5:1 | "
        "E5:1/2 G5:1/2 C6:1/2 G5:1/2 E5:1/2 G5:1/2 C6:1 | D6:1/2 C6:1/2 B5:1/2 G5:1/2 D5:1 G5:1 | "
        "A5:1/2 C6:1/2 A5:1/2 F5:1/2 G5:1/2 A5:1/2 C6:1 | B5:1 G5:1/2 A5:1/2 B5:1 D6:1 |";
    const char* tuneB =
        "C6:1 B5:1/2 A5:1/2 E5:1 A5:1 | F5:1/2 G5:1/2 A5:1/2 C6:1/2 A5:2 | "
        "G5:1 E5:1/2 G5:1/2 C6:1 E6:1 | D6:1/2 C6:1/2 B5:1/2 A5:1/2 G5:2 | "
        "E5:1/2 A5:1/2 C6:1/2 A5:1/2 E6:1 C6:1 | A5:1/2 C6:1/2 F6:1/2 C6:1/2 A5:1 F5:1 | "
        "D5:1/2 F5:1/2 A5:1/2 D6:1/2 C6:1/2 A5:1/2 F5:1 | G5:1/2 B5:1/2 D6:1/2 B5:1/2 G5:1 r:1 |";
    std::vector<Note> lead;
    std::vector<Note> bell;
    for (int half = 0; half < 2; ++half) {
        const char* tune = half == 0 ? tuneA : tuneB;
        for (int pass = 0; pass < 2; ++pass) {
            // Eight bars of four beats per pass: the passes start at 0, 32, 64 and 96. A tune of
            // another length would overlap or leave a gap.
            const double at = (half * 2 + pass) * 8.0 * kBeatsPerBar;
            const auto notes = placed(tune, at, 0);
            lead.insert(lead.end(), notes.begin(), notes.end());
            if (pass == 1) {
                // The repeat gets the glockenspiel doubling the tune an octave up.
                const auto high = placed(tune, at, 12, 0.8f);
                bell.insert(bell.end(), high.begin(), high.end());
            }
        }
    }
    seq.addNotes(kLead, std::move(lead), 0.36f, 0.0f);
    seq.addNotes(kBell, std::move(bell), 0.1f, 0.4f);
    seq.addNotes(kBass, drivingBass(slots), 0.42f, 0.0f);
    seq.addNotes(kKeys, offbeatChords(slots, 0.25), 0.12f, -0.3f);
    seq.addPart(kDrums, "K:1 K:1 K:1 K:1 |", 0.45f, 0.0f, 0.0, 32);
    seq.addPart(kDrums, "r:1 S:2@0.8 S:1@0.8 |", 0.35f, 0.05f, 0.0, 15);
    seq.addPart(kDrums, "r:1 S:2@0.8 S:1/4@0.5 S:1/4@0.6 S:1/4@0.7 S:1/4@0.8 |", 0.35f, 0.05f, 60.0);
    // The second half repeats the snare layout 64 beats later: 15 bars from 64 to 124, then the
    // fill up to beat 128, the end of bar 32.
    seq.addPart(kDrums, "r:1 S:2@0.8 S:1@0.8 |", 0.35f, 0.05f, 64.0, 15);
    seq.addPart(kDrums, "r:1 S:2@0.8 S:1/4@0.5 S:1/4@0.6 S:1/4@0.7 S:1/4@0.8 |", 0.35f, 0.05f, 124.0);
    seq.addPart(kDrums, "H:1/2@0.5 O:1/2@0.4 H:1/2@0.5 O:1/2@0.4 H:1/2@0.5 O:1/2@0.4 H:1/2@0.5 O:1/2@0.4 |",
                0.2f, 0.3f, 0.0, 32);
    seq.setReverb(0.45, 0.5, 1.2);
    return seq;
}

}  // namespace zindo::synth
