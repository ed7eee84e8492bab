// The game in a real window: a virtual X display (Xvfb, started here) shows the program's window, mouse
// clicks (xdotool) go from the title into a run, and the window's title picture matches the headless one.
// Where no virtual display can start (Xvfb or xdotool missing, or Xvfb failing), the test is skipped and
// says why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/ImageDecoder.h"
#include "support/ProgramRun.h"

extern char** environ;

namespace zindo::orvid {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const auto end = dirs.find(':', start);
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// A child process started here with extra environment entries; killed (by its own id) if still running
// when the object goes.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
          posix_spawn_file_actions_t* actions = nullptr) {
        std::vector<char*> argv;
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        for (char** e = environ; *e != nullptr; ++e) {
            // An extra entry replaces an inherited one of the same name.
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('=') + 1);
            bool replaced = false;
            for (const auto& extra : extraEnv) {
                replaced = replaced || extra.rfind(name, 0) == 0;
            }
            if (!replaced) {
                env_.push_back(entry);
            }
        }
        for (const auto& e : extraEnv) {
            env_.push_back(e);
        }
        std::vector<char*> envp;
        for (auto& e : env_) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    // The exit code once it ended within `timeout`, else nothing.
    std::optional<int> wait(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (pid_ > 0 && !exited_) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exited_ = true;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > until) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(20ms);
        }
        return exited_ ? std::optional<int>(code_) : std::nullopt;
    }

