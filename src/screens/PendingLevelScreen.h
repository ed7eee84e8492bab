#pragma once

#include <memory>

#include "platform/ui/Screen.h"

namespace fw {
class TextField;
}

namespace zindo::story {

class GamepadButton;

// What "game" shows while the story level screen is not built: the level's name and a plain notice that
// it cannot be played yet, with the back button and the back key leading to "level".
class PendingLevelScreen : public fw::Screen {
public:
    PendingLevelScreen();
    ~PendingLevelScreen() override;

    fw::TextField* notice() const { return notice_.get(); }
    void dispose() override;

protected:
    void initialize() override;

private:
    void back();

    std::shared_ptr<fw::TextField> notice_;
    std::shared_ptr<GamepadButton> backBtn_;
    bool left_ = false;
};

}  // namespace zindo::story
