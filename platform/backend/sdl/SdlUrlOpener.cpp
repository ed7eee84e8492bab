#include "platform/backend/sdl/SdlUrlOpener.h"

#include <SDL.h>

namespace fw {

bool SdlUrlOpener::open(const std::string& url) {
    if (!isAcceptable(url)) {
        return false;
    }
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace fw
