/*
 * Reads and changes the saved player record: coins, checkpoint times, upgrade levels, reward
 * times, counters and the best distance. Getters read the current state's properties, and setters
 * hand UpdateRequests to the base class, some with the flag that asks for a save. The coin methods
 * dispatch GOLD_UPDATED after the update, so listeners can read the new amount. Account copies sit
 * beside this record: saveLoggedState writes the whole serialized state under a name made from the
 * account id, and tryToRetrieveSavedState makes such a copy the current state.
 */
#include "orvid/data/ZindoDataManager.h"

#include <algorithm>
#include <limits>

#include "orvid/achievement/ZindoOrvidAchievement.h"

namespace zindo::orvid {

namespace {

// The sum is made in 64 bits and then clamped, so coins and counters stop at the limit instead of
// wrapping: 2147483600 + 100 gives 2147483647.
std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// A null log is allowed; logEvent then does nothing.
ZindoDataManager::ZindoDataManager(std::shared_ptr<fw::LocalStorage> storage, fw::TimeSource& time,
                                   IEventLog* log)
    : DataManager(ZindoDataState::recordClass(), std::move(storage), time), log_(log) {}

// The unchecked cast relies on the constructor having given the base class ZindoDataState's record
// class.
ZindoDataState& ZindoDataManager::getZindoDataState() {
    return static_cast<ZindoDataState&>(getDataState());
}

// A value that is not a number reads as 0 instead of throwing.
std::int32_t ZindoDataManager::readInt(const char* key) const {
    const auto& value = getDataState().getProperty(key);
    return value.is_number() ? value.get<std::int32_t>() : 0;
}

std::int64_t ZindoDataManager::readTime(const char* key) const {
    // A stored time is read as a time from 0 to now. One later than now (the clock was moved back while
    // the game ran) is rewritten as now in memory, so that a wait runs from there instead of standing
    // still; it reaches storage with the next save.
    auto& value = const_cast<ZindoDataManager*>(this)->getDataState().getProperty(key);
    if (!value.is_number()) {
        return 0;
    }
    const double stored = value.get<double>();
    // With a clock before 1970 this is 0, and a positive stored time then reads as 0 too.
    const std::int64_t current = std::max<std::int64_t>(now(), 0);
    // Written as a negation so that NaN, which fails every ordered comparison, also reads as 0.
    if (!(stored > 0)) {
        return 0;
    }
    // Compared as doubles before any conversion, since a huge stored value such as 1e300 does not
    // fit 64 bits. With now at 5000, 1e300 becomes 5000, while 4000 passes on to the plain
    // conversion below.
    if (stored >= static_cast<double>(current)) {
        if (stored > static_cast<double>(current)) {
            value = current;
        }
        return current;
    }
    return value.get<std::int64_t>();
}

std::int64_t ZindoDataManager::now() const {
    return const_cast<ZindoDataManager*>(this)->time().epochMs();
}

// Coins --------------------------------------------------------------------------------------------------

std::int32_t ZindoDataManager::getGoldAmount() const {
    return readInt(ZindoDataState::GOLD);
}

void ZindoDataManager::increaseGold(std::int32_t amount, bool save) {
    updateState(UpdateRequest(ZindoDataState::GOLD, saturatingAdd(getGoldAmount(), amount), save));
    dispatchGoldUpdated();
}

// The balance is not checked here: spending 150 out of 100 leaves -50, so the caller has to
// compare first. The amount is widened before the minus sign because the lowest 32-bit value has
// no 32-bit opposite.
void ZindoDataManager::spendGold(std::int32_t amount) {
    updateState(
        UpdateRequest(ZindoDataState::GOLD, saturatingAdd(getGoldAmount(), -std::int64_t{amount}), true));
    dispatchGoldUpdated();
}

// Puts the coin change and its companions into one updateStates call with a single save, for
// example -500 coins together with the new magnet level. GOLD_UPDATED goes out even when the save
// fails; only the return value tells the caller.
bool ZindoDataManager::commitGoldChange(std::int32_t goldChange, const std::vector<UpdateRequest>& changes) {
    std::vector<UpdateRequest> all;
    all.reserve(changes.size() + 1);
    all.emplace_back(ZindoDataState::GOLD, saturatingAdd(getGoldAmount(), goldChange));
    all.insert(all.end(), changes.begin(), changes.end());
    const bool saved = updateStates(all, true);
    dispatchGoldUpdated();
    return saved;
}

// Checkpoints ---------------------------------------------------------------------------------------------

void ZindoDataManager::saveCheckPointTime(std::int32_t time, std::int32_t checkPoint) {
    nlohmann::json& list = getDataState().getProperty(ZindoDataState::CHECK_POINT);
    // Checkpoints are numbered from 1 and stored from slot 0; a number outside the list is
    // ignored.
    if (checkPoint < 1 || static_cast<std::size_t>(checkPoint) > list.size()) {
        return;
    }
    const std::int32_t stored = list[checkPoint - 1].get<std::int32_t>();
    // Writes a better time or a first one. Stored 50 and time 42 is written, stored 42 and time 50
    // is not; stored 0 takes 42 through the second test, since 42 is not below 0.
    if (time < stored || (stored < 1 && stored != time)) {
        const bool first = stored < 1 && time != 0;
        logEvent((first ? "activateCheckPoint_" : "updateCheckPoint_") + std::to_string(checkPoint),
                 analyticsData());
        // `list` is the state's own array, so this already changes the record in memory; the
        // request after it carries the save flag.
        list[checkPoint - 1] = time;
        updateState(UpdateRequest(ZindoDataState::CHECK_POINT, list, true));
    }
}

// A number outside the list answers 0, the same as a checkpoint not yet reached.
std::int32_t ZindoDataManager::getCheckPointTime(std::int32_t checkPoint) const {
    const nlohmann::json& list = getDataState().getProperty(ZindoDataState::CHECK_POINT);
    if (checkPoint < 1 || static_cast<std::size_t>(checkPoint) > list.size()) {
        return 0;
    }
    return list[checkPoint - 1].get<std::int32_t>();
}

// Counts the reached checkpoints from the start and stops at the first gap: times 30, 55, 0, 80
// give 2.
std::int32_t ZindoDataManager::getLastActivatedCheckPointNumber() const {
    const nlohmann::json& list = getDataState().getProperty(ZindoDataState::CHECK_POINT);
    std::int32_t count = 0;
    for (const auto& value : list) {
        if (value.get<std::int32_t>() <= 0) {
            break;
        }
        ++count;
    }
    return count;
}

// The length of the list, whether the checkpoints were reached or not.
std::int32_t ZindoDataManager::getLastCheckPointNumber() const {
    return static_cast<std::int32_t>(getDataState().getProperty(ZindoDataState::CHECK_POINT).size());
}

// Payable checkpoints -------------------------------------------------------------------------------------

void ZindoDataManager::savePCP(const std::string& name) {
    // A repeated activation ends here, so the name is stored once and neither the event nor the
    // achievement check runs again.
    if (isPCPActivated(name)) {
        return;
    }
    logEvent("activatePCP_" + name, analyticsData());
    nlohmann::json& list = getDataState().getProperty(ZindoDataState::PAYABLE_CHECK_POINT);
    list.push_back(name);
    updateState(UpdateRequest(ZindoDataState::PAYABLE_CHECK_POINT, list, true));
    // Runs after the update, so the check can already find the new name in the store.
    if (achievements_) {
        achievements_->checkCheckPointAchievement(true);
    }
}

bool ZindoDataManager::isPCPActivated(const std::string& name) const {
    const nlohmann::json& list = getDataState().getProperty(ZindoDataState::PAYABLE_CHECK_POINT);
    return std::find(list.begin(), list.end(), nlohmann::json(name)) != list.end();
}

// Upgrades ------------------------------------------------------------------------------------------------

std::int32_t ZindoDataManager::getMagnetLevel() const {
    return readInt(ZindoDataState::MAGNET_LEVEL);
}

std::int32_t ZindoDataManager::getDiamondLevel() const {
    return readInt(ZindoDataState::DIAMOND_LEVEL);
}

// Both ends are valid. The level setters ignore a value outside the range with a trace; they do
// not clamp it.
bool ZindoDataManager::isValidLevel(std::int32_t level) {
    return level >= 0 && level <= ZindoDataState::MAX_UPGRADE_LEVEL;
}

void ZindoDataManager::setMagnetLevel(std::int32_t level) {
    if (!isValidLevel(level)) {
        trace("setMagnetLevel: level " + std::to_string(level) + " ignored");
        return;
    }
    updateState(UpdateRequest(ZindoDataState::MAGNET_LEVEL, level, true));
}

void ZindoDataManager::setDiamondLevel(std::int32_t level) {
    if (!isValidLevel(level)) {
        trace("setDiamondLevel: level " + std::to_string(level) + " ignored");
        return;
    }
    updateState(UpdateRequest(ZindoDataState::DIAMOND_LEVEL, level, true));
}

// Reward times and gift -----------------------------------------------------------------------------------

std::int64_t ZindoDataManager::getFreeCoinTime() const {
    return readTime(ZindoDataState::FREE_BONUS_DATE);
}

std::int64_t ZindoDataManager::getFreeVideoTime() const {
    return readTime(ZindoDataState::FREE_VIDEO_DATE);
}

// Stamps the claim only. A caller that also pays coins can pass the time to commitGoldChange
// instead, so that both share one save.
void ZindoDataManager::setFreeCoinTime() {
    updateState(UpdateRequest(ZindoDataState::FREE_BONUS_DATE, now(), true));
}

void ZindoDataManager::setFreeVideoTime() {
    updateState(UpdateRequest(ZindoDataState::FREE_VIDEO_DATE, now(), true));
}

// Anything but a stored true reads as not claimed.
bool ZindoDataManager::getNuboClaimed() const {
    const auto& value = getDataState().getProperty(ZindoDataState::NUBO_OFFER_CLAIMED);
    return value.is_boolean() && value.get<bool>();
}

void ZindoDataManager::setNuboClaimed() {
    updateState(UpdateRequest(ZindoDataState::NUBO_OFFER_CLAIMED, true, true));
}

// Counters and record -------------------------------------------------------------------------------------

void ZindoDataManager::incrementGameCounter() {
    updateState(UpdateRequest(ZindoDataState::GAME_PLAYED, saturatingAdd(getNumGame(), 1)));
}

std::int32_t ZindoDataManager::getNumGame() const {
    return readInt(ZindoDataState::GAME_PLAYED);
}

// Counts whole days since creation, so the first day is 0 and a day and a half gives 1. A creation
// time that is not a number reads as 0, which counts the days from 1970.
std::int32_t ZindoDataManager::getDayNumber() const {
    // The creation time lies between 0 and now (readTime), so the difference cannot overflow.
    const std::int64_t elapsed = std::max<std::int64_t>(now(), 0) - readTime(ZindoDataState::CREATION_DAY);
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(elapsed / DAY_MS, std::numeric_limits<std::int32_t>::max()));
}

// Only a longer distance is written; an equal one changes nothing. Unlike the level setters, this
// request does not ask for a save itself.
void ZindoDataManager::setHighScore(std::int32_t distance) {
    if (distance > getPlayerHighScore()) {
        updateState(UpdateRequest(ZindoDataState::HIGH_SCORE, distance));
    }
}

std::int32_t ZindoDataManager::getPlayerHighScore() const {
    return readInt(ZindoDataState::HIGH_SCORE);
}

void ZindoDataManager::resetData() {
    DataManager::resetData();
    // The chosen checkpoints are members outside the saved state, so the base reset does not reach
    // them; left alone, they would still name a choice made with the old record.
    selectedCheckPoint_ = 0;
    selectedPCPName_.reset();
}

// Account copies ------------------------------------------------------------------------------------------

bool ZindoDataManager::isSafeAccountId(const std::string& accountId) {
    // The check covers the full storage name, prefix included, as that is what getLocal receives.
    // The empty id is tested apart because the prefix alone could pass as a name.
    return !accountId.empty() && fw::LocalStorage::isSafeName(SHARED_OBJECT_LOGGED + accountId);
}

// Does nothing while the state has no username. Standard exceptions from storage are traced and go
// no further, so the caller does not learn of a failed copy.
void ZindoDataManager::saveLoggedState() {
    const std::string& username = getDataState().getUsername();
    if (username.empty()) {
        return;
    }
    if (!isSafeAccountId(username)) {
        trace("saveLoggedState: account id refused as a storage name");
        return;
    }
    try {
        auto object = storage().getLocal(SHARED_OBJECT_LOGGED + username);
        object->data()[PROPERTY_NAME] = DataState::serialize(getDataState());
        flushObject(*object);
    } catch (const std::exception& e) {
        trace(std::string("saveLoggedState failed: ") + e.what());
    }
}

// False means the current state was kept: the id was refused, no copy exists, or the copy could
// not be read.
bool ZindoDataManager::tryToRetrieveSavedState(const std::string& accountId) {
    if (!isSafeAccountId(accountId)) {
        trace("tryToRetrieveSavedState: account id refused as a storage name");
        return false;
    }
    try {
        auto object = storage().getLocal(SHARED_OBJECT_LOGGED + accountId);
        const auto it = object->data().find(PROPERTY_NAME);
        // is_string has to come before get_ref, which throws on a value of another type.
        if (it == object->data().end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
            return false;
        }
        std::vector<std::string> problems;
        // The copy is loaded into a separate object first, and the current state is replaced only
        // once that has succeeded.
        auto loaded = tryLoad(it->get<std::string>(), problems);
        if (!loaded) {
            for (const auto& problem : problems) {
                addRecoveryNote("account copy unreadable (" + problem + "): current state kept");
            }
            return false;
        }
        setDataState(std::move(loaded));
        return true;
    } catch (const std::exception& e) {
        trace(std::string("tryToRetrieveSavedState failed: ") + e.what());
    }
    return false;
}

// Helpers -------------------------------------------------------------------------------------------------

nlohmann::json ZindoDataManager::analyticsData() const {
    // The values are read at the moment of the call, so an event logged before a coin change
    // carries the old balance.
    return {{"day", getDayNumber()}, {"numGame", getNumGame()}, {"gold", getGoldAmount()}};
}

void ZindoDataManager::logEvent(const std::string& name, const nlohmann::json& data) {
    if (log_) {
        log_->logEvent(name, data);
    }
}

// The event carries no amount, so it has to follow the update: a listener that reads the coins
// earlier would get the old value.
void ZindoDataManager::dispatchGoldUpdated() {
    fw::dispatch(*this, GOLD_UPDATED);
}

}  // namespace zindo::orvid
