#include "orvid/screens/GameScreen.h"

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/screens/ScreenArt.h"
#include "platform/display/Image.h"
#include "platform/ui/Button.h"
#include "sound/SoundEngine.h"

namespace zindo::orvid {

GameScreen::GameScreen() {
    setName("game");
}

void GameScreen::initialize() {
    ScreenArt::addBackdrop(*this);
    const double w = Constants::STAGE_WIDTH;
    if (auto banner = ScreenArt::image("timer_banner")) {
        banner->setX((w - banner->width()) / 2);
        banner->setY(8);
        addChild(banner);
    }
    auto pause = ScreenArt::button("btn_pause", [this] { leave(Main::MAP_SCREEN.c_str()); });
    pause->validate();
    pause->setX(w - pause->width() - 10);
    pause->setY(10);
    addChild(pause);
    setBackButtonHandler([this] { leave(Main::MAP_SCREEN.c_str()); });
    SoundEngine::instance().playMusic("gameMusic", 0.3, 999);
}

void GameScreen::leave(const char* nextScreen) {
    dispatchEventWith(nextScreen, true);
}

}  // namespace zindo::orvid
