#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "Constants.h"
#include "Main.h"
#include "TestCard.h"
#include "ZindohopStory.h"
#include "game/core/BareLevelScreen.h"
#include "orvid/AppEnvironment.h"
#include "orvid/Main.h"
#include "orvid/ZindohopOrvidKALMO.h"
#include "orvid/data/EmbeddedLocale.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlUrlOpener.h"
#include "platform/backend/sdl/SdlWindowBackend.h"
#include "platform/core/Random.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/FontRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/LaunchOptions.h"
#include "platform/render/PngWriter.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/HttpClient.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/runtime/RecordingUrlOpener.h"
#include "platform/services/LocalServices.h"
#include "platform/ui/AdPlaceholderPresenter.h"
#include "platform/ui/AlertPanelPresenter.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenNavigator.h"
#include "services/KALMOService.h"
#include "utils/Trad.h"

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

// Where the player's data lives: --data-dir, else $XDG_DATA_HOME/zindohop (~/.local/share/zindohop).
// A headless run without --data-dir gets a fresh folder of its own, removed at the end.
std::filesystem::path dataFolder(const fw::LaunchOptions& options, bool& temporary) {
    temporary = false;
    if (!options.dataDir.empty()) {
        return options.dataDir;
    }
    if (options.headless) {
        temporary = true;
        auto dir = std::filesystem::temp_directory_path() / ("zindohop-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "zindohop";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / "zindohop";
}

// The screen the navigator has on the display list now, by id ("" when none).
std::string shownScreenId() {
    const auto& navigator =
        zindo::story::Main::navigator() ? zindo::story::Main::navigator() : zindo::orvid::Main::navigator();
    if (!navigator || !navigator->shownScreen()) {
        return "";
    }
    auto* screen = dynamic_cast<fw::Screen*>(navigator->shownScreen().get());
    return screen ? screen->screenID() : "";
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
    auto countError = [&uncaught](const std::string& where, const std::string& description) {
        ++uncaught;
        std::fprintf(stderr, "zindohop: uncaught error in %s: %s\n", where.c_str(), description.c_str());
    };
    engine.setUncaughtErrorHandler([&countError](const std::string& where, std::exception_ptr error) {
        countError(where, fw::UncaughtErrors::describe(error));
    });
    engine.setWindowSize(options.width, options.height);

    std::unique_ptr<fw::IBackend> backend;
    if (options.headless) {
        backend = std::make_unique<fw::HeadlessBackend>(options.width, options.height, options.step);
    } else {
        backend = std::make_unique<fw::SdlWindowBackend>("Zindo Hop", options.width, options.height);
    }

    // The runtime under the game: device facts, clocks, storage, the task loop, the network, the
    // service stand-ins and the sound device. Headless runs use a clock moved by the fixed step.
    bool temporaryData = false;
    const auto data = dataFolder(options, temporaryData);
    std::filesystem::create_directories(data);
    auto& device = fw::Device::instance();
    device.setScreenSize(options.width, options.height);
    if (!options.language.empty()) {
        device.setLanguage(options.language);
    }
    fw::ManualTimeSource frameTime(1767225600000);  // a fixed start date keeps headless runs reproducible
    fw::TimeSource& time =
        options.headless ? static_cast<fw::TimeSource&>(frameTime) : fw::TimeSource::system();
    auto storage = std::make_shared<fw::LocalStorage>(data);
    auto loop = std::make_shared<fw::MainLoop>();
    fw::MainLoop::setInstance(loop);
    fw::HttpClient http(*loop);
    fw::RecordingUrlOpener recordingOpener;
    std::unique_ptr<fw::SdlUrlOpener> sdlOpener;
    fw::UrlOpener* opener = &recordingOpener;
    if (!options.headless) {
        sdlOpener = std::make_unique<fw::SdlUrlOpener>();
        opener = sdlOpener.get();
    }
    fw::LocalServices services(*loop, time, fw::LocalServices::loadScript(options.servicesFile),
                               storage.get(), opener, &http, data);
    std::unique_ptr<fw::AudioDevice> audio;
    if (!options.headless) {
        try {
            audio = std::make_unique<fw::SdlAudioDevice>();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zindohop: no sound: %s\n", e.what());
        }
    }
    if (!audio) {
        audio = std::make_unique<fw::RecordingAudioDevice>();
    }
    fw::Random random(seed);
    zindo::Constants::loadSettingsFile(data / "settings.json");
    zindo::KALMOService::instance().setEnvironment(
        zindo::KALMOService::fromRuntime(device, *storage, time, http, opener));
    engine.addFramePump([&](double seconds) {
        if (options.headless) {
            frameTime.advance(static_cast<std::int64_t>(seconds * 1000.0 + 0.5));
        }
        audio->update(seconds);
        loop->pump(time.timerMs());
    });

    zindo::orvid::AppEnvironment environment;
    environment.engine = &engine;
    environment.device = &device;
    environment.appFolder = options.appDir;
    environment.storage = storage;
    environment.time = &time;
    environment.random = &random;
    environment.audio = audio.get();
    environment.games = &services.games();
    environment.social = &services.social();
    environment.ads = &services.ads();
    environment.push = &services.push();
    environment.notifications = &services.notifications();
    environment.analytics = &services.analytics();
    environment.dialogs = &services.dialogs();
    environment.urlOpener = opener;
    environment.developerPopup = options.showPopup;

    // Alerts and ads are drawn over the game on the stage.
    fw::PanelStyle panelStyle;
    panelStyle.fontName = zindo::Constants::FONT_REGULAR;
    fw::AlertPanelPresenter alertPanels(engine.stagePtr(), panelStyle);
    fw::AdPlaceholderPresenter adPlaceholders(engine.stagePtr(), panelStyle);
    services.dialogs().setPresenter(&alertPanels);
    services.ads().setPresenter(&adPlaceholders);
    // An alert on screen takes the back key (cancelling the newest alert); the screens do not hear it.
    engine.setBackKeyInterceptor([&alertPanels] { return alertPanels.handleBackKey(); });
    environment.version = "1.0.0";
    zindo::story::Main::setStoryLevel(options.storyLevel);
    environment.assetsPerUpdate = options.headless ? 4 : 0;
    environment.onUncaughtError = countError;

    std::unique_ptr<zindo::orvid::ZindohopOrvidKALMO> application;
    std::unique_ptr<zindo::story::ZindohopStory> storyApplication;
    if (options.testCard) {
        auto card = std::make_shared<zindo::TestCard>(stageWidth, kStageHeight, engine.juggler());
        card->build();
        engine.setRoot(card);
    } else if (!options.playLevel.empty()) {
        // Developer switch: one level file on a bare screen, without the edition's frame. The tutorials
        // still speak French.
        zindo::Trad::instance().init(
            zindo::orvid::EmbeddedLocale::load(std::filesystem::path(options.appDir) / "data"),
            std::string("fr"));
        auto screen = std::make_shared<zindo::BareLevelScreen>(
            options.appDir, options.playLevel, seed, stageWidth, kStageHeight, engine.stage().frameRate());
        engine.setRoot(screen);
        screen->start();
    } else {
        // A text asking for a font that is not loaded draws in the regular face.
        fw::FontRegistry::setFallback("fontRegular");
        auto popUps = std::make_shared<fw::PopUpManager>(engine.stagePtr());
        fw::PopUpManager::setInstance(popUps);
        if (options.story) {
            // The story front end instead of the edition: one root a process.
            storyApplication = std::make_unique<zindo::story::ZindohopStory>(environment);
        } else {
            application = std::make_unique<zindo::orvid::ZindohopOrvidKALMO>(environment);
        }
    }

    for (const auto& shot : options.screenshots) {
        if (options.frames > 0 && shot.frame > options.frames) {
            std::fprintf(stderr, "zindohop: screenshot at frame %d is after the last frame %d\n", shot.frame,
                         options.frames);
        }
    }
    // --exit-on-screen runs until that screen shows (headless: at most a minute of frames, unless
    // --frames asks for more).
    constexpr int kExitOnScreenFrameLimit = 3600;
    int maxFrames = options.frames;
    if (!options.exitOnScreen.empty() && options.headless) {
        maxFrames = options.frames > 1 ? options.frames : kExitOnScreenFrameLimit;
    } else if (!options.exitOnScreen.empty()) {
        maxFrames = 0;
    }
    bool screenshotFailed = false;
    bool screenReached = false;
    engine.run(
        *backend, maxFrames, [&](int frame, double frameEnd) { script.apply(engine, frame, frameEnd); },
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
            if (!options.exitOnScreen.empty() && shownScreenId() == options.exitOnScreen) {
                screenReached = true;
                engine.quit();
            }
        });
    application.reset();
    storyApplication.reset();
    engine.setBackKeyInterceptor(nullptr);
    services.dialogs().setPresenter(nullptr);
    services.ads().setPresenter(nullptr);
    engine.setRoot(nullptr);
    fw::PopUpManager::setInstance(nullptr);
    if (temporaryData) {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    if (screenshotFailed) {
        return 1;
    }
    if (!options.exitOnScreen.empty() && !screenReached) {
        std::fprintf(stderr, "zindohop: the screen \"%s\" was never shown\n", options.exitOnScreen.c_str());
        return 4;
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
