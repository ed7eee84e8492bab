/*
 * Accepts an address by its form alone: a scheme that starts with a letter, a colon, and no spaces
 * or control characters.
 */
#include "platform/runtime/UrlOpener.h"

namespace fw {

bool UrlOpener::isAcceptable(const std::string& url) {
    auto colon = url.find(':');
    if (url.empty() || colon == std::string::npos || colon == 0) {
        return false;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        char c = url[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) {
            return false;
        }
    }
    // Read as unsigned, so that UTF-8 bytes above 0x7F do not turn negative and count as control
    // characters.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace fw
