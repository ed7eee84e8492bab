#pragma once

#include <stdexcept>

namespace fw {

// A JSON text that was refused: not JSON, or nested deeper than its reader accepts. The message names
// the text's origin (a file name) and what is wrong, never the text itself.
class JsonTextError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace fw
