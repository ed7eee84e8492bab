// zindo_baker: draws the art, packs the atlases, bakes the bitmap fonts and copies the data files into
// the application folder.
//   zindo_baker --list assets/list --data assets/data --out build/app [--jobs N]
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/AssetList.h"
#include "baker/lib/AtlasBaker.h"
#include "baker/lib/FontBaker.h"
#include "baker/lib/Parallel.h"

namespace fs = std::filesystem;
using namespace zindo::tools;

// Bakes the atlases, then the fonts, then copies the data files, all in one try block, so an
// exception skips the remaining steps and gives status 1. Wrong usage gives status 2 before any
// baking starts.
int main(int argc, char** argv) {
    fs::path listDir, dataDir, outDir;
    unsigned jobs = Parallel::defaultJobs();
    // The program name counts as an argument, so complete option and value pairs make argc odd:
    // two options give 5.
    if (argc % 2 == 0) {
        std::fprintf(stderr, "zindo_baker: every option needs a value\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--list") {
            listDir = argv[i + 1];
        } else if (key == "--data") {
            dataDir = argv[i + 1];
        } else if (key == "--out") {
            outDir = argv[i + 1];
        } else if (key == "--jobs") {
            // Text that is not a number reads as 0. Raising the value to at least 1 before the
            // cast also keeps a negative number from becoming a huge unsigned one.
            jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[i + 1])));
        } else {
            std::fprintf(stderr, "zindo_baker: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    // The data folder is not required here; without it the copy step is skipped.
    if (listDir.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: zindo_baker --list DIR --data DIR --out DIR [--jobs N]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        const AssetList list = AssetList::load(listDir);
        AtlasBaker atlases(list, ArtRegistry::global(), jobs);
        int files = atlases.bake(outDir);

        std::vector<std::pair<const AssetEntry*, int>> fonts;
        for (const auto& s : list.assets()) {
            if (s.kind == AssetKind::Font && !s.pending) {
                // Each font that is not pending becomes two separate work items, one for scale 1
                // and one for scale 2.
                fonts.push_back({&s, 1});
                fonts.push_back({&s, 2});
            }
        }
        Parallel::forEach(fonts.size(), jobs, [&](std::size_t i) {
            const int scale = fonts[i].second;
            // Each scale has its own folder, so scale 2 goes to fonts/2x below the output folder.
            FontBaker::bake(*fonts[i].first, scale, outDir / "fonts" / (std::to_string(scale) + "x"));
        });
        // Every work item is counted as two files: three fonts at two scales add 12.
        files += static_cast<int>(fonts.size()) * 2;

        if (!dataDir.empty()) {
            fs::create_directories(outDir / "data");
            // Only regular files directly in the folder are copied; subfolders are not entered.
            // Overwriting lets a second run replace the earlier copies.
            for (const auto& e : fs::directory_iterator(dataDir)) {
                if (e.is_regular_file()) {
                    fs::copy_file(e.path(), outDir / "data" / e.path().filename(),
                                  fs::copy_options::overwrite_existing);
                    ++files;
                }
            }
        }
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("zindo_baker: %d files in %.1f s\n", files, secs);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "zindo_baker: %s\n", ex.what());
        return 1;
    }
    // Release the font caches of cairo and fontconfig, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    // Fontconfig goes last, because cairo's font caches can still hold its objects until they are
    // reset.
    FcFini();
    return 0;
}
