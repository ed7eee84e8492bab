/*
 * Runs callbacks behind a catch-all and passes what they throw, reduced to text, to one
 * process-wide handler, or to stderr when none is installed or the handler itself throws. guard()
 * ends in report(), which reads the handler through handler().
 */
#include "platform/runtime/UncaughtErrors.h"

#include <cstdio>
#include <exception>
#include <system_error>

namespace fw {

UncaughtErrors::Handler& UncaughtErrors::handler() {
    // A function-local static is built on first use, so a handler can be installed even during the
    // start-up of other static objects.
    static Handler installed;
    return installed;
}

void UncaughtErrors::setHandler(Handler handler) {
    UncaughtErrors::handler() = std::move(handler);
}

bool UncaughtErrors::hasHandler() {
    return static_cast<bool>(handler());
}

void UncaughtErrors::report(const UncaughtError& error) {
    Handler& h = handler();
    if (h) {
        try {
            h(error);
            return;
        } catch (...) {
            // A failing handler must not take the program down; fall through to stderr.
            std::fputs("uncaught-error handler threw while handling an error\n", stderr);
        }
    }
    std::fprintf(stderr, "Uncaught Error id:%s msg:%s stack:%s\n", error.id.c_str(), error.message.c_str(),
                 error.stack.c_str());
}

bool UncaughtErrors::guard(const std::function<void()>& fn) {
    UncaughtError error;
    try {
        fn();
        return true;
    } catch (const std::system_error& e) {
        error.id = std::to_string(e.code().value());
        error.message = e.what();
    } catch (const std::exception& e) {
        error.message = e.what();
    } catch (const char* text) {
        error.message = text != nullptr ? text : "null";
    } catch (const std::string& text) {
        error.message = text;
    } catch (int value) {
        error.message = std::to_string(value);
    } catch (...) {
        error.message = "unknown thrown value";
    }
    // Reported after the catch blocks have ended: the handler gets copied text, and the exception
    // is no longer current.
    report(error);
    return false;
}

}  // namespace fw
