#pragma once

#include "platform/ui/Screen.h"

namespace zindo::orvid {

// The map (first version): the landscape with the nine checkpoints, reached ones lit, a back arrow that
// leaves for "title" and a play button that leaves for "game" from the start point.
class MapScreen : public fw::Screen {
public:
    MapScreen();

protected:
    void initialize() override;

private:
    void leave(const char* nextScreen);
};

}  // namespace zindo::orvid
