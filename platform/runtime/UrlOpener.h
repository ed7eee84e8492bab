#pragma once

#include <string>

namespace fw {

// Opens an address in the browser or the application that handles it. Implementations never go through a
// shell: the address is handed to the system as one argument.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address was refused (empty, control characters) or the system could not open it.
    virtual bool open(const std::string& url) = 0;

    // Addresses with a scheme and no control characters or spaces; the check every implementation applies.
    static bool isAcceptable(const std::string& url);
};

}  // namespace fw
