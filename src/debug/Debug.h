#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fw {
class Stage;
class TextField;
}  // namespace fw

namespace zindo {

// The game's debug trace: lines go to the console, or, once init has set up the overlay, to a red text
// field laid over the whole stage. Start-up never sets the overlay up, so the player never sees it.
// Tests may redirect the lines to a sink of their own.
class Debug {
public:
    using Sink = std::function<void(const std::string&)>;

    static inline const std::string OVERLAY_FIRST_LINE = "[LOGGER Initialized use Logger.log()]";
    static inline const std::string OVERLAY_FONT = "Consolas";
    static constexpr double OVERLAY_FONT_SIZE = 14;
    static constexpr std::uint32_t OVERLAY_COLOR = 0xFF0000;
    static constexpr double OVERLAY_ALPHA = 0.9;

    Debug() = delete;

    // Writes one line: to the overlay when it is set up (the overlay is then put on top of the stage again),
    // else as a trace line (to the console, or to the installed sink).
    static void log(const std::string& str);
    // Installs a sink for the trace lines and returns the previous one; an empty sink restores the console.
    static Sink setSink(Sink sink);
    // Sets the overlay up on the stage: a multi-line field as large as the stage that takes no touch. The
    // stage keeps the field; once the stage or the field is gone, lines are traced again.
    static void init(fw::Stage& stage);
    // The overlay's field, nullptr while none is set up.
    static std::shared_ptr<fw::TextField> overlay();
    // Removes the overlay from its stage; lines are traced again.
    static void release();
};

}  // namespace zindo
