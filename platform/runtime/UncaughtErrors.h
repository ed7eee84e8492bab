#pragma once

#include <functional>

#include "platform/runtime/UncaughtError.h"

namespace fw {

// The one place where errors that escape from game code end up. Every entry from the platform into game code
// (frame, touch, delayed call, tween callback, service answer, network completion) runs inside guard().
class UncaughtErrors {
public:
    using Handler = std::function<void(const UncaughtError&)>;

    // Installs the one handler (replacing any earlier one); an empty function restores the default,
    // which writes the error to stderr.
    static void setHandler(Handler handler);
    static bool hasHandler();

    // Runs fn; whatever it throws is caught and handed to the handler, and guard returns normally.
    // Returns false when something was caught.
    static bool guard(const std::function<void()>& fn);

    // Hands an error to the handler directly (an error caught elsewhere).
    static void report(const UncaughtError& error);

private:
    static Handler& handler();
};

}  // namespace fw
