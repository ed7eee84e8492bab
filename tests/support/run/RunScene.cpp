/*
 * Builds a whole application around the run screen and takes it down again. The constructor sets
 * process-wide state (constants, assets, texts, log, pop-ups, shop), then the root, and the
 * destructor undoes it, so two scenes must not be alive together. Each stepped frame drives the
 * manual clock and the service loop through a frame pump, which is how time passes for the screen.
 * Tests put a screen up with show(), step frames, then read the tracker's lines.
 */
#include "support/run/RunScene.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/data/EmbeddedLocale.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/screens/GameScreen.h"
#include "orvid/services/OrvidShopHost.h"
#include "orvid/ui/ShopButton.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Quad.h"
#include "platform/ui/PopUpManager.h"
#include "sound/SoundEngine.h"
#include "utils/Assets.h"
#include "utils/AssetsDictionary.h"
#include "utils/Trad.h"
#include "utils/logger/Logs.h"

namespace zindo::test {

RunScene::RunScene() {
    const std::filesystem::path app = ZINDO_APP_DIR;
    // Checked before any shared state is set, so a missing file ends the test with its path
    // instead of a later loading error.
    for (const char* needed : {"textures/1x/gamesheet.xml", "textures/1x/levelsheet.xml",
                               "textures/1x/orvidsheet.xml", "levels/orvid.json", "fonts/1x"}) {
        if (!std::filesystem::exists(app / needed)) {
            throw std::runtime_error("the application folder is not baked: " + (app / needed).string());
        }
    }
    Constants::STAGE_WIDTH = static_cast<std::int32_t>(ts.stage().stageWidth());
    Constants::STAGE_HEIGHT = static_cast<std::int32_t>(ts.stage().stageHeight());
    auto assets = Assets::create(1);
    assets->setTraceSink([](const std::string&) {});
    assets->enqueue((app / "fonts/1x").string());
    for (const char* sheet : {"orvidsheet", "gamesheet", "levelsheet"}) {
        assets->enqueue((app / "textures/1x" / (std::string(sheet) + ".png")).string());
        assets->enqueue((app / "textures/1x" / (std::string(sheet) + ".xml")).string());
    }
    assets->loadQueueNow();
    if (!assets->errors().empty()) {
        throw std::runtime_error("the baked art does not load: " + assets->errors().front());
    }
    AssetsDictionary::init(assets);
    fw::FontRegistry::setFallback(Constants::FONT_REGULAR);
    Trad::instance().init(orvid::EmbeddedLocale::load(app / "data"), std::string("fr"));
    Logs::getInstance().addTracker(tracker);

    storage = std::make_shared<fw::LocalStorage>(dir.path());
    script = std::make_shared<fw::ServiceScript>();
    dialogs = std::make_unique<fw::LocalNativeDialogs>(loop, script);
    alerts = std::make_unique<fw::AlertPanelPresenter>(ts.engine().stagePtr());
    dialogs->setPresenter(alerts.get());
    // The clock moves before the loop is pumped, so work that falls due in this frame sees the new
    // time. Seconds are rounded to whole milliseconds: a step of 1/60 s is 16.67 ms and counts as
    // 17, so sixty of them move the clock by 1020 ms.
    ts.engine().addFramePump([this](double seconds) {
        time.advance(static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
        loop.pump(time.timerMs());
    });

    orvid::AppEnvironment env;
    env.engine = &ts.engine();
    env.storage = storage;
    env.time = &time;
    env.random = &random;
    env.ads = &ads;
    env.dialogs = dialogs.get();
    env.appFolder = app;
    main = std::make_shared<orvid::Main>(env);
    ts.setRoot(main);

    auto popUps = std::make_shared<fw::PopUpManager>(ts.engine().stagePtr());
    // The size is read each time a veil is made, not when the factory is set.
    popUps->setOverlayFactory([] {
        auto veil = std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0x000000);
        veil->setAlpha(0.5);
        return veil;
    });
    fw::PopUpManager::setInstance(popUps);
    orvid::ShopButton::setTimerClock(ts.engine().jugglerPtr());
    host = std::make_unique<orvid::OrvidShopHost>(dialogs.get(), nullptr);
    orvid::ShopManager::createInstance(
        {orvid::Main::dataManager(), ads, *host, &Logs::getInstance(), nullptr, nullptr});
    // Drops the video calls recorded during set-up. The first frame runs afterwards, so whatever
    // it asks for stays in the list.
    ads.calls.clear();
    ts.step();
}

// The screen leaves first, while the root and the shop still exist. The shop was handed the store,
// the videos and the host, so it goes before the root is released and before the members are
// destroyed.
RunScene::~RunScene() {
    leave();
    orvid::ShopPopup::destroyInstance();
    orvid::ShopManager::destroyInstance();
    fw::PopUpManager::setInstance(nullptr);
    orvid::ShopButton::setTimerClock({});
    ts.setRoot(nullptr);
    main.reset();
    Logs::getInstance().removeTracker(tracker);
    Logs::getInstance().reset();
    Constants::resetSettings();
    SoundEngine::instance().purge();
    AssetsDictionary::release();
    Assets::release();
    fw::FontRegistry::clear();
}

orvid::ZindoDataManager& RunScene::store() {
    return orvid::Main::dataManager();
}

// One frame runs before the return, so the caller gets a screen that has been stepped once on the
// stage. The reference holds until the next show() or leave().
orvid::GameScreen& RunScene::show() {
    leave();
    screen_ = std::make_shared<orvid::GameScreen>();
    main->addChild(screen_);
    ts.step();
    return *screen_;
}

// Does nothing without a screen, so show() and the destructor can call it freely. Afterwards
// screen() must not be used until show() has run again.
void RunScene::leave() {
    if (screen_) {
        // As the navigator does: taken off and disposed.
        screen_->removeFromParent(true);
        screen_.reset();
    }
}

void RunScene::frames(int n) {
    ts.step(n);
}

// The condition is tested before each frame, so one that already holds gives 0 and steps nothing.
// With max 3 it is tested before frames one, two and three and once more after the last, so
// holding only then gives 3.
int RunScene::framesUntil(const std::function<bool()>& condition, int max) {
    for (int i = 0; i < max; ++i) {
        if (condition()) {
            return i;
        }
        ts.step();
    }
    return condition() ? max : -1;
}

void RunScene::setGold(std::int32_t gold) {
    // The store is given a difference, not a total: with 120 held and 50 wanted it gets -70.
    store().increaseGold(gold - store().getGoldAmount());
}

std::vector<std::string> RunScene::logged(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : tracker->calls) {
        // Searching backwards from position 0 can match only at the start of the line. An empty
        // prefix matches every line.
        if (line.rfind(prefix, 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

int RunScene::count(const std::string& line) const {
    int n = 0;
    for (const auto& call : tracker->calls) {
        n += call == line ? 1 : 0;
    }
    return n;
}

}  // namespace zindo::test
