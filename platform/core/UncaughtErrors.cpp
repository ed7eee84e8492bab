#include "platform/core/UncaughtErrors.h"

#include <cstdio>

namespace fw {

namespace {

// Never destroyed, so that errors reported during exit still find it.
UncaughtErrors::Handler& slot() {
    static auto* handler = new UncaughtErrors::Handler();
    return *handler;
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
            std::fprintf(stderr, "uncaught error handler failed: %s\n",
                         describe(std::current_exception()).c_str());
        }
    }
    std::fprintf(stderr, "uncaught error in %s: %s\n", where.c_str(), describe(error).c_str());
}

}  // namespace fw
