#pragma once
#include <stdexcept>

namespace zindo {

// A stored player record that cannot be read: not JSON, or not shaped like a record.
class DataStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zindo
