#pragma once

#include <functional>
#include <string>

namespace zindo {

// The game's debug trace: lines go to the console only and are never shown to the player.
// Tests may redirect the lines to a sink of their own.
class Debug {
public:
    using Sink = std::function<void(const std::string&)>;

    Debug() = delete;

    // Writes one trace line (to the console, or to the installed sink).
    static void log(const std::string& str);
    // Installs a sink for the trace lines and returns the previous one; an empty sink restores the console.
    static Sink setSink(Sink sink);
};

}  // namespace zindo
