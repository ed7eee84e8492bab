#pragma once

#include <string>
#include <vector>

namespace fw {

// A native alert: the id comes back with the answer; the answer's button index counts in `buttons`.
struct AlertRequest {
    int id = 0;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

}  // namespace fw
