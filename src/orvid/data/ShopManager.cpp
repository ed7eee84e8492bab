/*
 * Keeps the shop's catalogue and carries out its purchases. getShopData picks the rows to offer
 * from the player's stored levels and claim times, and buyItem routes a product id to the free
 * coins, video, partner gift or upgrade flow. Each flow checks its own conditions and then passes
 * the coins and the fields that go with them to the data store through commit. The video flow
 * spans several calls: buyVideo shows the video and listens, onAdEvent follows it, and endVideo
 * closes it, with shared flags telling which notices still count.
 */
#include "orvid/data/ShopManager.h"

#include <exception>
#include <stdexcept>

#include "orvid/achievement/ZindoOrvidAchievement.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/services/NotificationManager.h"
#include "platform/log/LogChannel.h"

namespace zindo::orvid {

namespace {

// Holds the single instance; the reference lets createInstance fill it and destroyInstance empty
// it.
std::unique_ptr<ShopManager>& slot() {
    static std::unique_ptr<ShopManager> instance;
    return instance;
}

// Fills one placeholder: "Win {0} coins" with "20" becomes "Win 20 coins". A text without the
// placeholder comes back unchanged, so a translation that lacks it still displays.
std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
    const auto at = text.find(what);
    if (at != std::string::npos) {
        text.replace(at, what.size(), with);
    }
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// Builds one row per product and upgrade level, then asks for a video at once so that it has time
// to load before the player wants it. An upgrade's id ends in its level digit, which buyUpgrade
// reads back, so levels must stay within one digit.
ShopManager::ShopManager(Services services) : services_(services) {
    const std::string videoTitle =
        replaceFirst(services_.host.trans("SHOP_VIDEO_COIN_OFFER"), "{0}", std::to_string(VIDEO_COINS_VALUE));
    addRow({FREE_COINS_OFFER, "SHOP_FREE_COIN_OFFER", "SHOP_DAILY_DEAL", "SHOP_GET_IT", false,
            "shop_princess", std::int64_t{0}, std::nullopt});
    addRow({VIDEO_COINS_OFFER, videoTitle, "SHOP_GET_IT", "WATCH_IT", false, "tv_icon", std::nullopt,
            std::int64_t{0}});
    // Indexed by level - 1: magnet level 3 costs 1500. The prices are text because the same field
    // holds labels in other rows; buyUpgrade turns them into numbers.
    const char* magnetPrices[] = {"300", "800", "1500", "3000", "5000"};
    const char* diamondPrices[] = {"250", "500", "1000", "2500", "5000"};
    for (int level = 1; level <= 5; ++level) {
        const std::string n = std::to_string(level);
        addRow({MAGNET_LOCAL + n, "SHOP_MAGNET_LVL" + n + "_TITLE", "SHOP_LVL" + n, magnetPrices[level - 1],
                true, "magnet", std::nullopt, std::nullopt});
    }
    for (int level = 1; level <= 5; ++level) {
        const std::string n = std::to_string(level);
        addRow({DIAMOND_LOCAL + n, "SHOP_DIAMOND_LVL" + n + "_TITLE", "SHOP_LVL" + n,
                diamondPrices[level - 1], true, "diamond", std::nullopt, std::nullopt});
    }
    addRow({NUBO_OFFER, "NUBO_OFFER_TITLE", "NUBO_OFFER", "Obtenir", false, "shop_monnubo", std::nullopt,
            std::nullopt});
    services_.ads.fetchRewardedVideo(VIDEO_PLACEMENT);
}

// The listener captures this object, so it must not stay registered after it.
ShopManager::~ShopManager() {
    if (adListener_) {
        services_.ads.events.remove(*adListener_);
    }
}

ShopManager& ShopManager::instance() {
    if (!slot()) {
        throw std::logic_error("ShopManager has not been created");
    }
    return *slot();
}

// Refuses a second instance, as references to the first may still be in use.
ShopManager& ShopManager::createInstance(Services services) {
    if (slot()) {
        throw std::logic_error("An instance of this Singleton already exist");
    }
    slot() = std::make_unique<ShopManager>(services);
    return *slot();
}

bool ShopManager::hasInstance() {
    return slot() != nullptr;
}

void ShopManager::destroyInstance() {
    slot().reset();
}

void ShopManager::addRow(ShopProduct row) {
    // Copied before the row is moved from. A second row with the same id would replace the first.
    const std::string id = row.productID;
    products_[id] = std::make_shared<ShopProduct>(std::move(row));
}

// Offers just the next level of each upgrade: magnet level 2 shows the row for level 3, and the
// highest level shows none. The rows are shared with the catalogue, not copied, so the claim times
// written here are also seen by holders of an earlier list.
std::vector<std::shared_ptr<ShopProduct>> ShopManager::getShopData() {
    std::vector<std::shared_ptr<ShopProduct>> rows;
    const ZindoDataManager& data = services_.data;
    if (data.getMagnetLevel() < ZindoDataState::MAX_UPGRADE_LEVEL) {
        rows.push_back(products_.at(MAGNET_LOCAL + std::to_string(data.getMagnetLevel() + 1)));
    }
    if (data.getDiamondLevel() < ZindoDataState::MAX_UPGRADE_LEVEL) {
        rows.push_back(products_.at(DIAMOND_LOCAL + std::to_string(data.getDiamondLevel() + 1)));
    }
    auto video = products_.at(VIDEO_COINS_OFFER);
    video->lastFreeVideoTime = data.getFreeVideoTime();
    rows.push_back(video);
    if (!data.getNuboClaimed()) {
        rows.push_back(products_.at(NUBO_OFFER));
    }
    auto freeCoins = products_.at(FREE_COINS_OFFER);
    freeCoins->lastFreeCoinsTime = data.getFreeCoinTime();
    rows.push_back(freeCoins);
    return rows;
}

// With a wait of 1000 ms and a claim at 5000, the result is 600 at time 5400 and 0 from 6000 on. A
// claim time of zero or less means there was none, so nothing is left to wait.
std::int64_t ShopManager::remainingWait(std::int64_t lastClaimMs, std::int64_t nowMs, std::int64_t waitMs) {
    if (lastClaimMs <= 0 || waitMs <= 0) {
        return 0;
    }
    // A claim that is not in the past, as after the clock was set back, costs the full wait
    // instead of a longer one.
    if (lastClaimMs >= nowMs) {
        return waitMs;
    }
    // 0 < lastClaimMs < nowMs: the difference is positive and fits.
    const std::int64_t elapsed = nowMs - lastClaimMs;
    return elapsed >= waitMs ? 0 : waitMs - elapsed;
}

std::int64_t ShopManager::freeCoinsWait(const ZindoDataManager& store) {
    return remainingWait(store.getFreeCoinTime(), store.now(), FREE_COINS_TIME);
}

std::int64_t ShopManager::videoWait(const ZindoDataManager& store) {
    return remainingWait(store.getFreeVideoTime(), store.now(), VIDEO_COINS_TIME);
}

bool ShopManager::isFreeCoinsAvailable(std::int64_t lastClaimMs, std::int64_t nowMs) {
    return remainingWait(lastClaimMs, nowMs, FREE_COINS_TIME) == 0;
}

bool ShopManager::isFreeVideoAvailable(std::int64_t lastClaimMs, std::int64_t nowMs) {
    return remainingWait(lastClaimMs, nowMs, VIDEO_COINS_TIME) == 0;
}

bool ShopManager::canTakeFreeCoins() const {
    return freeCoinsWait(services_.data) == 0;
}

bool ShopManager::canWatchVideo() const {
    return videoWait(services_.data) == 0;
}

// Ids missing from the catalogue are traced and ignored, so the flows below work with known rows.
void ShopManager::buyItem(const std::string& productID) {
    const auto it = products_.find(productID);
    if (it == products_.end()) {
        trace("buyItem: unknown product " + productID);
        return;
    }
    if (productID == FREE_COINS_OFFER) {
        buyFreeCoins();
        return;
    }
    if (productID == VIDEO_COINS_OFFER) {
        buyVideo();
        return;
    }
    const bool magnet = startsWith(productID, MAGNET_LOCAL);
    const bool diamond = startsWith(productID, DIAMOND_LOCAL);
    // Sent before the level and the coins are checked, so it counts the choice of an upgrade even
    // when the purchase is then refused.
    if (magnet || diamond) {
        services_.host.sendPage("Boutique::Achat_bonus::Selection_achat_bonus", "");
    }
    if (productID == NUBO_OFFER) {
        buyNubo();
        return;
    }
    if (magnet || diamond) {
        buyUpgrade(*it->second, magnet);
    }
}

void ShopManager::buyFreeCoins() {
    // The card is disabled while the wait runs; the flow holds to the same rule, so a second press that
    // reaches it before the card is refreshed pays nothing.
    if (!canTakeFreeCoins()) {
        trace("free coins not available yet");
        return;
    }
    // The claim date goes in the same store call as the coins, so the payment and the start of the
    // next wait belong together.
    commit(FREE_COINS_OFFER, FREE_COINS_VALUE,
           {UpdateRequest(ZindoDataState::FREE_BONUS_DATE, services_.data.now())});
    scheduleReminder(FREE_COINS_REMINDER_DELAY, FREE_COINS_OFFER);
    logEvent(std::string("item_bought_") + FREE_COINS_OFFER, purchaseData(0));
}

// Checks in turn that no video is running, that the wait is over and that a video is loaded; a
// missing one is requested for the next press. Nothing is paid here: the coins follow in
// videoCompleted.
void ShopManager::buyVideo() {
    if (videoShowing_) {
        trace("a shop video is already showing");
        return;
    }
    if (!canWatchVideo()) {
        trace("shop video not available yet");
        return;
    }
    if (!services_.ads.isRewardedVideoAvailable(VIDEO_PLACEMENT)) {
        services_.ads.fetchRewardedVideo(VIDEO_PLACEMENT);
        services_.host.showAlert(ALERT_NO_VIDEO, services_.host.trans("SHOP_VIDEO_FAIL_TITLE"),
                                 services_.host.trans("SHOP_VIDEO_FAIL_MSG"), services_.host.trans("CANCEL"));
        return;
    }
    // Set before the video is shown, because onAdEvent ignores notices while videoShowing_ is
    // false and a notice may come during the show call itself.
    videoShowing_ = true;
    waitingForAudioStart_ = true;
    waitingForAudioEnd_ = false;
    if (!adListener_) {
        adListener_ = services_.ads.events.add([this](const fw::AdEvent& event) { onAdEvent(event); });
    }
    // The flag is read again after the call: if a notice has already ended the video, endVideo has
    // run and there is nothing left to undo.
    if (!services_.ads.showRewardedVideo(VIDEO_PLACEMENT) || !videoShowing_) {
        if (videoShowing_) {
            // Refused at once (another ad is on screen): nothing was shown, nothing is paid.
            trace("the shop video could not be shown");
            endVideo();
        }
        return;
    }
    if (services_.log) {
        try {
            services_.log->logTimeBasedEvent(VIDEO_TIMED_EVENT, {{"position", VIDEO_PLACEMENT}});
            // Set after the start succeeded, so endVideo does not stop a timed event that belongs
            // to another video.
            timedEventRunning_ = true;
        } catch (const std::exception& e) {
            // Another video's timed event of the same name is running; the shop's video goes on untimed.
            trace(std::string("timed event not started: ") + e.what());
        }
    }
}

void ShopManager::buyNubo() {
    if (services_.data.getNuboClaimed()) {
        trace("the partner gift was taken already");
        return;
    }
    // The claimed flag is stored with the coins, which is what makes the gift a single one.
    commit(NUBO_OFFER, NUBO_FREE_COIN_VALUE, {UpdateRequest(ZindoDataState::NUBO_OFFER_CLAIMED, true)});
}

// Sells one level. For magnet level 3 the player must hold level 2 and at least 1500 coins; the
// store then gets -1500 and the new level together. Accepts upgrade rows alone, since std::stoi
// throws on the labels that other rows carry as their price.
void ShopManager::buyUpgrade(const ShopProduct& row, bool magnet) {
    const std::int32_t price = std::stoi(row.price);
    // The last character of the id is the level digit: '3' - '0' gives 3.
    const std::int32_t level = row.productID.back() - '0';
    const std::int32_t current = magnet ? services_.data.getMagnetLevel() : services_.data.getDiamondLevel();
    // Only the next level is sold: any other would spend coins for a level already held or skip one.
    if (level != current + 1) {
        trace("buyItem: " + row.productID + " is not the next level");
        return;
    }
    if (services_.data.getGoldAmount() < price) {
        services_.host.showAlert(ALERT_NOT_ENOUGH_COINS, services_.host.trans("NOT_ENOUGH_COINS"), "",
                                 services_.host.trans("CANCEL"));
        return;
    }
    logEvent("item_bought_" + row.productID, purchaseData(price));
    commit(row.productID.c_str(), -price,
           {UpdateRequest(magnet ? ZindoDataState::MAGNET_LEVEL : ZindoDataState::DIAMOND_LEVEL, level)});
    services_.host.sendAppEvent(
        "fb_mobile_spent_credits", price,
        {{"fb_content_type", magnet ? "magnet" : "diamond"}, {"level", std::to_string(level)}});
    services_.host.sendPage("Boutique::Achat_bonus::Validation_achat_bonus", row.productID);
    services_.host.sendPage("Boutique::Achat_bonus::Paiement_achat_bonus", "");
    // Comes after the commit because the check reads the levels back from the store.
    if (services_.achievements) {
        services_.achievements->checkUpgradeAchievement(true);
    }
}

// Takes a signed amount, positive for a gift and negative for a purchase, along with the fields
// that must change with it.
bool ShopManager::commit(const char* what, std::int32_t goldChange,
                         const std::vector<UpdateRequest>& changes) {
    if (services_.data.commitGoldChange(goldChange, changes)) {
        return true;
    }
    // The store keeps the change, retries it at every later save and announces the failure; the
    // application tells the player once.
    trace(std::string(what) + ": the change was not saved");
    return false;
}

void ShopManager::onAdEvent(const fw::AdEvent& event) {
    // Only the shop's own video, while it is showing, concerns the shop.
    if (event.tag != VIDEO_PLACEMENT || !videoShowing_) {
        return;
    }
    if (event.type == fw::AdEvent::kRewardCompleted) {
        videoCompleted();
    } else if (event.type == fw::AdEvent::kAudioStarted) {
        videoAudioStarted();
    } else if (event.type == fw::AdEvent::kAudioFinished) {
        // True just after videoAudioStarted stopped the music; otherwise there is nothing to bring
        // back.
        if (waitingForAudioEnd_) {
            restoreMusic();
        }
    } else if (event.type == fw::AdEvent::kRewardedVideoClosed) {
        // A rewarded video has removed the listener by now, so a close that arrives here comes
        // without a reward.
        videoLeft("closed without a reward");
        // The closed video is used up: the next press finds a fresh one.
        services_.ads.fetchRewardedVideo(VIDEO_PLACEMENT);
    } else if (event.type == fw::AdEvent::kRewardedVideoFailed) {
        videoLeft("failed");
        services_.ads.fetchRewardedVideo(VIDEO_PLACEMENT);
    }
}

// Since the later notices of this video go unheard, the next fetch and the return of the music are
// done here rather than at the close. The commit comes before the view's update so that the
// rebuilt list shows the new wait.
void ShopManager::videoCompleted() {
    // The video pays once: from here on the shop hears nothing more of it.
    endVideo();
    IShopHost& host = services_.host;
    host.showAlert(
        ALERT_VIDEO_REWARD, host.trans("SHOP_VIDEO_OFFER_WIN_TITLE"),
        replaceFirst(host.trans("SHOP_VIDEO_OFFER_WIN_MSG"), "{0}", std::to_string(VIDEO_COINS_VALUE)),
        host.trans("OK"));
    commit(VIDEO_COINS_OFFER, VIDEO_COINS_VALUE,
           {UpdateRequest(ZindoDataState::FREE_VIDEO_DATE, services_.data.now())});
    services_.ads.fetchRewardedVideo(VIDEO_PLACEMENT);
    restoreMusic();
    // The view is held weakly: the popup may be gone by the time the reward arrives, and the coins
    // are paid regardless.
    if (auto view = view_.lock()) {
        view->videoUpdateData();
    }
    host.delayNextInterstitial(INTERSTITIAL_DELAY_AFTER_VIDEO);
    scheduleReminder(VIDEO_REMINDER_DELAY, VIDEO_COINS_OFFER);
}

// Acts on the first start alone. A second one would read the tag after the music was stopped and
// lose the track to restore.
void ShopManager::videoAudioStarted() {
    if (!waitingForAudioStart_) {
        return;
    }
    waitingForAudioStart_ = false;
    musicTag_ = services_.host.getMusicTag();
    services_.host.stopMusic(0.3);
    waitingForAudioEnd_ = true;
}

void ShopManager::videoLeft(const char* why) {
    trace(std::string("shop video ") + why);
    endVideo();
    restoreMusic();
}

// Ends the shop's interest in the video, whatever the outcome. Music is left to restoreMusic,
// which the callers run when needed.
void ShopManager::endVideo() {
    videoShowing_ = false;
    waitingForAudioStart_ = false;
    if (adListener_) {
        services_.ads.events.remove(*adListener_);
        adListener_.reset();
    }
    if (timedEventRunning_) {
        // Cleared before the call, so an exception from the log does not leave the event marked as
        // running. The log is not null here, as the flag is set just after using it.
        timedEventRunning_ = false;
        try {
            services_.log->stopTimeBasedEvent(VIDEO_TIMED_EVENT);
        } catch (const std::exception& e) {
            trace(std::string("timed event not stopped: ") + e.what());
        }
    }
}

// An empty tag means that nothing was playing when the video's sound began, so silence is kept.
void ShopManager::restoreMusic() {
    waitingForAudioEnd_ = false;
    if (musicTag_ && !musicTag_->empty()) {
        services_.host.playMusic(*musicTag_);
    }
}

// Does nothing when notifications are absent or unsupported. The data field carries the product
// id, which tells the two reminders apart.
void ShopManager::scheduleReminder(int delaySeconds, const std::string& data) {
    if (!services_.notifications || !services_.notifications->isSupported()) {
        return;
    }
    const std::string text = services_.host.trans("NOTIF_GET_FREE_REWARD_TITLE");
    fw::LocalNotification reminder;
    reminder.tickerText = text;
    reminder.title = text;
    reminder.body = text;
    reminder.iconKind = "application";
    reminder.badgeCount = 1;
    reminder.vibrate = true;
    reminder.playSound = true;
    reminder.soundFile = "audio/coin3.mp3";
    reminder.delaySeconds = delaySeconds;
    reminder.data = data;
    services_.notifications->sendNotification(reminder);
}

// Adds the player's day, game count and selected checkpoint to the price; free coins are logged
// with a price of 0.
nlohmann::json ShopManager::purchaseData(std::int32_t price) const {
    return {{"price", price},
            {"day", services_.data.getDayNumber()},
            {"numGame", services_.data.getNumGame()},
            {"checkPoint", services_.data.getSelectedCheckPointNumber()}};
}

// The log is optional, and without one the event is dropped.
void ShopManager::logEvent(const std::string& name, const nlohmann::json& data) {
    if (services_.log) {
        services_.log->logEvent(name, data);
    }
}

void ShopManager::trace(const std::string& line) {
    static const fw::LogChannel channel("ShopManager");
    channel.info(line);
}

}  // namespace zindo::orvid
