// sound_baker --list assets/sounds/sounds.json --out build/app/audio [--threads N]
// Synthesises every listed sound and writes <out>/<name>.mp3.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include "sound/synth/SoundBaker.h"

// Reads pairs of option and value, loads the sound list and bakes it into the output folder, then
// prints the count and the time taken. Wrong usage returns 2, and an exception from reading or
// baking returns 1 with its message.
int main(int argc, char** argv) {
    std::string list;
    std::string out;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower limit of 1.
    unsigned threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--list") {
            list = argv[i + 1];
        } else if (key == "--out") {
            out = argv[i + 1];
        } else if (key == "--threads") {
            // atoi gives 0 for text that is no number, which becomes one thread.
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[i + 1])));
        } else {
            std::fprintf(stderr, "sound_baker: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    // argc includes the program's name, so an even value means an option was left without its
    // value, which the loop above passes over.
    if (list.empty() || out.empty() || argc % 2 == 0) {
        std::fprintf(stderr, "usage: sound_baker --list <sounds.json> --out <folder> [--threads N]\n");
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const auto items = zindo::synth::SoundBaker::readList(list);
        const auto files = zindo::synth::SoundBaker::bake(items, out, threads);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        std::printf("sound_baker: %zu sounds in %s (%lld ms)\n", files.size(), out.c_str(),
                    static_cast<long long>(ms));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sound_baker: %s\n", e.what());
        return 1;
    }
    return 0;
}
