#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/services/LocalNativeDialogs.h"
#include "platform/ui/AlertPanelPresenter.h"
#include "support/RecordingTracker.h"
#include "support/ScratchFolder.h"
#include "support/TestStage.h"
#include "support/progress/FakeRewardedVideos.h"

namespace zindo::orvid {
class GameScreen;
class Main;
class OrvidShopHost;
class ZindoDataManager;
}  // namespace zindo::orvid

namespace zindo::test {

// The run screen in an application without a window: the baked game, level and interface atlases and the
// fonts, the French texts, the application root (its progress store in a scratch folder, the baked
// application folder, a seeded random source), the pop-up layer, the shop over scripted videos and the
// event log recorded. `prepare` may change the saved progress before the screen is shown.
class RunScene {
public:
    static constexpr std::int64_t START_MS = 1767225600000;

    RunScene();
    ~RunScene();
    RunScene(const RunScene&) = delete;
    RunScene& operator=(const RunScene&) = delete;

    orvid::ZindoDataManager& store();
    // Shows a new run screen on the root (the one of a previous call leaves first).
    orvid::GameScreen& show();
    orvid::GameScreen& screen() { return *screen_; }
    void leave();

    void frames(int n);
    // Frames until `condition` holds (at most `max`); the number run, -1 when it never held.
    int framesUntil(const std::function<bool()>& condition, int max = 1200);
    void setGold(std::int32_t gold);
    // Tracker lines that start with `prefix`.
    std::vector<std::string> logged(const std::string& prefix) const;
    // How many tracker lines are exactly `line`.
    int count(const std::string& line) const;

    TestStage ts;
    ScratchFolder dir;
    std::shared_ptr<fw::LocalStorage> storage;
    fw::ManualTimeSource time{START_MS};
    fw::Random random{3};
    fw::MainLoop loop;
    std::shared_ptr<fw::ServiceScript> script;
    std::unique_ptr<fw::LocalNativeDialogs> dialogs;
    std::unique_ptr<fw::AlertPanelPresenter> alerts;
    zindo::testing::FakeRewardedVideos ads;
    std::unique_ptr<orvid::OrvidShopHost> host;
    std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
    std::shared_ptr<orvid::Main> main;

private:
    std::shared_ptr<orvid::GameScreen> screen_;
};

}  // namespace zindo::test
