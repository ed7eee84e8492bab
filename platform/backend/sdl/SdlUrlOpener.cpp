#include "platform/backend/sdl/SdlUrlOpener.h"

#include <exception>

#include "platform/backend/sdl/SdlLibrary.h"

namespace fw {

bool SdlUrlOpener::open(const std::string& url) {
    if (!isAcceptable(url)) {
        return false;
    }
    try {
        return SdlLibrary::get().OpenURL(url.c_str()) == 0;
    } catch (const std::exception&) {
        return false;  // without SDL there is no system handler to ask
    }
}

}  // namespace fw
