/*
 * Turns text patterns into notes timed in beats, collects them as parts, and renders the parts
 * into a stereo buffer. Beats become frames only at render time, through frameAt. A loop render
 * folds the ringing end back onto the start before adding circular reverb, while a multi-pass
 * render lays passes one after another and keeps the tail. Parts and reverb settings must be in
 * place before rendering, which leaves the sequencer unchanged.
 */
#include "sound/synth/Sequencer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "sound/synth/Reverb.h"

namespace zindo::synth {

namespace {

// Room left after the last note for its release and the instruments' ring.
constexpr double kRingSeconds = 2.0;

[[noreturn]] void fail(std::string_view token, const char* why) {
    throw std::invalid_argument("Bad note \"" + std::string(token) + "\": " + why);
}

// Splits at the first slash and parses both sides by recursion, so "3/2" gives 1.5. Each side must
// itself be positive, which rules out a zero divisor. The whole text must be consumed, so "2x"
// fails, and the negated comparison rejects NaN as well.
double parseNumber(std::string_view text, std::string_view token) {
    const auto slash = text.find('/');
    if (slash != std::string_view::npos) {
        return parseNumber(text.substr(0, slash), token) / parseNumber(text.substr(slash + 1), token);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !(value > 0.0)) {
        fail(token, "expected a positive number");
    }
    return value;
}

int parsePitch(std::string_view name, std::string_view token) {
    // Drum letters become General MIDI percussion numbers. K and C2 both yield 36, so only the
    // instrument can tell a kick from a pitch.
    if (name == "K") {
        return 36;
    }
    if (name == "S") {
        return 38;
    }
    if (name == "H") {
        return 42;
    }
    if (name == "O") {
        return 46;
    }
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        fail(token, "unknown note name");
    }
    int semitone = kSteps[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // The length test comes first: for "C#" the index is already 2, and the name must not be read
    // there.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) {
        fail(token, "expected one octave digit");
    }
    const int octave = name[i] - '0';
    // C4 gives (4 + 1) * 12 + 0 = 60. The accidental is a plain offset, so Cb4 gives 59, in the
    // octave below.
    return (octave + 1) * 12 + semitone;
}

}  // namespace

Sequencer::Sequencer(double bpm, int beatsPerBar, int bars)
    : bpm_(bpm), beatsPerBar_(beatsPerBar), bars_(bars) {
    if (bpm <= 0.0 || beatsPerBar <= 0 || bars <= 0) {
        throw std::invalid_argument("A loop needs a tempo and whole bars");
    }
}

std::vector<Note> Sequencer::parse(std::string_view pattern, int beatsPerBar) {
    std::vector<Note> notes;
    double beat = 0.0;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        if (std::isspace(static_cast<unsigned char>(pattern[pos]))) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < pattern.size() && !std::isspace(static_cast<unsigned char>(pattern[end]))) {
            ++end;
        }
        const std::string_view token = pattern.substr(pos, end - pos);
        pos = end;
        if (token == "|") {
            const double bar = beat / beatsPerBar;
            // Lengths such as 1/3 add up with rounding error, hence the tolerance. With 4 beats to
            // a bar, beat 8 gives 2 and passes, while 7.5 gives 1.875 and fails.
            if (std::fabs(bar - std::round(bar)) > 1e-9) {
                fail(token, "bar line not on a bar");
            }
            continue;
        }
        const auto colon = token.find(':');
        if (colon == std::string_view::npos) {
            fail(token, "missing ':' and length");
        }
        std::string_view lengthText = token.substr(colon + 1);
        float velocity = 1.0f;
        const auto at = lengthText.find('@');
        if (at != std::string_view::npos) {
            // Velocity goes through the same parser as lengths, so it must be positive and may be
            // a fraction.
            velocity = static_cast<float>(parseNumber(lengthText.substr(at + 1), token));
            lengthText = lengthText.substr(0, at);
        }
        const double length = parseNumber(lengthText, token);
        const std::string_view pitches = token.substr(0, colon);
        // A rest adds no note; it only moves the beat forward below.
        if (pitches != "r") {
            Note note{beat, length, {}, velocity};
            std::size_t start = 0;
            // Equality is allowed so that an empty name after a trailing plus, as in "C4+", still
            // reaches parsePitch and is rejected.
            while (start <= pitches.size()) {
                const auto plus = pitches.find('+', start);
                const auto stop = plus == std::string_view::npos ? pitches.size() : plus;
                note.midi.push_back(parsePitch(pitches.substr(start, stop - start), token));
                start = stop + 1;
            }
            notes.push_back(std::move(note));
        }
        beat += length;
    }
    return notes;
}

