/*
 * Turns the command-line words into one set of options in a single pass from left to right. A
 * switch that needs a value takes the next word through a shared helper, which also moves the loop
 * index past it. Numbers and fixed choices are checked on the spot, and a refused word ends the
 * parse with an exception, so the caller gets a full set or nothing. Rules that tie two switches
 * together wait until the loop is done, which keeps the order of the switches free. A repeated
 * switch replaces its earlier value, except that screenshots add up.
 */
#include "platform/engine/LaunchOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace fw {

namespace {

// Being noreturn, it lets callers use a value right after the check that guards it, with no return
// in between.
[[noreturn]] void bad(const std::string& message) {
    throw std::invalid_argument(message);
}

// The ptr test refuses trailing text such as "12x", and ec covers empty text and numbers too large
// for a long long. from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused
// too.
long long parseInteger(const std::string& s, const std::string& what, long long lo, long long hi) {
    long long v = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || ptr != end || v < lo || v > hi) {
        bad(what + ": expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
            ", got \"" + s + "\"");
    }
    return v;
}

}  // namespace

LaunchOptions LaunchOptions::parse(const std::vector<std::string>& args) {
    LaunchOptions o;
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Each call moves i forward, so a branch must call this once and keep the result. The
        // reference points into args and stays valid for the whole parse. Only a double dash is
        // refused here: "-5" passes and is left to the check of the switch itself.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                bad(a + " needs a value");
            }
            // "--data-dir --frames 5" forgot the folder: a switch is never taken as a value.
            if (args[i + 1].rfind("--", 0) == 0) {
                bad(a + " needs a value, not the switch \"" + args[i + 1] + "\"");
            }
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            o.frames = static_cast<int>(parseInteger(value(), a, 1, 100000000));
            framesGiven = true;
        } else if (a == "--step") {
            const std::string& v = value();
            double d = 0;
            // Text that is no number, or has something after it, ends up as 0 and is refused by
            // the range check below. For "0.5x", stod uses 3 of the 4 characters, so d goes back
            // to 0.
            try {
                std::size_t used = 0;
                d = std::stod(v, &used);
                if (used != v.size()) {
                    d = 0;
                }
            } catch (const std::exception&) {
                d = 0;
            }
            // Written as a negated range so that NaN is refused too: both comparisons are false
            // for it.
            if (!(d > 0.0 && d <= 1.0)) {
                bad("--step: expected seconds per frame in (0, 1], got \"" + v + "\"");
            }
            o.step = d;
        } else if (a == "--script") {
            o.scriptFile = value();
        } else if (a == "--screenshot-at") {
            const std::string& v = value();
            // The first colon splits, so the path may hold more of them: "10:a:b.png" gives frame
            // 10 and path "a:b.png". A colon at the very end leaves no path and is refused, while
            // an empty frame part fails in parseInteger.
            auto colon = v.find(':');
            if (colon == std::string::npos || colon + 1 >= v.size()) {
                bad("--screenshot-at: expected FRAME:FILE, got \"" + v + "\"");
            }
            Screenshot s;
            s.frame = static_cast<int>(parseInteger(v.substr(0, colon), a, 1, 100000000));
            s.path = v.substr(colon + 1);
            o.screenshots.push_back(std::move(s));
        } else if (a == "--render") {
            const std::string& v = value();
            if (v == "every") {
                o.render = Render::Every;
            } else if (v == "shots") {
                o.render = Render::Shots;
            } else {
                bad("--render takes every or shots, not \"" + v + "\"");
            }
        } else if (a == "--seed") {
            // The lower bound of 0 means the cast to unsigned keeps the value.
            o.seed = static_cast<std::uint64_t>(parseInteger(value(), a, 0, 9007199254740991LL));
        } else if (a == "--size") {
            const std::string& v = value();
            // "854x480" gives 854 and 480. A second x would stay in the height part and be refused
            // there as trailing text.
            auto x = v.find('x');
            if (x == std::string::npos) {
                bad("--size: expected WIDTHxHEIGHT, got \"" + v + "\"");
            }
            o.width = static_cast<int>(parseInteger(v.substr(0, x), a, 16, 8192));
            o.height = static_cast<int>(parseInteger(v.substr(x + 1), a, 16, 8192));
        } else if (a == "--data-dir") {
            o.dataDir = value();
        } else if (a == "--app-dir") {
            o.appDir = value();
        } else if (a == "--services") {
            o.servicesFile = value();
        } else if (a == "--exit-on-screen") {
            o.exitOnScreen = value();
        } else if (a == "--story") {
            o.story = true;
        } else if (a == "--story-level") {
            o.storyLevel = value();
            const auto dash = o.storyLevel.find('-');
            // Exactly one dash with digits on both sides, seven characters at most: "1-12" passes,
            // while "-12", "12-" and "1-2-3" do not. Only the form is checked, not whether such a
            // level exists.
            const bool wellFormed =
                dash != std::string::npos && dash > 0 && dash + 1 < o.storyLevel.size() &&
                std::all_of(
                    o.storyLevel.begin(), o.storyLevel.end(),
                    [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) || ch == '-'; }) &&
                o.storyLevel.find('-', dash + 1) == std::string::npos && o.storyLevel.size() <= 7;
            if (!wellFormed) {
                throw std::invalid_argument("--story-level takes W-L, a world and a level number: " +
                                            o.storyLevel);
            }
            o.story = true;
        } else if (a == "--lang") {
            o.language = value();
            const bool wellFormed = o.language.size() >= 2 && o.language.size() <= 8 &&
                                    std::all_of(o.language.begin(), o.language.end(), [](char ch) {
                                        // The cast matters because isalpha is undefined for
                                        // negative values, which a non-ASCII char can have.
                                        return std::isalpha(static_cast<unsigned char>(ch)) || ch == '-';
                                    });
            if (!wellFormed) {
                bad("--lang takes a language code such as fr, en or zh-CN, not \"" + o.language + "\"");
            }
        } else if (a == "--play-level") {
            o.playLevel = value();
        } else if (a == "--show-popup") {
            o.showPopup = value();
            if (o.showPopup != "nubo" && o.showPopup != "ranking") {
                bad("--show-popup takes nubo or ranking, not \"" + o.showPopup + "\"");
            }
        } else if (a == "--test-card") {
            o.testCard = true;
        } else if (a == "--social-login") {
            o.socialLogin = true;
        } else if (a == "--help" || a == "-h") {
            // The loop goes on after this, so a bad word later on the line still throws even when
            // help was asked for.
            o.help = true;
        } else {
            bad("unknown switch \"" + a + "\"");
        }
    }
    // Tested after the loop so that --render shots may stand before --headless.
    if (o.render == Render::Shots && !o.headless) {
        bad("--render shots needs --headless: a window draws every frame");
    }
    // A count of 0 means run until the window closes, an end that a run with no window cannot
    // reach.
    if (o.headless && !framesGiven) {
        o.frames = 1;
    }
    return o;
}

