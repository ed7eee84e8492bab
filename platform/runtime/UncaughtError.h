#pragma once

#include <string>

namespace fw {

// What escaped from an entry into game code. Fields that the thrown value does not supply read "none".
struct UncaughtError {
    std::string id = "none";       // numeric error id, when the error carries one
    std::string message = "none";  // what() of a std::exception, else a description of the thrown value
    std::string stack = "none";    // a stack trace, when one is available
};

}  // namespace fw