private:
    std::vector<std::string> env_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
};

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::string fileText(const fs::path& file) {
    const auto bytes = test::fileBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

// A virtual X server of its own: `display` (":N") is set once it answers, and it ends with `server`.
struct VirtualDisplay {
    std::unique_ptr<Child> server;
    std::string display;  // empty when it did not start
};

VirtualDisplay startVirtualDisplay(const std::string& xvfb, const fs::path& dir, const std::string& screen) {
    VirtualDisplay out;
    // Xvfb picks a free display and writes its number to the file given as its descriptor.
    const fs::path displayFile = dir / "display";
    const int fd = ::open(displayFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        ADD_FAILURE() << "cannot write " << displayFile;
        return out;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 9);
    out.server = std::make_unique<Child>(
        std::vector<std::string>{xvfb, "-displayfd", "9", "-screen", "0", screen, "-nolisten", "tcp"},
        std::vector<std::string>{}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
    std::string text;
    const bool up = out.server->started() && waitFor(
                                                 [&] {
                                                     text = fileText(displayFile);
                                                     return text.find('\n') != std::string::npos;
                                                 },
                                                 10s);
    if (up) {
        out.display = ":" + text.substr(0, text.find('\n'));
    }
    return out;
}

TEST(RealWindowProgramTest, ClicksInAVirtualDisplayGoFromTheTitleIntoARun) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    const auto xvfb = findProgram("Xvfb");
    const auto xdotool = findProgram("xdotool");
    if (!xvfb || !xdotool) {
        GTEST_SKIP()
            << "no virtual X display here: Xvfb or xdotool is missing (scripts/deps.sh installs both)";
    }
    const fs::path dir = fs::temp_directory_path() / ("zindo_window_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    const VirtualDisplay x = startVirtualDisplay(*xvfb, dir, "1024x768x24");
    if (x.display.empty()) {
        GTEST_SKIP() << "no virtual X display here: Xvfb did not start";
    }
    const std::string display = x.display;
    std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"};
#if defined(__SANITIZE_ADDRESS__)
    // The system's X and GL libraries keep allocations until the process ends; the game's own leaks are
    // found by every headless run.
    env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
#endif

    // The window: the title, then a click on play (stage 284 x 243, window pixels x 1.5) leads into the run.
    const fs::path data = dir / "window_data";
    const fs::path windowTitle = dir / "window_title.png";
    Child game({program.string(), "--data-dir", data.string(), "--seed", "1", "--exit-on-screen", "game",
                "--screenshot-at", "240:" + windowTitle.string()},
               env);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(waitFor([&] { return fs::exists(windowTitle) && fs::file_size(windowTitle) > 0; }, 60s))
        << "the window never drew its 240th frame";
    const fs::path analyticsFile = data / "analytics.jsonl";
    ASSERT_TRUE(
        waitFor([&] { return fileText(analyticsFile).find("\"Screen_Title\"") != std::string::npos; }, 30s))
        << "the title never showed in the window";
    // A click may come before the window takes the pointer: click again until play answers.
    bool pressed = false;
    for (int attempt = 0; attempt < 10 && !pressed; ++attempt) {
        Child click({*xdotool, "search", "--sync", "--name", "Zindo Hop", "mousemove", "--window", "%1",
                     "426", "364", "click", "1"},
                    env);
        ASSERT_EQ(click.wait(20s), std::optional<int>(0)) << "xdotool could not click the window";
        pressed =
            waitFor([&] { return fileText(analyticsFile).find("\"Btn_Play\"") != std::string::npos; }, 2s);
    }
    ASSERT_TRUE(pressed) << "no click reached the play button";
    const auto code = game.wait(60s);
    ASSERT_TRUE(code.has_value()) << "the run screen never showed after the click";
    EXPECT_EQ(*code, 0);
    const std::string analytics = fileText(data / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"Btn_Play\""), std::string::npos);
    EXPECT_NE(analytics.find("\"Start_Tuto\""), std::string::npos);

    // The same frame headless: the same title, up to the landscape's and balloons' drift in real time.
    const fs::path headlessTitle = dir / "headless_title.png";
    ASSERT_EQ(test::runProgram({program.string(), "--headless", "--frames", "240", "--seed", "1",
                                "--data-dir", (dir / "headless_data").string(), "--screenshot-at",
                                "240:" + headlessTitle.string()}),
              0);
    // The landscape moves by real time in the window: the buttons, which stand still, are compared.
    struct Box {
        const char* what;
        int x0, y0, x1, y1;  // window pixels
    };
    const std::vector<Box> boxes = {{"social button", 262, 256, 600, 330},
                                    {"play button", 302, 352, 550, 392},
                                    {"settings button", 648, 418, 688, 458},
                                    {"social-page button", 18, 418, 66, 462}};
    const auto a = fw::ImageDecoder::decodeFile(windowTitle.string());
    const auto b = fw::ImageDecoder::decodeFile(headlessTitle.string());
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // The window's renderer filters the pictures its own way: each box is compared by its mean difference,
    // which a missing or misplaced button raises far beyond the filtering's.
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.what);
        double total = 0;
        std::size_t samples = 0;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
                for (std::size_t c = 0; c < 3; ++c) {
                    total += std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
                    ++samples;
                }
            }
        }
        EXPECT_LT(total / samples, 25.0) << "the window's title does not look like the headless one";
    }
    fs::remove_all(dir);
}

// Windows of common sizes and a tall narrow one, on the renderer SDL picks here and on SDL's software
// renderer: each draws the title (from the very first frames, the magnified splash) and exits cleanly.
TEST(RealWindowProgramTest, WindowsOfEverySizeDrawOnBothRenderers) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    const auto xvfb = findProgram("Xvfb");
    if (!xvfb) {
        GTEST_SKIP() << "no virtual X display here: Xvfb is missing (scripts/deps.sh installs it)";
    }
    const fs::path dir = fs::temp_directory_path() / ("zindo_window_sizes_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const VirtualDisplay x = startVirtualDisplay(*xvfb, dir, "2048x1536x24");
    if (x.display.empty()) {
        GTEST_SKIP() << "no virtual X display here: Xvfb did not start";
    }
    const std::string display = x.display;
    for (const char* driver : {"", "software"}) {
        for (const char* size : {"1280x720", "1920x1080", "100x1000"}) {
            const std::string tag = std::string(driver[0] ? driver : "default") + "_" + size;
            SCOPED_TRACE(tag);
            std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"};
            if (driver[0] != '\0') {
                env.push_back(std::string("SDL_RENDER_DRIVER=") + driver);
            }
#if defined(__SANITIZE_ADDRESS__)
            env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
#endif
            const fs::path shot = dir / (tag + ".png");
            Child game({program.string(), "--data-dir", (dir / (tag + "_data")).string(), "--seed", "1",
                        "--size", size, "--frames", "90", "--screenshot-at", "90:" + shot.string()},
                       env);
            ASSERT_TRUE(game.started());
            const auto code = game.wait(90s);
            ASSERT_TRUE(code.has_value()) << "the window never ended its 90 frames";
            EXPECT_EQ(*code, 0);
            ASSERT_TRUE(fs::exists(shot));
            const auto picture = fw::ImageDecoder::decodeFile(shot.string());
            const std::string wanted(size);
            EXPECT_EQ(std::to_string(picture.width) + "x" + std::to_string(picture.height), wanted);
            // The title's sky, hills and buttons: many colours, not a flat clear.
            std::vector<std::uint32_t> seen;
            for (std::size_t i = 0; i + 3 < picture.rgba.size() && seen.size() < 64; i += 4) {
                const std::uint32_t c = (std::uint32_t{picture.rgba[i]} << 16) |
                                        (std::uint32_t{picture.rgba[i + 1]} << 8) | picture.rgba[i + 2];
                if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
                    seen.push_back(c);
                }
            }
            EXPECT_GT(seen.size(), 40u) << "the window shows no title";
        }
    }
    fs::remove_all(dir);
}

