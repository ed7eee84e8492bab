#pragma once

#include <exception>
#include <functional>
#include <string>

namespace fw {

// The slot every entry from the platform into game code reports to: frame and touch dispatch,
// delayed calls, tween callbacks, network and service answers. They catch what the game code throws,
// hand it here and carry on. The default handler writes the message to the log; the engine or a test
// installs its own.
class UncaughtErrors {
public:
    using Handler = std::function<void(const std::string& where, std::exception_ptr error)>;

    // Installs a handler (an empty one restores the default) and returns the previous one.
    static Handler setHandler(Handler handler);
    static void report(const std::string& where, std::exception_ptr error);
    // The message of an exception_ptr ("unknown error" for a non-std exception).
    static std::string describe(std::exception_ptr error);

    // Runs fn, reporting anything it throws under `where`. Returns false when it threw.
    template <typename F>
    static bool guard(const char* where, F&& fn) {
        try {
            fn();
            return true;
        } catch (...) {
            report(where, std::current_exception());
            return false;
        }
    }
};

}  // namespace fw
