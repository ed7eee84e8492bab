#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TestCard.h"
#include "game/core/BareLevelScreen.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlWindowBackend.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/LaunchOptions.h"
#include "platform/render/PngWriter.h"

namespace {

constexpr double kStageHeight = 320.0;
constexpr std::uint32_t kBackground = 0x6EC6FF;

std::string executableFolder(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        exe = std::filesystem::absolute(argv0, ec);
    }
    return exe.parent_path().string();
}

int run(const fw::LaunchOptions& options) {
    std::uint64_t seed = options.seed ? *options.seed : (options.headless ? 1u : std::random_device{}());

    fw::InputScript script;
    if (!options.scriptFile.empty()) {
        script = fw::InputScript::load(options.scriptFile);
    }

    double stageWidth = kStageHeight * options.width / options.height;
    fw::Engine engine(stageWidth, kStageHeight, kBackground);
    int uncaught = 0;
    engine.setUncaughtErrorHandler([&uncaught](const std::string& where, std::exception_ptr error) {
        ++uncaught;
        std::fprintf(stderr, "zindohop: uncaught error in %s: %s\n", where.c_str(),
                     fw::UncaughtErrors::describe(error).c_str());
    });
    engine.setWindowSize(options.width, options.height);

    // Until the game's own frame is wired in, the test card is always shown (--test-card asks for it
    // explicitly and keeps meaning it afterwards).
    if (!options.playLevel.empty()) {
        auto screen = std::make_shared<zindo::BareLevelScreen>(
            options.appDir, options.playLevel, seed, stageWidth, kStageHeight, engine.stage().frameRate());
        engine.setRoot(screen);
        screen->start();
    } else {
        auto card = std::make_shared<zindo::TestCard>(stageWidth, kStageHeight, engine.juggler());
        card->build();
        engine.setRoot(card);
    }

    std::unique_ptr<fw::IBackend> backend;
    if (options.headless) {
        backend = std::make_unique<fw::HeadlessBackend>(options.width, options.height, options.step);
    } else {
        backend = std::make_unique<fw::SdlWindowBackend>("Zindo Hop", options.width, options.height);
    }

    for (const auto& shot : options.screenshots) {
        if (options.frames > 0 && shot.frame > options.frames) {
            std::fprintf(stderr, "zindohop: screenshot at frame %d is after the last frame %d\n", shot.frame,
                         options.frames);
        }
    }
    bool screenshotFailed = false;
    engine.run(
        *backend, options.frames, [&](int frame, double time) { script.apply(engine, frame, time); },
        [&](int frame) {
            for (const auto& shot : options.screenshots) {
                if (shot.frame != frame) {
                    continue;
                }
                std::vector<std::uint8_t> pixels;
                int w = 0;
                int h = 0;
                try {
                    if (!backend->renderTarget().readPixels(pixels, w, h)) {
                        throw std::runtime_error("Cannot read the frame's pixels for \"" + shot.path + "\"");
                    }
                    fw::PngWriter::write(shot.path, w, h, pixels);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "zindohop: %s\n", e.what());
                    screenshotFailed = true;
                }
            }
        });
    engine.setRoot(nullptr);
    if (screenshotFailed) {
        return 1;
    }
    return uncaught > 0 ? 3 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    fw::LaunchOptions options;
    try {
        options = fw::LaunchOptions::parse(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zindohop: %s\n%s", e.what(), fw::LaunchOptions::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(fw::LaunchOptions::usage().c_str(), stdout);
        return 0;
    }
    if (options.appDir.empty()) {
        options.appDir = executableFolder(argv[0]);
    }
    try {
        return run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zindohop: %s\n", e.what());
        return 1;
    }
}
