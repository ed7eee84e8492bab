#include "orvid/screens/MapScreen.h"

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/data/ZindoDataState.h"
#include "orvid/screens/ScreenArt.h"
#include "platform/display/Image.h"
#include "platform/ui/Button.h"
#include "sound/SoundEngine.h"

namespace zindo::orvid {

MapScreen::MapScreen() {
    setName("map");
}

void MapScreen::initialize() {
    ScreenArt::addBackdrop(*this);
    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;
    const int reached = Main::hasDataManager() ? Main::dataManager().getLastActivatedCheckPointNumber() : 0;
    const int count = ZindoDataState::NUM_CHECK_POINT;
    for (int i = 0; i < count; ++i) {
        auto icon = ScreenArt::image("icon_checkpoint");
        if (!icon) {
            break;
        }
        icon->setName("checkpoint_" + std::to_string(i + 1));
        icon->setX(w * 0.1 + (w * 0.8 - icon->width()) * i / (count - 1));
        icon->setY(h * 0.42 + ((i % 2) ? -24.0 : 24.0));
        icon->setAlpha(i < reached ? 1.0 : 0.45);
        addChild(icon);
    }
    auto back = ScreenArt::button("btn_arrow", [this] { leave(Main::TITLE_SCREEN.c_str()); });
    back->setX(10);
    back->setY(10);
    addChild(back);
    auto play = ScreenArt::button("btn_play", [this] {
        if (Main::hasDataManager()) {
            Main::dataManager().setSelectedCheckPointNumber(0);
        }
        leave(Main::GAME_SCREEN.c_str());
    }, "PLAY");
    play->validate();
    play->setX((w - play->width()) / 2);
    play->setY(h * 0.75);
    addChild(play);
    setBackButtonHandler([this] { leave(Main::TITLE_SCREEN.c_str()); });
    SoundEngine::instance().playMusic("theme", 0.3, 999);
}

void MapScreen::leave(const char* nextScreen) {
    dispatchEventWith(nextScreen, true);
}

}  // namespace zindo::orvid
