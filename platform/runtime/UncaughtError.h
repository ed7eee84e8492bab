#pragma once

#include <exception>
#include <string>

namespace fw {

// The parts of an error that reached the uncaught-error hook (fw::UncaughtErrors), as the frame reports
// them. A part the thrown value does not supply reads "none".
struct UncaughtError {
    std::string id = "none";       // numeric error id (the code of a std::system_error)
    std::string message = "none";  // what() of a std::exception, else the text of the thrown value
    std::string stack = "none";    // a stack trace, when one is available

    static UncaughtError from(std::exception_ptr error);
};

}  // namespace fw
