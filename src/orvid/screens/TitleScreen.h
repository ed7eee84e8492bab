#pragma once

#include "platform/ui/Screen.h"

namespace zindo::orvid {

// The title screen (first version): the landscape, the logo and the play button, with the "theme"
// music. Play leaves for "game" while checkpoint 1 has never been reached, else for "map".
class TitleScreen : public fw::Screen {
public:
    TitleScreen();

protected:
    void initialize() override;

private:
    void leave(const char* nextScreen);
};

}  // namespace zindo::orvid
