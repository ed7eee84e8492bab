#pragma once

#include "platform/ui/Screen.h"

namespace zindo::orvid {

// The run screen (first version): the landscape and the run's banner, with the game music; the pause
// button leaves the run for "map".
class GameScreen : public fw::Screen {
public:
    GameScreen();

protected:
    void initialize() override;

private:
    void leave(const char* nextScreen);
};

}  // namespace zindo::orvid
