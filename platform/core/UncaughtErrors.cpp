/*
 * Routes exceptions caught at the platform's boundary to one process-wide handler, or to the log
 * when none is set. Both the handler and the log channel are created on first use.
 */
#include "platform/core/UncaughtErrors.h"
#include "platform/log/LogChannel.h"

namespace fw {

namespace {

// Never destroyed, so that errors reported during exit still find it.
UncaughtErrors::Handler& slot() {
    static auto* handler = new UncaughtErrors::Handler();
    return *handler;
}

// Never destroyed either.
const LogChannel& channel() {
    static const auto* log = new LogChannel("UncaughtErrors");
    return *log;
}

}  // namespace

UncaughtErrors::Handler UncaughtErrors::setHandler(Handler handler) {
    Handler previous = std::move(slot());
    slot() = std::move(handler);
    return previous;
}

std::string UncaughtErrors::describe(std::exception_ptr error) {
    if (!error) {
        return "no error";
    }
    try {
        // Rethrowing is how the exception's type becomes known, since an exception_ptr cannot be
        // inspected directly.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void UncaughtErrors::report(const std::string& where, std::exception_ptr error) {
    Handler handler = slot();  // a copy: the handler may replace itself
    if (handler) {
        try {
            handler(where, error);
            return;
        } catch (...) {
            // A handler that throws does not hide the original error: its own failure is logged
            // first, then control falls through to log the error it was given.
            channel().error("uncaught error handler failed: " + describe(std::current_exception()));
        }
    }
    channel().error("uncaught error in " + where + ": " + describe(error));
}

}  // namespace fw