// The defaults in this text are typed by hand, so a changed field default, such as the size or the
// step, must be changed here too.
std::string LaunchOptions::usage() {
    return "usage: zindohop [switches]\n"
           "  --size WxH              window or surface size in pixels (default 854x480)\n"
           "  --headless              no window: software renderer, fixed step\n"
           "  --frames N              frames to run (headless default 1)\n"
           "  --step SECONDS          fixed step of a headless frame (default 1/60)\n"
           "  --script FILE           scripted taps (see README)\n"
           "  --screenshot-at F:FILE  write a PNG after frame F (repeatable)\n"
           "  --render every|shots    headless: draw every frame (default) or only the screenshots' frames\n"
           "  --seed N                seed of the game's random generator\n"
           "  --data-dir DIR          user data folder\n"
           "  --app-dir DIR           application folder (default: the program's folder)\n"
           "  --services FILE         service stand-ins configuration\n"
           "  --exit-on-screen ID     end the run when that screen shows\n"
           "  --story                 start the story mode\n"
           "  --lang CODE             the device language (fr, en, zh-CN...)\n"
           "  --test-card             show the engine test card instead of the game\n"
           "  --social-login          developer switch: start a social login over the title once it shows\n"
           "  --play-level FILE       play a level file on a bare screen\n"
           "  --show-popup NAME       lay a popup over the title (nubo, ranking)\n";
}

}  // namespace fw
