/*
 * Reads a JSON list of sounds, checks it against the catalog, and bakes each entry to an MP3 on a
 * small pool of threads. The threads draw positions from one atomic counter, and each result goes
 * into its item's own slot. Baking one sound means rendering it once, then encoding, decoding and
 * measuring it until its peak fits. The first failure stops further work from being handed out and
 * is rethrown to the caller after all threads have joined.
 */
#include "sound/synth/SoundBaker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "sound/synth/Mp3Decoder.h"
#include "sound/synth/Mp3Encoder.h"

namespace zindo::synth {

namespace {

// Names become file names: letters, digits and underscores only.
bool safeName(const std::string& name) {
    // Plain range tests keep the result independent of the locale. Dots and slashes are refused,
    // so a listed name cannot point outside the target folder.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// These are VBR qualities, where a lower number is better, so music is coded more finely than
// effects.
constexpr int kEffectQuality = 4;
constexpr int kMusicQuality = 2;
// 0.1 dB.
constexpr float kPeakTolerance = 1.0116f;
// Counts repeats after the first encoding, so a sound is encoded at most five times.
constexpr int kLevelAttempts = 4;

}  // namespace

std::vector<SoundBaker::Item> SoundBaker::readList(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("Cannot read the sound list " + file.string());
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("The sound list " + file.string() + " is not valid JSON: " + e.what());
    }
    if (!json.is_object() || !json.contains("sounds") || !json["sounds"].is_array()) {
        throw std::runtime_error("The sound list needs a \"sounds\" array");
    }
    std::vector<Item> items;
    std::set<std::string> seen;
    for (const auto& s : json["sounds"]) {
        // The presence tests must come before the lookups: indexing a const JSON object with an
        // absent key is undefined.
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("kind") ||
            !s["kind"].is_string()) {
            throw std::runtime_error("Each sound needs a \"name\" and a \"kind\"");
        }
        const std::string name = s["name"];
        const std::string kind = s["kind"];
        if (!safeName(name)) {
            throw std::runtime_error("Unsafe sound name \"" + name + "\"");
        }
        if (kind != "effect" && kind != "music") {
            throw std::runtime_error("Sound \"" + name + "\" has the unknown kind \"" + kind + "\"");
        }
        // Two items of one name would share an output file, and two threads could write it at
        // once.
        if (!seen.insert(name).second) {
            throw std::runtime_error("Sound \"" + name + "\" is listed twice");
        }
        items.push_back({name, kind == "music" ? SoundCatalog::Kind::Music : SoundCatalog::Kind::Effect});
    }
    return items;
}

std::filesystem::path SoundBaker::bakeOne(const Item& item, const std::filesystem::path& folder) {
    const SoundCatalog::Entry& entry = SoundCatalog::instance().entry(item.name);
    const bool music = item.kind == SoundCatalog::Kind::Music;
    // Converts dBFS to linear amplitude: -3 gives about 0.708 and -9 about 0.355.
    const auto target = static_cast<float>(std::pow(10.0, entry.peakDbfs / 20.0));
    const std::filesystem::path file = folder / (item.name + ".mp3");
    Buffer samples = SoundCatalog::instance().render(item.name);
    for (int attempt = 0;; ++attempt) {
        Mp3Encoder::writeFile(file,
                              Mp3Encoder::encode(samples, music, music ? kMusicQuality : kEffectQuality));
        // Read back as the game will: a gapless decode must give exactly the rendered samples, or a loop
        // would gain a gap at every repeat.
        const Buffer decoded = Mp3Decoder::decodeFile(file);
        if (decoded.frames() != samples.frames() || decoded.channels() != samples.channels()) {
            // The file goes before the throw, so an MP3 of the wrong length isn't left in the
            // folder.
            std::filesystem::remove(file);
            throw std::runtime_error(item.name + ".mp3 decodes to " + std::to_string(decoded.frames()) +
                                     " frames instead of " + std::to_string(samples.frames()));
        }
        // Lossy coding can overshoot the peak a little: lower the level (a few times at most) so that what is
        // heard peaks at the target too.
        if (decoded.peak() <= target * kPeakTolerance || attempt == kLevelAttempts) {
            return file;
        }
        // The rendered samples are scaled, not the decoded ones, so coding losses don't pile up. A
        // decoded peak of 0.75 against a target of 0.708 gives a factor of 0.944. The peak exceeds
        // a positive limit here, so the divisor can't be zero.
        samples.scale(target / decoded.peak());
    }
}

std::vector<std::filesystem::path> SoundBaker::bake(const std::vector<Item>& items,
                                                    const std::filesystem::path& folder, unsigned threads) {
    const SoundCatalog& catalog = SoundCatalog::instance();
    // The whole list is checked before the folder is created or any thread starts.
    for (const Item& item : items) {
        if (!catalog.has(item.name)) {
            throw std::runtime_error("No sound is designed under the name \"" + item.name + "\"");
        }
        if (catalog.entry(item.name).kind != item.kind) {
            throw std::runtime_error("Sound \"" + item.name +
                                     "\" is listed with another kind than its design");
        }
    }
    std::filesystem::create_directories(folder);

    // The tunes take longest: start them first so the short effects fill the other threads around them.
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Only indices are reordered, so the returned paths stay in the order of the list. List order
    // is also kept within each kind.
    std::stable_partition(order.begin(), order.end(),
                          [&](std::size_t i) { return items[i].kind == SoundCatalog::Kind::Music; });

    std::vector<std::filesystem::path> written(items.size());
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto work = [&] {
        // The atomic increment hands each position to just one thread. A position at or past the
        // end finishes that thread.
        for (std::size_t n = next++; n < items.size(); n = next++) {
            const std::size_t i = order[n];
            try {
                // Each thread writes a different element and the vector never changes size, so no
                // lock is needed.
                written[i] = bakeOne(items[i], folder);
            } catch (...) {
                // An exception escaping a thread would end the process, so it is stored, and only
                // the first is kept.
                const std::lock_guard lock(failureLock);
                if (!failure) {
                    failure = std::current_exception();
                }
                // Moving the counter to the end stops new items; those already under way in other
                // threads still finish.
                next = items.size();
            }
        }
    };
    // Zero threads become one, and there are never more threads than items. The inner maximum
    // keeps the upper bound at 1 for an empty list, as clamp needs ordered bounds.
    const unsigned count =
        std::clamp<unsigned>(threads, 1, static_cast<unsigned>(std::max<std::size_t>(items.size(), 1)));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < count; ++t) {
        pool.emplace_back(work);
    }
    // Joining comes before reading the failure or the paths, which the threads may still be
    // writing. Files finished before a failure stay on disk.
    for (auto& t : pool) {
        t.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return written;
}

}  // namespace zindo::synth
