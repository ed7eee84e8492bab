#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/services/LocalNativeDialogs.h"
#include "platform/ui/AdPlaceholderPresenter.h"
#include "platform/ui/AlertPanelPresenter.h"
#include "support/RecordingTracker.h"
#include "support/ScratchFolder.h"
#include "support/TestStage.h"
#include "support/progress/FakeRewardedVideos.h"

namespace fw {
class AssetManager;
}

namespace zindo::orvid {
class Main;
class OrvidShopHost;
class ShopManager;
class ZindoDataManager;
}  // namespace zindo::orvid

namespace zindo::test {

// The shop in a running application without a window: the baked orvidsheet and fonts, the French
// texts, the application root with its progress store (in a scratch folder), the pop-up layer with the
// frame's veil, the shop table over a scripted rewarded-video service and the real shop host (alerts
// drawn as panels through the local dialogs, measurement pages recorded), the event log recorded.
// Every frame moves the device clock by the step and pumps the services' loop. With `localAds` the shop's
// videos come from the local advertising stand-in, drawn by the placeholder presenter.
class ShopScene {
public:
    static constexpr std::int64_t START_MS = 1767225600000;

    explicit ShopScene(bool localAds = false);
    ~ShopScene();
    ShopScene(const ShopScene&) = delete;
    ShopScene& operator=(const ShopScene&) = delete;

    orvid::ZindoDataManager& store();
    orvid::ShopManager& shop();
    // A store read back from the saved file, as after a restart.
    std::int32_t savedGold() const;

    // Frames of the fixed step (clock and loop move with them).
    void frames(int n);
    // The device clock jumps ahead (the application in the background), then one frame runs.
    void jump(std::int64_t ms);
    void setGold(std::int32_t gold);
    // The "p" of every measurement hit, in order.
    const std::vector<std::string>& pages() const { return pages_; }
    // The event log's lines ("logEvent NAME DATA").
    std::vector<std::string> logged(const std::string& prefix = "logEvent") const;

    TestStage ts;
    ScratchFolder dir;
    std::shared_ptr<fw::LocalStorage> storage;
    fw::ManualTimeSource time{START_MS};
    fw::MainLoop loop;
    std::shared_ptr<fw::ServiceScript> script;
    std::unique_ptr<fw::LocalNativeDialogs> dialogs;
    std::unique_ptr<fw::AlertPanelPresenter> alerts;
    zindo::testing::FakeRewardedVideos ads;
    std::unique_ptr<fw::AdPlaceholderPresenter> placeholders;
    std::unique_ptr<fw::LocalAdvertising> localAds;
    std::unique_ptr<orvid::OrvidShopHost> host;
    std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
    std::shared_ptr<orvid::Main> main;

private:
    std::vector<std::string> pages_;
};

}  // namespace zindo::test
