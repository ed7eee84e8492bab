/*
 * Sets up an application around the shop and tears it down again, with the videos either scripted
 * or played by the local advertising. The constructor fills the process-wide services first, then
 * creates the root, and last the shop over the root's data store; the destructor undoes this, so
 * only one scene may exist at a time. Frames carry the clock and the service loop along, while
 * jump() moves the clock alone before its frame. Tests judge the result from the log lines, the
 * recorded pages and the gold read back from storage.
 */
#include "support/shop/ShopScene.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/data/EmbeddedLocale.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/services/OrvidShopHost.h"
#include "orvid/ui/ShopButton.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/ui/PopUpManager.h"
#include "services/KALMOService.h"
#include "sound/SoundEngine.h"
#include "utils/Assets.h"
#include "utils/Trad.h"
#include "utils/logger/Logs.h"

namespace zindo::test {

ShopScene::ShopScene(bool useLocalAds) {
    const std::filesystem::path app = ZINDO_APP_DIR;
    if (!std::filesystem::exists(app / "textures/1x/orvidsheet.xml") ||
        !std::filesystem::exists(app / "fonts/1x")) {
        throw std::runtime_error("the application folder is not baked: " + app.string());
    }
    // The stage of the test (start-up sets these from the screen).
    Constants::setStageSize(static_cast<std::int32_t>(ts.stage().stageWidth()),
                            static_cast<std::int32_t>(ts.stage().stageHeight()));
    auto assets = Assets::create(1);
    // The empty sink swallows the asset manager's trace lines.
    assets->setTraceSink([](const std::string&) {});
    assets->enqueue((app / "fonts/1x").string());
    assets->enqueue((app / "textures/1x/orvidsheet.png").string());
    assets->enqueue((app / "textures/1x/orvidsheet.xml").string());
    assets->loadQueueNow();
    if (!assets->errors().empty()) {
        throw std::runtime_error("the baked art does not load: " + assets->errors().front());
    }
    fw::FontRegistry::setFallback(Constants::FONT_REGULAR);
    Trad::instance().init(orvid::EmbeddedLocale::load(app / "data"), std::string("fr"));

    Logs::getInstance().addTracker(tracker);
    Constants::XITI_HIT_URL = "http://127.0.0.1/hit.xiti";
    KALMOService::Environment kalmo;
    kalmo.deviceServiceAvailable = [] { return true; };
    // Nothing is sent: the replacement looks through the query and keeps the value of "p",
    // skipping the other keys. It captures this, so the destructor has to put an empty environment
    // in its place before pages_ is gone.
    kalmo.sendGet = [this](const std::string&, const KALMOService::Query& query) {
        for (const auto& [key, value] : query) {
            if (key == "p") {
                pages_.push_back(value);
            }
        }
    };
    KALMOService::instance().setEnvironment(kalmo);

    // The storage has to exist before the root, which receives it through the environment below.
    storage = std::make_shared<fw::LocalStorage>(dir.path());
    script = std::make_shared<fw::ServiceScript>();
    dialogs = std::make_unique<fw::LocalNativeDialogs>(loop, script);
    alerts = std::make_unique<fw::AlertPanelPresenter>(ts.engine().stagePtr());
    dialogs->setPresenter(alerts.get());
    ts.engine().addFramePump([this](double seconds) {
        time.advance(static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
        loop.pump(time.timerMs());
    });

    orvid::AppEnvironment env;
    env.engine = &ts.engine();
    env.storage = storage;
    env.time = &time;
    env.dialogs = dialogs.get();
    env.random = &ts.random();
    main = std::make_shared<orvid::Main>(env);
    ts.setRoot(main);

    auto popUps = std::make_shared<fw::PopUpManager>(ts.engine().stagePtr());
    popUps->setOverlayFactory([] {
        auto veil = std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0x000000);
        veil->setAlpha(0.5);
        return veil;
    });
    fw::PopUpManager::setInstance(popUps);
    orvid::ShopButton::setTimerClock(ts.engine().jugglerPtr());

    host = std::make_unique<orvid::OrvidShopHost>(dialogs.get(), nullptr);
    // The scripted videos are the default. With local ads the scripted object still exists but the
    // shop never gets it, so its calls list says nothing about the shop's videos.
    fw::Advertising* advertising = &ads;
    if (useLocalAds) {
        placeholders = std::make_unique<fw::AdPlaceholderPresenter>(ts.engine().stagePtr());
        localAds = std::make_unique<fw::LocalAdvertising>(loop, script, placeholders.get());
        advertising = localAds.get();
    }
    orvid::ShopManager::createInstance(
        {orvid::Main::dataManager(), *advertising, *host, &Logs::getInstance(), nullptr, nullptr});
    // Forgets what set-up asked of the scripted videos, so a test's list starts with the first
    // frame below.
    ads.calls.clear();
    ts.step();
}

ShopScene::~ShopScene() {
    // The pop-up and the shop go first because the shop uses the advertising, the host and the
    // store. The local advertising follows, and only then the presenter it was given as a raw
    // pointer.
    orvid::ShopPopup::destroyInstance();
    orvid::ShopManager::destroyInstance();
    localAds.reset();
    placeholders.reset();
    fw::PopUpManager::setInstance(nullptr);
    orvid::ShopButton::setTimerClock({});
    ts.setRoot(nullptr);
    main.reset();
    Logs::getInstance().removeTracker(tracker);
    KALMOService::instance().setEnvironment({});
    Constants::resetSettings();
    SoundEngine::instance().purge();
    Assets::release();
    fw::FontRegistry::clear();
}

orvid::ZindoDataManager& ShopScene::store() {
    return orvid::Main::dataManager();
}

orvid::ShopManager& ShopScene::shop() {
    return orvid::ShopManager::instance();
}

// Opens a second storage on the same folder instead of asking the live store, so gold that was
// changed but never flushed does not show up here.
std::int32_t ShopScene::savedGold() const {
    // Starts at the scene's current date with its timer at zero, as a restarted application would.
    // It is declared before the store that uses it and so outlives it.
    fw::ManualTimeSource later(time.epochMs());
    orvid::ZindoDataManager reread(std::make_shared<fw::LocalStorage>(dir.path()), later);
    reread.regenerateLocalState();
    return reread.getGoldAmount();
}

void ShopScene::frames(int n) {
    ts.step(n);
}

// The loop is pumped once, with the whole jump already on the clock, not once for each frame
// skipped. The frame adds its own step: jump(60000) with a step of 17 ms moves the clock by 60017
// ms.
void ShopScene::jump(std::int64_t ms) {
    time.advance(ms);
    ts.step();
}

void ShopScene::setGold(std::int32_t gold) {
    // Hands over the gap between the wanted and the present amount: from 30 to 100 the store gets
    // 70.
    store().increaseGold(gold - store().getGoldAmount());
}

std::vector<std::string> ShopScene::logged(const std::string& prefix) const {
    std::vector<std::string> out;
    // Lines keep the order in which they were logged, and they are copies, so later logging does
    // not alter the result.
    for (const auto& line : tracker->calls) {
        if (line.rfind(prefix, 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

}  // namespace zindo::test
