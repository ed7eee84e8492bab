/*
 * Turns a text script into a list of timed commands and replays them on an engine as frames go by.
 * Loading reads the whole file and hands its text to the parser, which checks each line in turn,
 * so one malformed line means no script at all. The replay is meant to be called once per frame
 * with rising frame numbers: a cursor walks the list and never goes back, and the lift of a tap
 * waits in a second list for a later call.
 */
#include "platform/engine/InputScript.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Engine.h"

namespace fw {

namespace {

// Accepts s only when the whole of it is a finite number: stod alone would take the 12 of "12px",
// and also "inf". A false result may still have changed out.
bool parseNumber(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

InputScript InputScript::load(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw for a missing path, which then fails at the open below.
    if (std::filesystem::is_directory(path, ec)) {
        throw std::runtime_error("Cannot read script \"" + path + "\": it is a folder, not a file");
    }
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("Cannot read script \"" + path + "\"");
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

InputScript InputScript::parse(const std::string& text, const std::string& name) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        auto hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            w.push_back(word);
        }
        if (w.empty()) {
            continue;
        }
        // It always throws, so the code after each check can rely on the check having passed.
        auto fail = [&](const std::string& why) -> void {
            throw std::runtime_error(name + ":" + std::to_string(number) + ": " + why);
        };
        Command c;
        c.line = number;
        std::string when = w[0];
        double v = 0;
        // A trailing s picks the time form: "1.5s" gives time 1.5, while "30" gives frame 30. Time
        // 0 is accepted, frame 0 is not.
        if (!when.empty() && when.back() == 's') {
            if (!parseNumber(when.substr(0, when.size() - 1), v) || v < 0) {
                fail("bad time \"" + when + "\"");
            }
            c.atTime = true;
            c.time = v;
        } else {
            // The floor test refuses 2.5 but lets 1e3 through as 1000, and the upper bound keeps
            // the cast to int in range.
            if (!parseNumber(when, v) || v < 1 || v != std::floor(v) || v > 1e8) {
                fail("bad frame number \"" + when + "\"");
            }
            c.frame = static_cast<int>(v);
        }
        if (w.size() < 2) {
            fail("missing action");
        }
        c.action = w[1];
        bool positional = c.action == "tap" || c.action == "down" || c.action == "move" || c.action == "up";
        bool plain = c.action == "back" || c.action == "deactivate" || c.action == "activate";
        if (!positional && !plain) {
            fail("unknown action \"" + c.action + "\"");
        }
        if (positional) {
            if (w.size() != 4 || !parseNumber(w[2], c.x) || !parseNumber(w[3], c.y)) {
                fail("\"" + c.action + "\" needs x and y");
            }
        } else if (w.size() != 2) {
            fail("\"" + c.action + "\" takes no arguments");
        }
        script.commands_.push_back(c);
    }
    return script;
}

void InputScript::apply(Engine& engine, int frame, double frameTime) {
    // Lifts of earlier taps come first.
    for (auto it = pendingUps_.begin(); it != pendingUps_.end();) {
        if (it->frame <= frame) {
            engine.queueStageTouch(0, TouchPhase::Ended, it->x, it->y);
            it = pendingUps_.erase(it);
        } else {
            ++it;
        }
    }
    // Commands run in file order; one that is not due yet holds back the ones after it.
    constexpr double kTolerance = 1e-9;
    while (next_ < commands_.size()) {
        const Command& c = commands_[next_];
        // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to
        // slightly less than 1, yet still reach "1s".
        bool due = c.atTime ? frameTime + kTolerance >= c.time : frame >= c.frame;
        if (!due) {
            break;
        }
        ++next_;
        if (c.action == "tap") {
            engine.queueStageTouch(0, TouchPhase::Began, c.x, c.y);
            // The lifts were handled at the top of this call, so a tap on frame 30 is lifted by
            // the call for frame 31.
            pendingUps_.push_back({frame + 1, c.x, c.y});
        } else if (c.action == "down") {
            engine.queueStageTouch(0, TouchPhase::Began, c.x, c.y);
        } else if (c.action == "move") {
            engine.queueStageTouch(0, TouchPhase::Moved, c.x, c.y);
        } else if (c.action == "up") {
            engine.queueStageTouch(0, TouchPhase::Ended, c.x, c.y);
        } else if (c.action == "back") {
            engine.notifyBackKey();
        } else if (c.action == "deactivate") {
            engine.notifyDeactivated();
        } else if (c.action == "activate") {
            engine.notifyActivated();
        }
    }
}

}  // namespace fw
