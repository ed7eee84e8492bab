#include "orvid/screens/TitleScreen.h"

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/screens/ScreenArt.h"
#include "platform/display/Image.h"
#include "platform/ui/Button.h"
#include "sound/SoundEngine.h"

namespace zindo::orvid {

TitleScreen::TitleScreen() {
    setName("title");
}

void TitleScreen::initialize() {
    ScreenArt::addBackdrop(*this);
    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;
    if (auto logo = ScreenArt::image("logo")) {
        logo->setX((w - logo->width()) / 2);
        logo->setY(h * 0.08);
        addChild(logo);
    }
    auto play = ScreenArt::button("btn_play", [this] {
        const bool reachedFirst =
            Main::hasDataManager() && Main::dataManager().getLastActivatedCheckPointNumber() >= 1;
        leave(reachedFirst ? Main::MAP_SCREEN.c_str() : Main::GAME_SCREEN.c_str());
    }, "PLAY");
    play->validate();
    play->setX((w - play->width()) / 2);
    play->setY(h * 0.62);
    addChild(play);
    SoundEngine::instance().playMusic("theme", 0.3, 999);
}

void TitleScreen::leave(const char* nextScreen) {
    dispatchEventWith(nextScreen, true);
}

}  // namespace zindo::orvid
