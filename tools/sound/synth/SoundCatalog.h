#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sound/synth/Buffer.h"

namespace zindo::synth {

// Every sound of the game by file name, with how it is mastered:
// - effects: mono, 5 ms raised-cosine fades at both ends, peak at -3 dBFS (the fuse at -9 dBFS, since the
//   game plays it at volume 2 without clamping);
// - music: stereo loops of whole bars, peak at -3 dBFS, no fades (the end runs on into the start).
class SoundCatalog {
public:
    enum class Kind { Effect, Music };

    struct Entry {
        Kind kind;
        double peakDbfs;
        std::function<Buffer()> render;
    };

    static constexpr double kFadeSeconds = 0.005;

    static const SoundCatalog& instance();

    bool has(const std::string& name) const { return entries_.count(name) != 0; }
    const Entry& entry(const std::string& name) const;
    std::vector<std::string> names() const;
    // The finished samples of a sound, ready to encode. Throws std::out_of_range for an unknown name.
    Buffer render(const std::string& name) const;

private:
    SoundCatalog();

    std::map<std::string, Entry> entries_;
};

}  // namespace zindo::synth
