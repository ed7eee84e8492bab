/*
 * Holds a table from sound name to kind, target peak and a function that produces the samples. The
 * table is filled once, on first use, and stays constant afterwards. Rendering looks up the entry,
 * runs its function, fades effects at the edges and sets the peak last.
 */
#include "sound/synth/SoundCatalog.h"

#include <stdexcept>

#include "sound/synth/Effects.h"
#include "sound/synth/Tunes.h"

namespace zindo::synth {

namespace {
constexpr double kPeak = -3.0;
// Played at volume 2 by the game: 6 dB lower here lands at the same -3 dBFS.
constexpr double kFusePeak = -9.0;
}  // namespace

const SoundCatalog& SoundCatalog::instance() {
    // Initialisation of a local static is thread-safe, and the object is const, so the baker's
    // threads can share it.
    static const SoundCatalog catalog;
    return catalog;
}

SoundCatalog::SoundCatalog() {
    // Only the function is stored; nothing is rendered until render is called. Emplace keeps the
    // first entry if a name is repeated.
    auto effect = [this](const std::string& name, std::function<Buffer()> render, double peak = kPeak) {
        entries_.emplace(name, Entry{Kind::Effect, peak, std::move(render)});
    };
    entries_.emplace("theme", Entry{Kind::Music, kPeak, [] { return Tunes::theme().renderLoop(); }});
    entries_.emplace("gameMusic", Entry{Kind::Music, kPeak, [] { return Tunes::gameMusic().renderLoop(); }});
    effect("click1", [] { return Effects::click(1); });
    effect("click2", [] { return Effects::click(2); });
    effect("coin1", [] { return Effects::coin(1); });
    effect("coin2", [] { return Effects::coin(2); });
    effect("coin3", [] { return Effects::coin(3); });
    effect("jump", [] { return Effects::jump(); });
    effect("stick", [] { return Effects::stick(); });
    effect("death", [] { return Effects::death(); });
    effect(
        "tntFire", [] { return Effects::tntFire(); }, kFusePeak);
    effect("tntExplosion", [] { return Effects::tntExplosion(); });
    effect("stoneDoor", [] { return Effects::stoneDoor(); });
    effect("rescue", [] { return Effects::rescue(); });
    effect("trumpet", [] { return Effects::trumpet(); });
    effect("resultPopupFall", [] { return Effects::resultPopupFall(); });
    effect("resultPopupStart", [] { return Effects::resultPopupStart(); });
    effect("starLevelOne", [] { return Effects::star(1); });
    effect("starLevelTwo", [] { return Effects::star(2); });
    effect("allStarLevel", [] { return Effects::star(3); });
}

const SoundCatalog::Entry& SoundCatalog::entry(const std::string& name) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) {
        throw std::out_of_range("No sound is designed under the name \"" + name + "\"");
    }
    // The reference stays valid for as long as the catalog lives, since entries are added only in
    // the constructor.
    return it->second;
}

std::vector<std::string> SoundCatalog::names() const {
    std::vector<std::string> out;
    // The map is sorted by key, so names come out in byte order, not in the order of registration.
    for (const auto& [name, e] : entries_) {
        out.push_back(name);
    }
    return out;
}

Buffer SoundCatalog::render(const std::string& name) const {
    const Entry& e = entry(name);
    Buffer out = e.render();
    if (e.kind == Kind::Effect) {
        out.fadeEdges(kFadeSeconds);
    }
    // The peak is set after the fades, because a fade could lower the loudest sample and leave the
    // sound below its target.
    out.normalizePeak(e.peakDbfs);
    return out;
}

}  // namespace zindo::synth
