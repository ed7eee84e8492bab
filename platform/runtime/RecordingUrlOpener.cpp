/*
 * Records accepted addresses in call order; a refused one returns false and is not recorded.
 */
#include "platform/runtime/RecordingUrlOpener.h"

namespace fw {

bool RecordingUrlOpener::open(const std::string& url) {
    if (!isAcceptable(url)) {
        return false;
    }
    opened_.push_back(url);
    return true;
}

}  // namespace fw
