// Loading a start-up sized queue: three bitmap fonts, one 2048 x 2048 atlas and three sounds.
// The files are written once into a temporary folder (fonts and atlas generated here; the sounds are the
// baked MP3s of build/app/audio when the bake has run, else generated WAVs). Reported: the wall time from
// loadQueue to the progress report of 1, and in the frame-paced run the longest single update().
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/AssetManager.h"
#include "platform/backend/sdl/SdlAudioDevice.h"

namespace {

namespace fs = std::filesystem;

// The same size and seed give the same pixels on each run; the seed reaches only the lowest bit of
// blue.
void writePng(const fs::path& path, int w, int h, unsigned seed) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    // Like packed art: in every 64-point cell a shaded disc with a soft edge on a transparent ground,
    // a little grain in the shading.
    unsigned state = seed;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The state advances before transparent pixels are skipped, so a pixel's grain depends
            // on its place in the scan and not on how many were drawn before it. The unsigned
            // product wraps by definition.
            state = state * 1664525u + 1013904223u;
            std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            double cx = x % 64 - 31.5;
            double cy = y % 64 - 31.5;
            double r = std::sqrt(cx * cx + cy * cy);
            // Full cover up to radius 28, half at 28.5 and none from 29 on, which gives the disc a
            // soft edge one pixel wide.
            double cover = std::clamp(29.0 - r, 0.0, 1.0);
            if (cover <= 0.0) {
                continue;  // transparent black
            }
            int cell = (x / 64) + (y / 64) * 32;
            rgba[i] = static_cast<std::uint8_t>((cell * 37) & 0xFF);
            // Covered pixels have cy between -28.5 and 28.5, so the value stays between 34.5 and
            // 205.5 and fits a byte.
            rgba[i + 1] = static_cast<std::uint8_t>(120 + cy * 3);
            rgba[i + 2] = static_cast<std::uint8_t>(((cell * 91) & 0xFF) ^ ((state >> 30) & 1));
            rgba[i + 3] = static_cast<std::uint8_t>(255 * cover);
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        png_write_row(png, rgba.data() + static_cast<std::size_t>(y) * w * 4);
    }
    // Writes the closing chunk through the open file, so it has to come before the structs are
    // destroyed and the file is closed.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Writes a page picture and the text description that names it; both sit in the same folder
// because the page entry holds a bare file name.
void writeFont(const fs::path& dir, const std::string& face, unsigned seed) {
    writePng(dir / (face + "_0.png"), 512, 512, seed);
    std::ofstream out(dir / (face + ".fnt"));
    out << "info face=\"" << face << "\" size=64 bold=0 italic=0 charset=\"\" unicode=1 padding=2,2,2,2\n"
        << "common lineHeight=72 base=58 scaleW=512 scaleH=512 pages=1 packed=0\n"
        << "page id=0 file=\"" << face << "_0.png\"\n"
        << "chars count=220\n";
    for (int i = 0; i < 220; ++i) {
        // The first 95 glyphs take ids 32 to 126, the rest continue from 160 up to 284, which
        // skips the control codes between.
        int id = i < 95 ? 32 + i : 160 + (i - 95);
        // Fourteen glyphs a row keep the boxes inside the 512 page: the last column ends at 468 +
        // 34 = 502 and the last row at 480 + 30 = 510.
        out << "char id=" << id << " x=" << (i % 14) * 36 << " y=" << (i / 14) * 32
            << " width=34 height=30 xoffset=1 yoffset=8 xadvance=32 page=0 chnl=15\n";
    }
    out << "kernings count=200\n";
    for (int i = 0; i < 200; ++i) {
        // The second letter moves on after each 26 first letters, so the 200 pairs are all
        // different; the last is 82 with 104.
        out << "kerning first=" << 65 + i % 26 << " second=" << 97 + (i / 26) % 26 << " amount=-2\n";
    }
}

// Writes 16-bit stereo PCM. Numbers go out in the machine's own byte order, while WAV wants
// little-endian, so this relies on a little-endian host.
void writeWav(const fs::path& path, double seconds) {
    const int rate = 44100;
    const int frames = static_cast<int>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, plus 4 bytes a
    // frame. Thirty seconds are 1323000 frames, so 5292036.
    u32(36 + frames * 4);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(frames * 4);
    for (int i = 0; i < frames; ++i) {
        auto s = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
        // The same sample is written twice, for the left and the right channel.
        out.write(reinterpret_cast<const char*>(&s), 2);
        out.write(reinterpret_cast<const char*>(&s), 2);
    }
}

struct Data {
    fs::path dir;
    // In the order they are queued. The first entry is the fonts folder, which stands for all
    // three fonts.
    std::vector<fs::path> files;
    bool bakedSounds = false;
};

