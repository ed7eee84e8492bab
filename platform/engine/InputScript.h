#pragma once

#include <string>
#include <vector>

namespace fw {

class Engine;

// Scripted input for headless runs. One command per line, '#' starts a comment:
//
//   <when> <action> [x y]
//
// <when> is a frame number (e.g. `30`, frames count from 1) or a time in seconds with an `s`
// (e.g. `1.5s`: the first frame whose frame time reaches it). Actions: `tap x y` (finger down at that
// frame, up at the next), `down x y`, `move x y`, `up x y`, `back` (the back key), `deactivate`,
// `activate`. Positions are in stage points.
class InputScript {
public:
    struct Command {
        bool atTime = false;
        int frame = 0;
        double time = 0.0;
        std::string action;
        double x = 0.0;
        double y = 0.0;
        int line = 0;
    };

    // Throws std::runtime_error naming the file and line for anything malformed.
    static InputScript load(const std::string& path);
    static InputScript parse(const std::string& text, const std::string& nameForErrors);

    // Queues what is due for `frame` (which will reach `frameTime` seconds) on the engine.
    void apply(Engine& engine, int frame, double frameTime);
    bool finished() const { return next_ >= commands_.size() && pendingUps_.empty(); }
    const std::vector<Command>& commands() const { return commands_; }

private:
    struct PendingUp {
        int frame;
        double x;
        double y;
    };

    std::vector<Command> commands_;
    std::vector<PendingUp> pendingUps_;
    std::size_t next_ = 0;
};

}  // namespace fw
