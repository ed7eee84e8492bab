#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/IEventLog.h"
#include "data/UpdateRequest.h"
#include "orvid/data/IShopHost.h"
#include "orvid/data/IShopView.h"
#include "orvid/data/ShopProduct.h"
#include "platform/core/ListenerKey.h"
#include "platform/services/Advertising.h"

namespace zindo::orvid {

class NotificationManager;
class ZindoDataManager;
class ZindoOrvidAchievement;

// The coin shop's table and buy flow: the hourly free coins, the daily shop video, the one-time partner
// gift and the next magnet and diamond levels for coins. Every change goes through the progress store,
// one save per purchase or reward.
class ShopManager {
public:
    static constexpr std::int64_t FREE_COINS_TIME = 3600000;
    static constexpr std::int32_t FREE_COINS_VALUE = 150;
    static constexpr std::int64_t VIDEO_COINS_TIME = 86400000;
    static constexpr std::int32_t VIDEO_COINS_VALUE = 250;
    static constexpr std::int32_t NUBO_FREE_COIN_VALUE = 300;
    static constexpr const char* FREE_COINS_OFFER = "local.freecoins";
    static constexpr const char* VIDEO_COINS_OFFER = "local.videocoins";
    static constexpr const char* MAGNET_LVL1 = "local.magnetlvl1";
    static constexpr const char* MAGNET_LVL2 = "local.magnetlvl2";
    static constexpr const char* MAGNET_LVL3 = "local.magnetlvl3";
    static constexpr const char* MAGNET_LVL4 = "local.magnetlvl4";
    static constexpr const char* MAGNET_LVL5 = "local.magnetlvl5";
    static constexpr const char* MAGNET_LOCAL = "local.magnetlvl";
    static constexpr const char* DIAMOND_LVL1 = "local.diamondlvl1";
    static constexpr const char* DIAMOND_LVL2 = "local.diamondlvl2";
    static constexpr const char* DIAMOND_LVL3 = "local.diamondlvl3";
    static constexpr const char* DIAMOND_LVL4 = "local.diamondlvl4";
    static constexpr const char* DIAMOND_LVL5 = "local.diamondlvl5";
    static constexpr const char* DIAMOND_LOCAL = "local.diamondlvl";
    static constexpr const char* NUBO_OFFER = "local.nubo";

    static constexpr const char* VIDEO_PLACEMENT = "shop";
    static constexpr const char* VIDEO_TIMED_EVENT = "add_incent_displaying";
    static constexpr int ALERT_NO_VIDEO = 0;
    static constexpr int ALERT_NOT_ENOUGH_COINS = 55;
    static constexpr int ALERT_VIDEO_REWARD = 110;
    static constexpr int INTERSTITIAL_DELAY_AFTER_VIDEO = 240000;
    static constexpr int FREE_COINS_REMINDER_DELAY = 3600;
    static constexpr int VIDEO_REMINDER_DELAY = 86400;

    struct Services {
        ZindoDataManager& data;
        fw::Advertising& ads;
        IShopHost& host;
        IEventLog* log = nullptr;
        ZindoOrvidAchievement* achievements = nullptr;
        NotificationManager* notifications = nullptr;
    };

    // Builds the table (translating the shop-video title now) and asks for a first shop video.
    explicit ShopManager(Services services);
    ~ShopManager();
    ShopManager(const ShopManager&) = delete;
    ShopManager& operator=(const ShopManager&) = delete;

    // The application's one instance: made once by createInstance, then reached through instance.
    static ShopManager& instance();
    static ShopManager& createInstance(Services services);
    static bool hasInstance();
    static void destroyInstance();

    // The table by product id; rows are never replaced.
    const std::map<std::string, std::shared_ptr<ShopProduct>>& products() const { return products_; }
    // The rows to show now, in shop order.
    std::vector<std::shared_ptr<ShopProduct>> getShopData();
    // Carries out the press of a row's button. Results show through the store, alerts and the view.
    void buyItem(const std::string& productID);

    // The one rule of the reward waits, shared by the flow, the cards and the shop button: the time left
    // before a reward claimed at `lastClaimMs` (0 or less: never) can be taken again, 0 when it can be
    // taken now. A claim later than now counts as made now, so the answer is never more than `waitMs`;
    // the arithmetic cannot overflow, whatever the stored time.
    static std::int64_t remainingWait(std::int64_t lastClaimMs, std::int64_t nowMs, std::int64_t waitMs);
    // The same for the store's saved claim times and its clock.
    static std::int64_t freeCoinsWait(const ZindoDataManager& store);
    static std::int64_t videoWait(const ZindoDataManager& store);
    // Reward waits: the reward can be taken when it was never taken or the wait has passed since.
    static bool isFreeCoinsAvailable(std::int64_t lastClaimMs, std::int64_t nowMs);
    static bool isFreeVideoAvailable(std::int64_t lastClaimMs, std::int64_t nowMs);
    bool canTakeFreeCoins() const;
    bool canWatchVideo() const;
    // True from the moment a shop video is shown until it pays, closes or fails.
    bool isVideoShowing() const { return videoShowing_; }

    // The view told after a video reward; held weakly, so a destroyed popup is simply skipped.
    void setView(std::weak_ptr<IShopView> view) { view_ = std::move(view); }

private:
    void onAdEvent(const fw::AdEvent& event);
    void videoCompleted();
    void videoAudioStarted();
    void videoLeft(const char* why);
    void addRow(ShopProduct row);
    void buyFreeCoins();
    void buyVideo();
    void buyNubo();
    void buyUpgrade(const ShopProduct& row, bool magnet);
    // Changes the coins with `changes` and saves (a failed save is the store's to announce). Answers
    // whether the change is on disk.
    bool commit(const char* what, std::int32_t goldChange, const std::vector<UpdateRequest>& changes);
    void scheduleReminder(int delaySeconds, const std::string& data);
    nlohmann::json purchaseData(std::int32_t price) const;
    void logEvent(const std::string& name, const nlohmann::json& data);
    void endVideo();
    void restoreMusic();
    static void trace(const std::string& line);

    Services services_;
    std::map<std::string, std::shared_ptr<ShopProduct>> products_;
    std::optional<std::string> musicTag_;  // noted when a shop video's sound starts
    bool videoShowing_ = false;
    std::optional<fw::ListenerKey> adListener_;
    bool waitingForAudioStart_ = false;
    bool waitingForAudioEnd_ = false;
    bool timedEventRunning_ = false;
    std::weak_ptr<IShopView> view_;
};

}  // namespace zindo::orvid
