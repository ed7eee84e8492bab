#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "Constants.h"
#include "Main.h"
#include "TestCard.h"
#include "ZindohopStory.h"
#include "game/core/BareLevelScreen.h"
#include "game/obstacle/wheel/WheelKinds.h"
#include "orvid/AppEnvironment.h"
#include "orvid/Main.h"
#include "orvid/ZindohopOrvidKALMO.h"
#include "orvid/data/EmbeddedLocale.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"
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
#include "platform/log/FileLogSink.h"
#include "platform/log/LogChannel.h"
#include "platform/log/Logger.h"
#include "platform/log/StderrLogSink.h"
#include "platform/render/PngWriter.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/HttpClient.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/runtime/PrivateTempFolder.h"
#include "platform/runtime/RecordingUrlOpener.h"
#include "platform/runtime/Settings.h"
#include "platform/services/LocalServices.h"
#include "platform/ui/AdPlaceholderPresenter.h"
#include "platform/ui/AlertPanelPresenter.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenNavigator.h"
#include "services/KALMOService.h"
#include "story/StoryController.h"
#include "utils/Trad.h"

namespace {

constexpr double kStageHeight = 320.0;

// A headless run asked to stop (SIGINT, SIGTERM) ends its frame loop and leaves the normal way, so its
// temporary data folder is removed as on any other exit.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
}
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
// A headless run without --data-dir gets a fresh private folder of its own, removed however the run ends.
std::filesystem::path dataFolder(const fw::LaunchOptions& options,
                                 std::unique_ptr<fw::PrivateTempFolder>& temporary) {
    if (!options.dataDir.empty()) {
        return options.dataDir;
    }
    if (options.headless) {
        temporary = std::make_unique<fw::PrivateTempFolder>("zindohop-");
        return temporary->path();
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

// Everything one run of the program makes, in the order it is made (and unmade in reverse).
struct Program {
    explicit Program(const fw::LaunchOptions& launch) : options(launch) {}

    const fw::LaunchOptions& options;
    // First member, so the last to go: everything that writes into it is gone by then.
    std::unique_ptr<fw::PrivateTempFolder> temporaryData;
    std::uint64_t seed = 1;
    fw::InputScript script;
    double stageWidth = 0;
    int uncaught = 0;
    std::string fatal;  // why the first screen cannot show, once the front end said so
    std::function<void(const std::string&, const std::string&)> countError;
    std::unique_ptr<fw::Engine> engine;
    std::unique_ptr<fw::IBackend> backend;
    std::filesystem::path data;
    std::shared_ptr<fw::StderrLogSink> logToStderr;
    std::shared_ptr<fw::FileLogSink> logFile;
    fw::ManualTimeSource frameTime{1767225600000};  // a fixed start date keeps headless runs reproducible
    fw::TimeSource* time = nullptr;
    std::shared_ptr<fw::LocalStorage> storage;
    std::shared_ptr<fw::MainLoop> loop;
    std::unique_ptr<fw::HttpClient> http;
    fw::RecordingUrlOpener recordingOpener;
    std::unique_ptr<fw::SdlUrlOpener> sdlOpener;
    fw::UrlOpener* opener = &recordingOpener;
    std::unique_ptr<fw::LocalServices> services;
    std::unique_ptr<fw::AudioDevice> audio;
    std::unique_ptr<fw::Random> random;
    zindo::orvid::AppEnvironment environment;
    std::unique_ptr<fw::AlertPanelPresenter> alertPanels;
    std::unique_ptr<fw::AdPlaceholderPresenter> adPlaceholders;
    std::unique_ptr<zindo::orvid::ZindohopOrvidKALMO> application;
    std::unique_ptr<zindo::story::ZindohopStory> storyApplication;
};

// The run's seed, input script and stage width from the options.
void readOptions(Program& p) {
    const auto& options = p.options;
    p.seed = options.seed ? *options.seed : (options.headless ? 1u : std::random_device{}());
    if (!options.scriptFile.empty()) {
        p.script = fw::InputScript::load(options.scriptFile);
    }
    p.stageWidth = kStageHeight * options.width / options.height;
}

// The engine, its uncaught-error count and the backend that shows it (a window, or headless frames).
void startBackend(Program& p) {
    const auto& options = p.options;
    p.engine = std::make_unique<fw::Engine>(p.stageWidth, kStageHeight, kBackground);
    p.countError = [&p](const std::string& where, const std::string& description) {
        ++p.uncaught;
        std::fprintf(stderr, "zindohop: uncaught error in %s: %s\n", where.c_str(), description.c_str());
    };
    p.engine->setUncaughtErrorHandler([&p](const std::string& where, std::exception_ptr error) {
        p.countError(where, fw::UncaughtErrors::describe(error));
    });
    p.engine->setWindowSize(options.width, options.height);
    if (options.headless) {
        p.backend = std::make_unique<fw::HeadlessBackend>(options.width, options.height, options.step);
    } else {
        p.backend = std::make_unique<fw::SdlWindowBackend>("Zindo Hop", options.width, options.height);
    }
}

// The runtime under the game: the data folder and the log, device facts, clocks, storage, the task loop,
// the network, the service stand-ins and the sound device, and the environment the edition is given.
// Headless runs use a clock moved by the fixed step.
void startServices(Program& p) {
    const auto& options = p.options;
    auto& engine = *p.engine;
    p.data = dataFolder(options, p.temporaryData);
    std::filesystem::create_directories(p.data);
    // The log goes to standard error and to a file of the data folder that a bug report can carry.
    p.logToStderr = std::make_shared<fw::StderrLogSink>();
    fw::Logger::instance().addSink(p.logToStderr);
    try {
        p.logFile = std::make_shared<fw::FileLogSink>(p.data / "zindohop.log");
        fw::Logger::instance().addSink(p.logFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zindohop: %s\n", e.what());
    }
    auto& device = fw::Device::instance();
    device.setScreenSize(options.width, options.height);
    if (!options.language.empty()) {
        device.setLanguage(options.language);
    }
    p.time = options.headless ? static_cast<fw::TimeSource*>(&p.frameTime) : &fw::TimeSource::system();
    p.storage = std::make_shared<fw::LocalStorage>(p.data);
    p.loop = std::make_shared<fw::MainLoop>();
    fw::MainLoop::setInstance(p.loop);
    p.http = std::make_unique<fw::HttpClient>(*p.loop);
    if (!options.headless) {
        p.sdlOpener = std::make_unique<fw::SdlUrlOpener>();
        p.opener = p.sdlOpener.get();
    }
    p.services = std::make_unique<fw::LocalServices>(*p.loop, *p.time,
                                                     fw::LocalServices::loadScript(options.servicesFile),
                                                     p.storage.get(), p.opener, p.http.get(), p.data);
    if (!options.headless) {
        try {
            p.audio = std::make_unique<fw::SdlAudioDevice>();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zindohop: no sound: %s\n", e.what());
        }
    }
    if (!p.audio) {
        p.audio = std::make_unique<fw::RecordingAudioDevice>();
    }
    p.random = std::make_unique<fw::Random>(p.seed);
    zindo::Constants::loadSettingsFile(p.data / "settings.json");
    // The same file gives the roles read by name (achievement and leaderboard ids, partner addresses).
    if (std::filesystem::exists(p.data / "settings.json")) {
        try {
            fw::Settings::setInstance(fw::Settings::load(p.data / "settings.json"));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zindohop: %s\n", e.what());
        }
    }
    zindo::KALMOService::instance().setEnvironment(
        zindo::KALMOService::fromRuntime(device, *p.storage, *p.time, *p.http, p.opener));
    engine.addFramePump([&p](double seconds) {
        if (p.options.headless) {
            p.frameTime.advance(static_cast<std::int64_t>(seconds * 1000.0 + 0.5));
        }
        p.audio->update(seconds);
        p.loop->pump(p.time->timerMs());
    });

    auto& environment = p.environment;
    auto& services = *p.services;
    environment.engine = &engine;
    environment.device = &device;
    environment.appFolder = options.appDir;
    environment.storage = p.storage;
    environment.time = p.time;
    environment.random = p.random.get();
    environment.audio = p.audio.get();
    environment.games = &services.games();
    environment.social = &services.social();
    environment.http = p.http.get();
    environment.startSocialLogin = options.socialLogin;
    environment.ads = &services.ads();
    environment.push = &services.push();
    environment.notifications = &services.notifications();
    environment.analytics = &services.analytics();
    environment.dialogs = &services.dialogs();
    environment.urlOpener = p.opener;
    environment.developerPopup = options.showPopup;

    // Alerts and ads are drawn over the game on the stage.
    fw::PanelStyle panelStyle;
    panelStyle.fontName = zindo::Constants::FONT_REGULAR;
    p.alertPanels = std::make_unique<fw::AlertPanelPresenter>(engine.stagePtr(), panelStyle);
    p.adPlaceholders = std::make_unique<fw::AdPlaceholderPresenter>(engine.stagePtr(), panelStyle);
    services.dialogs().setPresenter(p.alertPanels.get());
    services.ads().setPresenter(p.adPlaceholders.get());
    // An alert on screen takes the back key (cancelling the newest alert); the screens do not hear it.
    engine.setBackKeyInterceptor([&p] { return p.alertPanels->handleBackKey(); });
    environment.version = ZINDO_VERSION;
    zindo::story::Main::setStoryLevel(options.storyLevel);
    environment.assetsPerUpdate = options.headless ? 4 : 0;
    environment.onUncaughtError = p.countError;
    environment.onFatalError = [&p](const std::string& message) {
        if (p.fatal.empty()) {
            p.fatal = message;
            std::fprintf(stderr, "zindohop: cannot start: %s\n", message.c_str());
        }
        p.engine->quit();
    };
}

// What the player sees: the test card, one level on the bare screen, or the edition.
void startFrontEnd(Program& p) {
    const auto& options = p.options;
    auto& engine = *p.engine;
    if (options.testCard) {
        auto card = std::make_shared<zindo::TestCard>(p.stageWidth, kStageHeight, engine.juggler());
        card->build();
        engine.setRoot(card);
    } else if (!options.playLevel.empty()) {
        // Developer switch: one level file on a bare screen, without the edition's frame. The level
        // files hold the edition's checkpoints, and the tutorials still speak French.
        zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
        zindo::Constants::setStageSize(zindo::Constants::stageWidthFor(options.width, options.height), 320);
        zindo::Trad::instance().init(
            zindo::orvid::EmbeddedLocale::load(std::filesystem::path(options.appDir) / "data"),
            std::string("fr"));
        // A story level ("levels/level2_7.json") is played before its world's backdrop, from the story model.
        zindo::IBackgroundSource* planes = nullptr;
        if (std::filesystem::path(options.playLevel).filename().string().rfind("level", 0) == 0) {
            auto& model = zindo::story::StoryController::getInstance();
            model.loadWorlds(std::filesystem::path(options.appDir) /
                             zindo::story::StoryController::WORLDS_FILE);
            if (model.setCurrentLevelFromFile(options.playLevel)) {
                planes = &model;
            }
        }
        auto screen =
            std::make_shared<zindo::BareLevelScreen>(options.appDir, options.playLevel, p.seed, p.stageWidth,
                                                     kStageHeight, engine.stage().frameRate(), planes);
        engine.setRoot(screen);
        screen->start();
    } else {
        // A text asking for a font that is not loaded draws in the regular face.
        fw::FontRegistry::setFallback("fontRegular");
        auto popUps = std::make_shared<fw::PopUpManager>(engine.stagePtr());
        fw::PopUpManager::setInstance(popUps);
        if (options.story) {
            // The story front end instead of the edition: one root a process.
            p.storyApplication = std::make_unique<zindo::story::ZindohopStory>(p.environment);
        } else {
            p.application = std::make_unique<zindo::orvid::ZindohopOrvidKALMO>(p.environment);
        }
    }
}

// Writes the frame as a PNG file; false when it cannot.
bool takeScreenshot(fw::IBackend& backend, const std::string& path) {
    std::vector<std::uint8_t> pixels;
    int w = 0;
    int h = 0;
    try {
        if (!backend.renderTarget().readPixels(pixels, w, h)) {
            throw std::runtime_error("Cannot read the frame's pixels for \"" + path + "\"");
        }
        fw::PngWriter::write(path, w, h, pixels);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zindohop: %s\n", e.what());
        return false;
    }
}

// The frame loop with its input script, screenshots and --exit-on-screen; answers the exit code.
int runLoop(Program& p) {
    const auto& options = p.options;
    auto& engine = *p.engine;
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
    if (options.render == fw::LaunchOptions::Render::Shots) {
        // Only the frames a screenshot asks for are drawn; the others run their logic alone.
        engine.setDrawnFrames([&options](int frame) {
            return std::any_of(
                options.screenshots.begin(), options.screenshots.end(),
                [frame](const fw::LaunchOptions::Screenshot& shot) { return shot.frame == frame; });
        });
    }
    bool screenshotFailed = false;
    bool screenReached = false;
    engine.run(
        *p.backend, maxFrames, [&](int frame, double frameEnd) { p.script.apply(engine, frame, frameEnd); },
        [&](int frame) {
            if (stopSignal != 0) {
                engine.quit();
            }
            for (const auto& shot : options.screenshots) {
                if (shot.frame == frame && !takeScreenshot(*p.backend, shot.path)) {
                    screenshotFailed = true;
                }
            }
            if (!options.exitOnScreen.empty() && shownScreenId() == options.exitOnScreen) {
                screenReached = true;
                engine.quit();
            }
        });
    if (stopSignal != 0) {
        std::fprintf(stderr, "zindohop: stopped by signal %d\n", static_cast<int>(stopSignal));
        return 128 + stopSignal;
    }
    if (!p.fatal.empty()) {
        return 5;
    }
    if (screenshotFailed) {
        return 1;
    }
    if (!options.exitOnScreen.empty() && !screenReached) {
        std::fprintf(stderr, "zindohop: the screen \"%s\" was never shown\n", options.exitOnScreen.c_str());
        return 4;
    }
    return p.uncaught > 0 ? 3 : 0;
}

// Takes the front end down before the services it uses (a temporary data folder goes with the Program).
void stop(Program& p) {
    p.application.reset();
    p.storyApplication.reset();
    p.engine->setBackKeyInterceptor(nullptr);
    p.services->dialogs().setPresenter(nullptr);
    p.services->ads().setPresenter(nullptr);
    p.engine->setRoot(nullptr);
    fw::PopUpManager::setInstance(nullptr);
    fw::Logger::instance().removeSink(p.logFile);
    fw::Logger::instance().removeSink(p.logToStderr);
    p.logFile.reset();
}

// The exit status of a run whose player progress is not on disk at the end.
constexpr int kExitProgressNotWritten = 5;

int run(const fw::LaunchOptions& options) {
    if (options.headless) {
        std::signal(SIGINT, onStopSignal);
        std::signal(SIGTERM, onStopSignal);
    }
    Program program(options);
    readOptions(program);
    startBackend(program);
    startServices(program);
    startFrontEnd(program);
    int code = runLoop(program);
    // Progress that could not be written is said at exit, and the run does not end as a success.
    std::string why;
    if (program.application && !zindo::orvid::Main::writeUnsavedProgress(why)) {
        static const fw::LogChannel channel("zindohop");
        channel.error("the player's progress could not be written: " + why);
        if (code == 0) {
            code = kExitProgressNotWritten;
        }
    }
    stop(program);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef M_MMAP_THRESHOLD
    // Decoded pictures are large and short-lived (freed once their texture is made): a fixed threshold
    // keeps them in mappings of their own, given back to the system when freed, where the allocator's
    // moving threshold would keep them in its heaps.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
