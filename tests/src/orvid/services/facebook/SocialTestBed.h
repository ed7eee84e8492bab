#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Constants.h"
#include "orvid/data/EmbeddedLocale.h"
#include "orvid/data/User.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "orvid/services/facebook/FacebookPictureManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/services/LocalSocialNetwork.h"
#include "platform/services/ServiceScript.h"
#include "platform/ui/PopUpManager.h"
#include "services/KALMOService.h"
#include "support/ScratchFolder.h"
#include "support/TestStage.h"
#include "support/TraceCapture.h"
#include "ui/BasePopup.h"
#include "utils/Assets.h"
#include "utils/Trad.h"

namespace zindo::orvid::test {

// The social login's world for tests: a stage with its main clock, the local social network answering on a
// main loop, a progress store in a scratch folder, the pop-up manager, the French texts and the art the
// popups use (plain colours). Frames move the stage clock, the loop clock and the loop together.
class SocialTestBed {
public:
    explicit SocialTestBed(bool withNetwork = true)
        : storage(std::make_shared<fw::LocalStorage>(folder.path())),
          time(1'700'000'000'000),
          script(std::make_shared<fw::ServiceScript>()) {
        script->setDefaultLatencyMs(50);
        Constants::FB_APP_ID = 424242;
        Constants::FB_NAMESPACE = "zindohop";
        auto assets = Assets::create(1);
        for (const char* name : {"bg_popup", "btn_blue", "btn_facebook_login", "bg_popup_facebook",
                                 "btn_close", "connection_searching", "connection_ok", "black_pixel"}) {
            assets->addTexture(name, fw::Texture::fromColor(60, 40, 0xFF336699));
        }
        Trad::instance().init(EmbeddedLocale::load(std::string(ZINDO_APP_DIR) + "/data"), std::string("fr"));
        popUps = std::make_shared<fw::PopUpManager>(ts.engine().stagePtr());
        fw::PopUpManager::setInstance(popUps);
        data = std::make_unique<ZindoDataManager>(storage, time);
        data->regenerateLocalState();
        if (withNetwork) {
            // The player allowed score posts on an earlier run: no permission popup unless a test asks.
            script->setSection("social", {{"granted", {"publish_actions"}}});
            social = std::make_unique<fw::LocalSocialNetwork>(loop, script, storage.get());
        }
        KALMOService::instance().userLogout();
    }

    ~SocialTestBed() {
        FacebookManager::instance().reset();
        Constants::resetSettings();
        fw::PopUpManager::setInstance(nullptr);
        Assets::release();
        KALMOService::instance().userLogout();
    }

    // Wires the manager to this world and starts it (as start-up does).
    FacebookManager& start() {
        auto& m = FacebookManager::instance();
        m.setSocialNetwork(social.get());
        m.setOverlay(ts.engine().stagePtr(), 480, 320);
        m.setClock(ts.engine().jugglerPtr());
        m.setDataManager(data.get());
        m.init();
        return m;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ts.step(1);
            elapsedMs += 1000.0 / 60.0;
            const auto target = static_cast<std::int64_t>(elapsedMs);
            time.advance(target - advancedMs);
            advancedMs = target;
            loop.pump(time.timerMs());
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // The titles of the login popups on the stage, bottom first.
    std::vector<std::string> popupTitles() const {
        std::vector<std::string> titles;
        for (auto* o : ts.findAll([](const fw::DisplayObject& d) {
                 return d.name() == "FacebookPopup" || d.name() == "FacebookPermissionPopup";
             })) {
            auto* popup = dynamic_cast<BasePopup*>(o);
            titles.push_back(popup && popup->titleField() ? popup->titleField()->text() : "?");
        }
        return titles;
    }
    std::vector<std::string> popupDescriptions() const {
        std::vector<std::string> texts;
        for (auto* o : ts.findAll([](const fw::DisplayObject& d) { return d.name() == "FacebookPopup"; })) {
            auto* popup = dynamic_cast<BasePopup*>(o);
            texts.push_back(popup && popup->descriptionField() ? popup->descriptionField()->text() : "?");
        }
        return texts;
    }
    // The local network made again with that configuration section.
    void configure(const nlohmann::json& section) {
        script->setSection("social", section);
        social = std::make_unique<fw::LocalSocialNetwork>(loop, script, storage.get());
    }
    int socialCalls(const std::string& call) const {
        int n = 0;
        for (const auto& c : social->calls()) {
            n += c == call ? 1 : 0;
        }
        return n;
    }
    std::string username() { return data->getDataState().getUsername(); }
    // The linked account as written on disk (a fresh store reads it back).
    std::string savedUsername() {
        ZindoDataManager again(std::make_shared<fw::LocalStorage>(folder.path()), time);
        again.regenerateLocalState();
        return again.getDataState().getUsername();
    }

    double elapsedMs = 0;
    std::int64_t advancedMs = 0;
    zindo::test::TraceCapture trace;
    zindo::test::TestStage ts{480, 320};
    zindo::test::ScratchFolder folder{"social"};
    std::shared_ptr<fw::LocalStorage> storage;
    fw::ManualTimeSource time;
    fw::MainLoop loop;
    std::shared_ptr<fw::ServiceScript> script;
    std::shared_ptr<fw::PopUpManager> popUps;
    std::unique_ptr<ZindoDataManager> data;
    std::unique_ptr<fw::LocalSocialNetwork> social;
};

}  // namespace zindo::orvid::test