// The static is filled on the first call and shared by the benchmarks afterwards, so the files are
// generated once a process.
const Data& data() {
    static Data d = [] {
        Data out;
        out.dir = fs::temp_directory_path() / "zindo_bench_assets";
        // Clears what an earlier run left, so no stale file is loaded; nothing worth keeping may
        // be put in this folder.
        fs::remove_all(out.dir);
        fs::create_directories(out.dir / "fonts");
        for (unsigned i = 0; i < 3; ++i) {
            writeFont(out.dir / "fonts", "font" + std::to_string(i), i + 1);
        }
        out.files.push_back(out.dir / "fonts");
        writePng(out.dir / "sheet.png", 2048, 2048, 99);
        std::ofstream xml(out.dir / "sheet.xml");
        xml << "<TextureAtlas imagePath=\"sheet.png\">\n";
        // A grid of 32 by 32 regions matches the 64-point cells of the picture: region 33 lies at
        // (64, 64). Each is declared as 60 wide within a frame of 64, like a trimmed sprite.
        for (int i = 0; i < 1024; ++i) {
            xml << "  <SubTexture name=\"region_" << i << "\" x=\"" << (i % 32) * 64 << "\" y=\""
                << (i / 32) * 64
                << "\" width=\"60\" height=\"60\" frameX=\"-2\" frameY=\"-2\" frameWidth=\"64\" "
                   "frameHeight=\"64\"/>\n";
        }
        xml << "</TextureAtlas>\n";
        xml.close();
        out.files.push_back(out.dir / "sheet.png");
        out.files.push_back(out.dir / "sheet.xml");
        fs::path audio = fs::path(ZINDO_APP_DIR) / "audio";
        const char* baked[] = {"theme.mp3", "click1.mp3", "click2.mp3"};
        // One missing MP3 switches all three sounds to WAVs, so a run never mixes the two kinds
        // and its label holds.
        out.bakedSounds = std::all_of(std::begin(baked), std::end(baked),
                                      [&](const char* n) { return fs::exists(audio / n); });
        for (int i = 0; i < 3; ++i) {
            if (out.bakedSounds) {
                out.files.push_back(audio / baked[i]);
            } else {
                fs::path wav = out.dir / ("sound" + std::to_string(i) + ".wav");
                // One long sound takes the place of the theme and two short ones that of the
                // clicks.
                writeWav(wav, i == 0 ? 30.0 : 0.3);
                out.files.push_back(wav);
            }
        }
        return out;
    }();
    return d;
}

void enqueueAll(fw::AssetManager& assets) {
    for (const auto& f : data().files) {
        assets.enqueue(f.string());
    }
}

// Marks the benchmark as failed when loading reported errors or the atlas or last font is absent,
// so a broken load is not reported as a fast one. Sounds are covered only through the error list.
void check(benchmark::State& state, const fw::AssetManager& assets) {
    if (!assets.errors().empty() || !assets.hasTextureAtlas("sheet") || !assets.hasBitmapFont("font2")) {
        state.SkipWithError("the queue did not load");
    }
}

// Loaded to its end as fast as the workers go.
void BM_LoadQueue(benchmark::State& state) {
    // Choosing the label calls data() ahead of the loop, which keeps the writing of the files out
    // of the measured time.
    state.SetLabel(data().bakedSounds ? "baked mp3 sounds" : "generated wav sounds");
    for (auto _ : state) {
        // A new manager each round starts with nothing loaded; its construction and destruction
        // count in the time.
        fw::AssetManager assets(2.0);
        enqueueAll(assets);
        assets.loadQueueNow();
        check(state, assets);
    }
}
// Wall time is what counts here, as the work done on loader threads would not show in the main
// thread's CPU time.
BENCHMARK(BM_LoadQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Paced by frames: update() once per ~16 ms frame, as the game does; also reports the longest update.
void BM_LoadQueueOverFrames(benchmark::State& state) {
    // Kept outside the loop, so the maximum covers all rounds and not just the last.
    double longest = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        fw::AssetManager assets(2.0);
        enqueueAll(assets);
        bool done = false;
        assets.loadQueue([&](double ratio) { done = ratio == 1.0; });
        while (!done) {
            auto start = std::chrono::steady_clock::now();
            assets.update();
            std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
            // Only update() lies between the two clock readings; the sleep below is not part of
            // it.
            longest = std::max(longest, spent.count());
            frames += 1;
            if (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        check(state, assets);
    }
    state.counters["longest_update_ms"] = longest;
    // The total is divided by the number of rounds: 500 updates in 10 rounds are reported as 50.
    state.counters["updates"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadQueueOverFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The same with the sounds decoded as they load (SDL_mixer on the loader's threads, dummy driver).
void BM_LoadQueueDecodingSounds(benchmark::State& state) {
    // Has to precede the device, since SDL picks its driver when audio is initialised. The final 1
    // replaces a value already set, and the setting stays for the rest of the process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared before the loop so that it outlives each manager that is given its address.
    fw::SdlAudioDevice audio;
    state.SetLabel(data().bakedSounds ? "baked mp3 sounds" : "generated wav sounds");
    for (auto _ : state) {
        fw::AssetManager assets(2.0);
        assets.setAudioDevice(&audio);
        enqueueAll(assets);
        assets.loadQueueNow();
        check(state, assets);
    }
}
BENCHMARK(BM_LoadQueueDecodingSounds)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
