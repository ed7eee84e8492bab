#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace fw {
class Image;
class Juggler;
class TextField;
}  // namespace fw

namespace zindo {
class SoundButton;
}

namespace zindo::story {

class GamepadButton;

// The story level's pause panel: slides in from the left with the level's number, a paused label and the
// replay, menu, sound and resume buttons. Its events ("resumeLevel", "restartLevel", "exitLevel") go out
// only while it is active: from show() until hidePauseMenu(), after whose slide it sends "hidden".
// The slides run on the clock it is given (the display's main clock).
class PauseMenu : public fw::Sprite {
public:
    static inline const std::string HIDDEN = "hidden";
    static inline const std::string RESUME_LEVEL = "resumeLevel";
    static inline const std::string RESTART_LEVEL = "restartLevel";
    static inline const std::string EXIT_LEVEL = "exitLevel";
    static constexpr double visiblePanelWidth = 80;
    static constexpr double SLIDE_TIME = 0.5;

    explicit PauseMenu(fw::Juggler& clock);
    ~PauseMenu() override;

    void show();
    void hidePauseMenu();
    void updateView();
    void destroy();

    bool isActive() const { return active_; }
    const std::string& levelText() const;
    fw::Sprite* panel() const { return pausePanel_.get(); }
    GamepadButton* resumeButton() const { return resumeBtn_.get(); }
    GamepadButton* replayButton() const { return replayBtn_.get(); }
    GamepadButton* menuButton() const { return menuBtn_.get(); }

private:
    void press(const std::string& event);

    fw::Juggler& clock_;
    std::shared_ptr<fw::Sprite> pausePanel_;
    std::shared_ptr<fw::Image> bg_;
    std::shared_ptr<fw::TextField> levelLabel_;
    std::shared_ptr<fw::TextField> pausedLabel_;
    std::shared_ptr<GamepadButton> replayBtn_;
    std::shared_ptr<GamepadButton> menuBtn_;
    std::shared_ptr<SoundButton> soundBtn_;
    std::shared_ptr<GamepadButton> resumeBtn_;
    bool active_ = false;
};

}  // namespace zindo::story
