#pragma once
// Stand-in for the runtime's storage error (see TimeSource.h).
#include <stdexcept>

namespace fw {

class StorageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace fw
