/*
 * Times local notifications on the loop, keeps the waiting ones in storage and reports them as
 * displayed and then selected. A notification waits in pending_, is given a timer by arm, moves to
 * displayed_ in fire and leaves it in select. Timers exist only after start; before that, schedule
 * just records the due time. Changes are gathered by save into one deferred write, and the
 * destructor writes what is still outstanding.
 */
#include "platform/services/LocalNotificationService.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/core/Saturating.h"
#include "platform/log/LogChannel.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/StoredFields.h"
#include "platform/runtime/TimeSource.h"

namespace fw {

namespace {

// Bounds of what a stored or scheduled notification may say: ten years of delay, dates before 2^53 ms.
constexpr std::int64_t kMaxDelaySeconds = 10LL * 366 * 24 * 3600;
constexpr std::int64_t kMaxEpochMs = 1LL << 53;

// The member names must match those read by fromJson; a new field needs a line in both, or it is
// lost on the next start.
nlohmann::json toJson(const LocalNotification& n) {
    return {{"tickerText", n.tickerText},
            {"title", n.title},
            {"body", n.body},
            {"iconKind", n.iconKind},
            {"badgeCount", n.badgeCount},
            {"vibrate", n.vibrate},
            {"playSound", n.playSound},
            {"soundFile", n.soundFile},
            {"delaySeconds", n.delaySeconds},
            {"data", n.data}};
}

LocalNotification fromJson(StoredFields& f) {
    constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
    LocalNotification n;
    n.tickerText = f.text("tickerText", "");
    n.title = f.text("title", "");
    n.body = f.text("body", "");
    n.iconKind = f.text("iconKind", "");
    // The upper bound is the largest int, so the cast cannot change the number.
    n.badgeCount = static_cast<int>(f.integer("badgeCount", 0, 0, kIntMax));
    n.vibrate = f.boolean("vibrate", false);
    n.playSound = f.boolean("playSound", true);
    n.soundFile = f.text("soundFile", "");
    n.delaySeconds = f.integer("delaySeconds", 0, 0, kMaxDelaySeconds);
    n.data = f.text("data", "");
    return n;
}

const LogChannel& log() {
    static const LogChannel channel("LocalNotificationService");
    return channel;
}

}  // namespace

LocalNotificationService::LocalNotificationService(MainLoop& loop, std::shared_ptr<ServiceScript> script,
                                                   TimeSource& time, LocalStorage* storage)
    : StandInService("notifications", loop, std::move(script)), time_(time) {
    if (storage == nullptr) {
        return;
    }
    state_ = storage->getLocal("fwNotifications");
    // Read tolerantly: a member of the wrong type takes its default, a bad entry is left out, and what
    // was repaired is reported once.
    constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
    StoredFields fields(*state_);
    nextId_ = static_cast<int>(fields.integer("nextId", 1, 1, kIntMax));
    badge_ = static_cast<int>(fields.integer("badge", 0, 0, kIntMax));
    registered_ = fields.boolean("registered", false);
    const nlohmann::json kept = fields.array("pending");
    for (std::size_t i = 0; i < kept.size(); ++i) {
        StoredFields entry = fields.nested(kept[i], "pending[" + std::to_string(i) + "]");
        const int id = static_cast<int>(entry.integer("id", 0, 0, kIntMax));
        // Valid ids start at 1. An entry with a missing id reads as 0 and is left out.
        if (kept[i].is_object() && id > 0) {
            StoredFields inner = entry.nested(entry.object("notification"), "notification");
            Pending pending;
            pending.notification = fromJson(inner);
            pending.dueEpochMs = entry.integer("dueEpochMs", 0, 0, kMaxEpochMs);
            entry.merge(inner);
            pending_[id] = pending;
            // Moves nextId_ past every restored id: with a stored nextId of 3 and an entry 7, it
            // becomes 8.
            if (id >= nextId_) {
                nextId_ = Saturating::increment(id);
            }
        }
        fields.merge(entry);
    }
    // The map is ordered by id, so erasing from its beginning removes the lowest ids. Nothing is
    // written here; dirty_ makes the destructor store the shortened list if no other write comes
    // first.
    if (pending_.size() > kMaxPending) {
        const std::size_t over = pending_.size() - kMaxPending;
        fields.note(std::to_string(over) + " notifications over the limit of " + std::to_string(kMaxPending) +
                    " left out (the oldest)");
        pending_.erase(pending_.begin(), std::next(pending_.begin(), static_cast<std::ptrdiff_t>(over)));
        dirty_ = true;
    }
    fields.report(log());
}

LocalNotificationService::~LocalNotificationService() {
    if (dirty_) {
        writeNow();
    }
}

bool LocalNotificationService::isSupported() const {
    return config().value("supported", true);
}

void LocalNotificationService::save() {
    if (!state_) {
        return;
    }
    // While a write is queued, later changes only set the flag. The task reads the state when it
    // runs, so ten schedules in a row cost one write and all ten are in it.
    dirty_ = true;
    if (saveTask_ != 0) {
        return;
    }
    saveTask_ = later(0, [this] {
        // Cleared before writing, so that the next change can queue a task again.
        saveTask_ = 0;
        writeNow();
    });
}

void LocalNotificationService::writeNow() {
    if (!state_) {
        return;
    }
    dirty_ = false;
    nlohmann::json list = nlohmann::json::array();
    // The timer of an entry is not stored, as it belongs to the loop of this run; start arms the
    // restored entries anew from their due times.
    for (const auto& [id, p] : pending_) {
        list.push_back({{"id", id}, {"dueEpochMs", p.dueEpochMs}, {"notification", toJson(p.notification)}});
    }
    auto& d = state_->data();
    d["nextId"] = nextId_;
    d["badge"] = badge_;
    d["registered"] = registered_;
    d["pending"] = list;
    try {
        state_->flush();
    } catch (const StorageError&) {
        // Kept in memory; the next change writes again.
    }
}

int LocalNotificationService::takeId() {
    // Ids count up; past the largest int they start again from 1, skipping those still in use (there are
    // at most kMaxPending of them).
    for (;;) {
        // With nextId_ at 7, 7 still pending and 8 displayed, this returns 9 and leaves nextId_ at
        // 10. Displayed ids count as in use because select still looks them up.
        const int id = nextId_;
        nextId_ = nextId_ == std::numeric_limits<int>::max() ? 1 : nextId_ + 1;
        if (pending_.count(id) == 0 && displayed_.count(id) == 0) {
            return id;
        }
    }
}

void LocalNotificationService::start() {
    record("start");
    // A second start would give each waiting notification another timer and lose track of the
    // first.
    if (started_) {
        return;
    }
    started_ = true;
    for (auto& [id, p] : pending_) {
        arm(id);
    }
}

void LocalNotificationService::registerApp() {
    record("register");
    // The flag is only kept and stored; scheduling and firing do not depend on it.
    registered_ = true;
    save();
}

void LocalNotificationService::unregisterApp() {
    record("unregister");
    registered_ = false;
    save();
}

void LocalNotificationService::arm(int id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) {
        return;
    }
    // A notification that came due while the program was not running has a negative wait: due at
    // 5000 with the clock at 8000 gives -3000, which becomes 0, so it fires at the next chance.
    const std::int64_t wait = Saturating::sub(it->second.dueEpochMs, time_.epochMs());
    it->second.task = later(wait > 0 ? wait : 0, [this, id] { fire(id); });
}

