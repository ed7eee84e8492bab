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

    bool isActive() const { return active_; }
    bool isBuilt() const { return panel_ != nullptr; }
    fw::Sprite* panel() const { return panel_.get(); }
    fw::Button* resumeButton() const { return resumeBtn_.get(); }
    fw::Button* replayButton() const { return replayBtn_.get(); }
    fw::Button* exitButton() const { return exitBtn_.get(); }
    fw::Button* rankingButton() const { return rankingBtn_.get(); }
    ShopButton* shopButton() const { return shopBtn_.get(); }
    SoundButton* soundButton() const { return soundBtn_.get(); }

private:
    void build();
    void press(const char* event);
    void shopPressed();
    void rankingPressed();

    std::shared_ptr<fw::Juggler> clock_;
    IRunSocial* social_;
    bool active_ = false;
    bool destroyed_ = false;
    fw::AliveToken alive_;
    std::shared_ptr<fw::Sprite> panel_;
    std::shared_ptr<fw::Image> bg_;
    std::shared_ptr<fw::Button> replayBtn_;
    std::shared_ptr<fw::Button> exitBtn_;
    std::shared_ptr<fw::Button> resumeBtn_;
    std::shared_ptr<SoundButton> soundBtn_;
    std::shared_ptr<ShopButton> shopBtn_;
    std::shared_ptr<fw::Button> rankingBtn_;
};

}  // namespace zindo::orvid
