#include "platform/services/LocalNotificationService.h"

#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/TimeSource.h"

namespace fw {

namespace {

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

LocalNotification fromJson(const nlohmann::json& j) {
    LocalNotification n;
    n.tickerText = j.value("tickerText", "");
    n.title = j.value("title", "");
    n.body = j.value("body", "");
    n.iconKind = j.value("iconKind", "");
    n.badgeCount = j.value("badgeCount", 0);
    n.vibrate = j.value("vibrate", false);
    n.playSound = j.value("playSound", true);
    n.soundFile = j.value("soundFile", "");
    n.delaySeconds = j.value("delaySeconds", static_cast<std::int64_t>(0));
    n.data = j.value("data", "");
    return n;
}

}  // namespace

LocalNotificationService::LocalNotificationService(MainLoop& loop, std::shared_ptr<ServiceScript> script,
                                                   TimeSource& time, LocalStorage* storage)
    : StandInService("notifications", loop, std::move(script)), time_(time) {
    if (storage == nullptr) {
        return;
    }
    state_ = storage->getLocal("fwNotifications");
    try {
        const auto& d = state_->data();
        nextId_ = d.value("nextId", 1);
        badge_ = d.value("badge", 0);
        registered_ = d.value("registered", false);
        const nlohmann::json kept = d.value("pending", nlohmann::json::array());
        for (const auto& p : kept) {
            int id = p.value("id", 0);
            if (id <= 0) {
                continue;
            }
            Pending pending;
            pending.notification = fromJson(p.value("notification", nlohmann::json::object()));
            pending.dueEpochMs = p.value("dueEpochMs", static_cast<std::int64_t>(0));
            pending_[id] = pending;
            if (id >= nextId_) {
                nextId_ = id + 1;
            }
        }
    } catch (const nlohmann::json::exception&) {
        // A kept state of the wrong shape: start without it rather than fail.
        pending_.clear();
        nextId_ = 1;
    }
}

bool LocalNotificationService::isSupported() const {
    return config().value("supported", true);
}

void LocalNotificationService::save() {
    if (!state_) {
        return;
    }
    nlohmann::json list = nlohmann::json::array();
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

void LocalNotificationService::start() {
    record("start");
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
    std::int64_t wait = it->second.dueEpochMs - time_.epochMs();
    it->second.task = later(wait > 0 ? wait : 0, [this, id] { fire(id); });
}

int LocalNotificationService::schedule(const LocalNotification& notification) {
    record("schedule");
    int id = nextId_++;
    Pending p;
    p.notification = notification;
    std::int64_t delayMs = notification.delaySeconds > 0 ? notification.delaySeconds * 1000 : 0;
    p.dueEpochMs = time_.epochMs() + delayMs;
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
    LocalNotification n = it->second.notification;
    pending_.erase(it);
    if (n.badgeCount > 0) {
        badge_ = n.badgeCount;
    }
    save();
    displayed_[id] = n.data;
    NotificationEvent e;
    e.type = NotificationEvent::kDisplayed;
    e.id = id;
    e.data = n.data;
    announce(events, e);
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
    displayed_.erase(it);
    later(0, [this, id, data] {
        NotificationEvent e;
        e.type = NotificationEvent::kSelected;
        e.id = id;
        e.data = data;
        announce(events, e);
    });
}

std::vector<int> LocalNotificationService::pendingIds() const {
    std::vector<int> ids;
    for (const auto& [id, p] : pending_) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace fw
