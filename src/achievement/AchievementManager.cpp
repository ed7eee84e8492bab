/*
 * Keeps achievement progress per tag and passes it on to one back end. Back ends wait in pending_
 * until the first of them dispatches HANDLER_READY; handlerReady then moves that one to handler_,
 * merges its loaded state and drops the others. Progress is either sent at once or parked as a
 * sleeping increment, which forceAchievementIncrement later adds to the current value and sends.
 * Unlocking and sending need handler_, and a tag in unlockedAchievementList_ takes no more
 * progress.
 */
#include "achievement/AchievementManager.h"
#include "platform/log/LogChannel.h"

#include <algorithm>
#include <limits>

namespace zindo {

// A back end is shared and may outlive the manager, so its listener, which captures this, and its
// manager pointer must go first. handlerReady empties pending_ when it sets handler_, so the
// active back end is not released twice.
AchievementManager::~AchievementManager() {
    for (auto& handler : pending_) {
        release(*handler);
    }
    if (handler_) {
        release(*handler_);
    }
}

void AchievementManager::release(IAchievementHandler& handler) {
    fw::unlisten(handler, HANDLER_READY, fw::ListenerKey(this, HANDLER_READY.name()));
    handler.setManager(nullptr);
}

void AchievementManager::addAchievementHandler(std::shared_ptr<IAchievementHandler> handler) {
    if (!handler) {
        return;
    }
    if (handler_) {
        trace("a back end is already active: the new one is ignored");
        return;
    }
    // A second listener and a second init() for a back end that is still loading are avoided here.
    if (std::find(pending_.begin(), pending_.end(), handler) != pending_.end()) {
        return;
    }
    // The back end is queued, listened to and given its manager before init(), because
    // handlerReady finds it through pending_ and a back end may report ready from inside init().
    // The by-value pointer keeps it alive through that call even though handlerReady clears
    // pending_.
    pending_.push_back(handler);
    fw::listen(*handler, HANDLER_READY, fw::ListenerKey(this, HANDLER_READY.name()),
               [this](fw::Event& event) { handlerReady(event); });
    handler->setManager(this);
    handler->init();
}

void AchievementManager::handlerReady(fw::Event& event) {
    if (handler_) {
        return;  // the first back end to report ready stays the active one
    }
    // The event carries only its dispatcher, so the match compares each waiting back end, seen as
    // its EventDispatcher base, with the target.
    const auto it =
        std::find_if(pending_.begin(), pending_.end(), [&](const std::shared_ptr<IAchievementHandler>& h) {
            return static_cast<fw::EventDispatcher*>(h.get()) == event.target();
        });
    if (it == pending_.end()) {
        return;
    }
    handler_ = *it;
    setCurrentAchievementState(handler_->getAchievementState());
    fw::unlisten(*handler_, HANDLER_READY, fw::ListenerKey(this, HANDLER_READY.name()));
    // Handlers still loading may answer later: they are no longer needed.
    for (auto& other : pending_) {
        if (other != handler_) {
            release(*other);
        }
    }
    pending_.clear();
}

// Merges rather than replaces: tags absent from the loaded state keep what they had. With {"a":
// -1, "b": 12}, "a" joins the unlocked list once and the current value of "b" becomes 12.
void AchievementManager::setCurrentAchievementState(const std::map<std::string, double>& state) {
    for (const auto& [key, value] : state) {
        if (value == -1) {
            if (!isUnlocked(key)) {
                unlockedAchievementList_.push_back(key);
            }
        } else {
            achievementValueByTag_[key] = value;
        }
    }
}

void AchievementManager::displayAchievementList() {
    if (handler_) {
        handler_->displayAchievementList();
    }
}

void AchievementManager::unlockAchievement(const std::string& tag) {
    if (isUnlocked(tag) || !handler_) {
        return;
    }
    if (auto id = getTag(tag)) {
        handler_->unlockAchievement(*id);
    } else {
        trace("no service id for \"" + tag + "\"");
    }
    // The tag is recorded even when it has no service id, so later calls for it return at the
    // first check.
    unlockedAchievementList_.push_back(tag);
}

void AchievementManager::incrementAchievementValue(const std::string& tag, double increment, bool forced) {
    if (isUnlocked(tag)) {
        return;
    }
    if (getCurrentValue(tag) + getSleepingIncrement(tag) >= threshold(tag)) {
        unlockAchievement(tag);
        return;
    }
    if (!handler_) {
        return;  // progress counted while no back end is active is lost
    }
    if (forced) {
        const double value = getCurrentValue(tag) + increment;
        if (auto id = getTag(tag)) {
            handler_->incrementAchievement(*id, increment, value, threshold(tag));
        }
        achievementValueByTag_[tag] = value;
        return;
    }
    sleepingIncrementValueByTag_[tag] = getSleepingIncrement(tag) + increment;
}

// Takes a total, not a step, and ignores a value that does not exceed the current one. With a
// current value of 10 and a threshold of 20, an unsent 14 holds back 4 and a following 17 holds
// back 7, since the held part is replaced, not added to. A value of 20 or more unlocks the tag
// whatever send says, provided a back end is active.
void AchievementManager::updateAchievementValue(const std::string& tag, double value, bool send) {
    const double current = getCurrentValue(tag);
    if (isUnlocked(tag) || value <= current) {
        return;
    }
    if (value >= threshold(tag)) {
        if (handler_) {
            unlockAchievement(tag);
            achievementValueByTag_[tag] = value;
        }
    } else if (send) {
        if (handler_) {
            if (auto id = getTag(tag)) {
                handler_->incrementAchievement(*id, value - current, value, threshold(tag));
            }
            achievementValueByTag_[tag] = value;
            // The sent difference was counted from the current value, so it already covers what
            // was held back; leaving that in place would count it twice.
            sleepingIncrementValueByTag_[tag] = 0;
        }
    } else {
        sleepingIncrementValueByTag_[tag] = value - current;
    }
}

// With a current value of 10 and 4 held back, the back end gets an increment of 4 and a total of
// 14, and the held part returns to 0. Without an active back end the held part stays for a later
// call.
void AchievementManager::forceAchievementIncrement(const std::string& tag) {
    const double held = getSleepingIncrement(tag);
    if (!handler_ || isUnlocked(tag) || held <= 0) {
        return;
    }
    const double value = getCurrentValue(tag) + held;
    if (auto id = getTag(tag)) {
        handler_->incrementAchievement(*id, held, value, threshold(tag));
    }
    achievementValueByTag_[tag] = value;
    sleepingIncrementValueByTag_[tag] = 0;
}

std::optional<std::string> AchievementManager::getTag(const std::string& tag) const {
    return tag;
}

double AchievementManager::getCurrentValue(const std::string& tag) const {
    const auto it = achievementValueByTag_.find(tag);
    return it == achievementValueByTag_.end() ? 0 : it->second;
}

double AchievementManager::getSleepingIncrement(const std::string& tag) const {
    const auto it = sleepingIncrementValueByTag_.find(tag);
    return it == sleepingIncrementValueByTag_.end() ? 0 : it->second;
}

bool AchievementManager::isUnlocked(const std::string& tag) const {
    return std::find(unlockedAchievementList_.begin(), unlockedAchievementList_.end(), tag) !=
           unlockedAchievementList_.end();
}

double AchievementManager::threshold(const std::string& tag) const {
    const auto it = achievementUnlockValueBytag_.find(tag);
    // A tag without a threshold can never be reached.
    return it == achievementUnlockValueBytag_.end() ? std::numeric_limits<double>::infinity() : it->second;
}

void AchievementManager::trace(const std::string& line) {
    static const fw::LogChannel channel("AchievementManager");
    channel.info(line);
}

}  // namespace zindo