int LocalNotificationService::schedule(const LocalNotification& notification) {
    record("schedule");
    if (pending_.size() >= kMaxPending) {
        // Full: the notification due first gives way.
        auto first = std::min_element(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) {
            return a.second.dueEpochMs < b.second.dueEpochMs;
        });
        // A task of 0 means no timer was set. A timer left running would later call fire for this
        // id, which takeId may by then have given to another notification after counting round.
        if (first->second.task != 0) {
            loop().cancel(first->second.task);
        }
        log().warning("more than " + std::to_string(kMaxPending) + " notifications waiting; notification " +
                      std::to_string(first->first) + " dropped");
        pending_.erase(first);
    }
    const int id = takeId();
    Pending p;
    p.notification = notification;
    // The limit is applied before the multiplication: at most 316224000 seconds become
    // 316224000000 ms, well within 64 bits. A negative delay becomes 0, so the notification is due
    // at once.
    const std::int64_t delaySeconds =
        std::clamp<std::int64_t>(notification.delaySeconds, 0, kMaxDelaySeconds);
    p.dueEpochMs = Saturating::add(time_.epochMs(), delaySeconds * 1000);
    pending_[id] = p;
    save();
    if (started_) {
        arm(id);
    }
    return id;
}

void LocalNotificationService::cancel(int id) {
    record("cancel");
    auto it = pending_.find(id);
    if (it == pending_.end()) {
        return;
    }
    if (it->second.task != 0) {
        loop().cancel(it->second.task);
    }
    pending_.erase(it);
    save();
}

// Only waiting notifications are dropped. Those already displayed stay in displayed_ and can still
// be selected.
void LocalNotificationService::cancelAll() {
    record("cancelAll");
    for (auto& [id, p] : pending_) {
        if (p.task != 0) {
            loop().cancel(p.task);
        }
    }
    pending_.clear();
    save();
}

void LocalNotificationService::setBadge(int count) {
    badge_ = count < 0 ? 0 : count;
    save();
}

void LocalNotificationService::fire(int id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) {
        return;
    }
    // Copied because the erase destroys the entry. It is removed before the event goes out, so a
    // listener no longer finds this id among the pending ones.
    LocalNotification n = it->second.notification;
    pending_.erase(it);
    // A count of 0 leaves the badge as it is; only setBadge can bring it back to 0.
    if (n.badgeCount > 0) {
        badge_ = n.badgeCount;
    }
    save();
    // Entered before the announcement, so a listener can call select in response to the displayed
    // event. This map is not stored, so a displayed notification cannot be selected after a
    // restart.
    displayed_[id] = n.data;
    NotificationEvent e;
    e.type = NotificationEvent::kDisplayed;
    e.id = id;
    e.data = n.data;
    announce(events, e);
    // Stands in for the player's tap when the script asks for it; otherwise the notification waits
    // for a call to select.
    if (config().value("autoSelect", false) || script().isScripted("notifications.select")) {
        respond("select", [this, id](const ScriptedAnswer& a) {
            if (a.outcome == ServiceOutcome::Success) {
                select(id);
            }
        });
    }
}

void LocalNotificationService::select(int id) {
    auto it = displayed_.find(id);
    if (it == displayed_.end()) {
        return;
    }
    std::string data = it->second;
    // Removed at once rather than in the task, so a second select of the same id sends no second
    // event. The task carries its own copy of the data for that reason.
    displayed_.erase(it);
    later(0, [this, id, data] {
        NotificationEvent e;
        e.type = NotificationEvent::kSelected;
        e.id = id;
        e.data = data;
        announce(events, e);
    });
}

// The ids come in ascending order, which need not be the order in which they fall due.
std::vector<int> LocalNotificationService::pendingIds() const {
    std::vector<int> ids;
    for (const auto& [id, p] : pending_) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace fw
