#pragma once

#include <stdexcept>

namespace fw {

// A refused storage name, or a storage object that could not be written.
class StorageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace fw
