#pragma once

#include <memory>

#include "platform/core/AliveToken.h"
#include "platform/display/Sprite.h"

namespace fw {
class Button;
class Image;
class Juggler;
}  // namespace fw

namespace zindo {
class SoundButton;
}

namespace zindo::orvid {

class IRunSocial;
class ShopButton;

// The strip of buttons that slides in from the left edge while a run is paused: resume, replay, shop,
// friends ranking, sound and exit. Only the right VISIBLE_PANEL_WIDTH points of its panel come onto the
// stage. Resume, replay and exit are reported by events; the shop and the ranking are opened by the menu
// itself. Every button but the sound toggle acts only while the menu is active (from show() to
// hidePauseMenu()).
class PauseMenu : public fw::Sprite {
public:
    static constexpr const char* HIDDEN = "hidden";
    static constexpr const char* RESUME_LEVEL = "resumeLevel";
    static constexpr const char* RESTART_LEVEL = "restartLevel";
    static constexpr const char* EXIT_LEVEL = "exitLevel";
    static constexpr double VISIBLE_PANEL_WIDTH = 80;
    static constexpr double SLIDE_TIME = 0.5;

    // `clock`: the framework's clock the slides run on; `social`: nullptr for RunSocial's. The parts are
    // built when the menu first reaches the stage.
    explicit PauseMenu(std::shared_ptr<fw::Juggler> clock, IRunSocial* social = nullptr);
    ~PauseMenu() override;

    void show();
    void hidePauseMenu();
    void destroy();

    bool isActive() const { return _active; }
    bool isBuilt() const { return _panel != nullptr; }
    fw::Sprite* panel() const { return _panel.get(); }
    fw::Button* resumeButton() const { return _resumeBtn.get(); }
    fw::Button* replayButton() const { return _replayBtn.get(); }
    fw::Button* exitButton() const { return _exitBtn.get(); }
    fw::Button* rankingButton() const { return _rankingBtn.get(); }
    ShopButton* shopButton() const { return _shopBtn.get(); }
    SoundButton* soundButton() const { return _soundBtn.get(); }

private:
    void build();
    void press(const char* event);
    void shopPressed();
    void rankingPressed();

    std::shared_ptr<fw::Juggler> clock_;
    IRunSocial* social_;
    bool _active = false;
    bool destroyed_ = false;
    fw::AliveToken alive_;
    std::shared_ptr<fw::Sprite> _panel;
    std::shared_ptr<fw::Image> _bg;
    std::shared_ptr<fw::Button> _replayBtn;
    std::shared_ptr<fw::Button> _exitBtn;
    std::shared_ptr<fw::Button> _resumeBtn;
    std::shared_ptr<SoundButton> _soundBtn;
    std::shared_ptr<ShopButton> _shopBtn;
    std::shared_ptr<fw::Button> _rankingBtn;
};

}  // namespace zindo::orvid
