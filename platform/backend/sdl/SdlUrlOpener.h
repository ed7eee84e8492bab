#pragma once

#include "platform/runtime/UrlOpener.h"

namespace fw {

// Opens addresses with the system's handler through SDL_OpenURL (no shell involved).
class SdlUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

}  // namespace fw