void Sequencer::addPart(Instrument instrument, std::string_view pattern, float gain, float pan,
                        double startBeat, int repeat) {
    const std::vector<Note> once = parse(pattern, beatsPerBar_);
    double span = 0.0;
    for (const Note& n : once) {
        span = std::max(span, n.startBeat + n.lengthBeats);
    }
    // A pattern always spans whole bars, so repeats stay on the bar.
    span = std::ceil(span / beatsPerBar_ - 1e-9) * beatsPerBar_;
    std::vector<Note> notes;
    // With 4 beats to a bar, notes ending at beat 6 give a span of 8, so the next repeat starts 8
    // beats later. The tiny subtraction above keeps rounding error from adding a bar.
    for (int r = 0; r < repeat; ++r) {
        for (Note n : once) {
            n.startBeat += startBeat + r * span;
            notes.push_back(std::move(n));
        }
    }
    addNotes(instrument, std::move(notes), gain, pan);
}

void Sequencer::addNotes(Instrument instrument, std::vector<Note> notes, float gain, float pan) {
    const double loopBeats = static_cast<double>(bars_) * beatsPerBar_;
    // All notes are checked before the part is stored, so a failure leaves the sequencer as it
    // was. A note may start inside the loop and sound past its end, but it may not last longer
    // than the loop.
    for (const Note& n : notes) {
        if (n.startBeat < 0.0 || n.startBeat >= loopBeats - 1e-9) {
            throw std::invalid_argument("A note lies outside the loop");
        }
        if (n.lengthBeats > loopBeats) {
            throw std::invalid_argument("A note is longer than the loop");
        }
    }
    parts_.push_back(Part{instrument, std::move(notes), gain, pan});
}

// A mix of zero, the default, makes both renders skip the reverb.
void Sequencer::setReverb(double room, double damping, double mix) {
    room_ = room;
    damping_ = damping;
    reverbMix_ = mix;
}

std::size_t Sequencer::frameAt(double beat) const {
    // Each position is rounded from its absolute beat, so errors don't build up from note to note.
    // At 120 bpm one beat is half a second, or 22050 frames at 44.1 kHz.
    return static_cast<std::size_t>(std::llround(beat * 60.0 / bpm_ * Buffer::kSampleRate));
}

std::size_t Sequencer::loopFrames() const {
    return frameAt(static_cast<double>(bars_) * beatsPerBar_);
}

void Sequencer::renderNotes(Buffer& out, std::size_t offset) const {
    const double secondsPerBeat = 60.0 / bpm_;
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        const Part& part = parts_[p];
        for (std::size_t n = 0; n < part.notes.size(); ++n) {
            const Note& note = part.notes[n];
            const double gate = note.lengthBeats * secondsPerBeat;
            for (std::size_t k = 0; k < note.midi.size(); ++k) {
                // The seed depends on the note's place in the part only, so every pass sounds alike.
                const auto seed = static_cast<std::uint32_t>(p * 100003 + n * 31 + k);
                const std::vector<float> voice =
                    part.instrument.render(note.midi[k], gate, note.velocity, seed);
                // The offset is added after the note's own rounding, so notes keep identical
                // spacing in every pass.
                out.mixMono(voice, offset + frameAt(note.startBeat), part.gain, part.pan);
            }
        }
    }
}

// Sized for the longest note starting right at the loop's end, plus the ring time.
std::size_t Sequencer::tailFrames() const {
    double longest = 0.0;
    for (const Part& part : parts_) {
        for (const Note& note : part.notes) {
            longest = std::max(longest, note.lengthBeats);
        }
    }
    return frameAt(longest) + static_cast<std::size_t>(kRingSeconds * Buffer::kSampleRate);
}

Buffer Sequencer::renderLoop() const {
    const std::size_t loop = loopFrames();
    Buffer out(2, loop + tailFrames());
    renderNotes(out, 0);
    // Folding must come before the reverb, so that the reverb hears the same periodic signal a
    // repeating loop has.
    out.foldInto(loop);
    if (reverbMix_ > 0.0) {
        Reverb(room_, damping_, reverbMix_).applyCircular(out);
    }
    return out;
}

// The number of passes must not be negative, since it is converted to an unsigned size.
Buffer Sequencer::renderPasses(int passes) const {
    const std::size_t loop = loopFrames();
    Buffer out(2, loop * static_cast<std::size_t>(passes) + tailFrames());
    for (int i = 0; i < passes; ++i) {
        renderNotes(out, loop * static_cast<std::size_t>(i));
    }
    if (reverbMix_ > 0.0) {
        // No extra tail is requested: the buffer already includes the tail frames, and the reverb
        // decays within them.
        Reverb(room_, damping_, reverbMix_).apply(out, 0.0);
    }
    return out;
}

}  // namespace zindo::synth