// The window build with SDL's disk sound driver, which writes what the mixer plays to a file: the sound
// libraries open with the device, the title's music decodes on the device's thread beside the loader and the
// frames, and it is heard from then on to the end of the run.
TEST(RealWindowProgramTest, TheTitlesMusicIsHeardOnceDecodedBesideTheFrames) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    const auto xvfb = findProgram("Xvfb");
    if (!xvfb) {
        GTEST_SKIP() << "no virtual X display here: Xvfb is missing (scripts/deps.sh installs it)";
    }
    const fs::path dir = fs::temp_directory_path() / ("zindo_window_sound_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const VirtualDisplay x = startVirtualDisplay(*xvfb, dir, "1024x768x24");
    if (x.display.empty()) {
        GTEST_SKIP() << "no virtual X display here: Xvfb did not start";
    }
    const std::string display = x.display;
    const fs::path sound = dir / "sound.raw";
    std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=disk",
                                    "SDL_DISKAUDIOFILE=" + sound.string()};
#if defined(__SANITIZE_ADDRESS__)
    env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
#endif
    const fs::path data = dir / "data";
    Child game({program.string(), "--data-dir", data.string(), "--seed", "1", "--frames", "240"}, env);
    ASSERT_TRUE(game.started());
    const auto code = game.wait(90s);
    ASSERT_TRUE(code.has_value()) << "the window never ended its 240 frames";
    EXPECT_EQ(*code, 0);
    EXPECT_NE(fileText(data / "analytics.jsonl").find("\"Screen_Title\""), std::string::npos);

    // The mixer's output: 16-bit stereo at 44.1 kHz, in tenths of a second.
    const auto bytes = test::fileBytes(sound);
    const std::size_t tenth = 44100 / 10 * 4;
    ASSERT_GT(bytes.size(), 20 * tenth) << "the sound device wrote under two seconds";
    std::vector<int> loudest;
    for (std::size_t at = 0; at + tenth <= bytes.size(); at += tenth) {
        int peak = 0;
        for (std::size_t i = at; i + 1 < at + tenth; i += 2) {
            const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                          (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        loudest.push_back(peak);
    }
    const auto firstHeard =
        std::find_if(loudest.begin(), loudest.end(), [](int peak) { return peak > 1000; }) - loudest.begin();
    ASSERT_LT(static_cast<std::size_t>(firstHeard), loudest.size()) << "no music was heard";
    // From then on the music plays on (the theme has no silent tenth), to the last tenth but the fade-out.
    const std::size_t silentAfter =
        std::count_if(loudest.begin() + firstHeard, loudest.end() - 1, [](int peak) { return peak < 100; });
    EXPECT_EQ(silentAfter, 0u) << "the music stopped after " << firstHeard << " tenths of a second";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zindo::orvid
