/*
 * Keeps one scheduled reminder per kind with the notification service and stores the player's
 * on/off choice beside the service ids needed to replace reminders later. init() starts the
 * service, listens to it and re-applies a stored choice; without one, the first sendNotification()
 * switches reminders on. register_() and unregister() both end in storeChoice(), and the inited_
 * and registered_ flags they leave behind decide whether sendNotification() schedules. Storage
 * errors are logged and not passed on, so the choice still holds in memory.
 */
#include "orvid/services/NotificationManager.h"

#include <exception>
#include <stdexcept>

#include "orvid/data/ShopManager.h"
#include "platform/log/LogChannel.h"

namespace zindo::orvid {

namespace {

// A function-local static is built on first use, so the holder does not depend on the
// initialization order of other source files.
std::unique_ptr<NotificationManager>& slot() {
    static std::unique_ptr<NotificationManager> instance;
    return instance;
}

}  // namespace

NotificationManager::NotificationManager(fw::NotificationService& service,
                                         std::shared_ptr<fw::LocalStorage> storage)
    : service_(service), storage_(std::move(storage)) {}

NotificationManager::~NotificationManager() {
    // The listener captures this, so it has to leave the service before the manager's memory goes.
    if (listening_) {
        service_.events.remove(*listening_);
    }
}

NotificationManager& NotificationManager::instance() {
    if (!slot()) {
        throw std::logic_error("NotificationManager has not been created");
    }
    return *slot();
}

NotificationManager& NotificationManager::createInstance(fw::NotificationService& service,
                                                         std::shared_ptr<fw::LocalStorage> storage) {
    // A second creation throws instead of replacing the first, which would leave references from
    // instance() dangling.
    if (slot()) {
        throw std::logic_error("An instance of this Singleton already exist");
    }
    slot() = std::make_unique<NotificationManager>(service, std::move(storage));
    return *slot();
}

bool NotificationManager::hasInstance() {
    return slot() != nullptr;
}

void NotificationManager::destroyInstance() {
    slot().reset();
}

void NotificationManager::init() {
    service_.start();
    // A repeated init() must not add a second listener, or one selected reminder would call the
    // shop opener twice.
    if (!listening_) {
        listening_ =
            service_.events.add([this](const fw::NotificationEvent& event) { onServiceEvent(event); });
    }
    try {
        auto object = storage_->getLocal(STORAGE_NAME);
        const auto it = object->data().find(REGISTERED_KEY);
        if (it == object->data().end()) {
            return;  // no choice made yet: reminders stay off until the first request
        }
        // The choice is stored as text: only the string "true" switches reminders on. Any other
        // value, even a JSON boolean true, goes to unregister(), which also cancels what is
        // scheduled.
        if (it->is_string() && it->get<std::string>() == "true") {
            register_();
        } else {
            unregister();
        }
    } catch (const std::exception& e) {
        trace(std::string("reading the reminders choice failed: ") + e.what());
    }
}

bool NotificationManager::isSupported() const {
    return service_.isSupported();
}

void NotificationManager::register_() {
    if (service_.isSupported()) {
        service_.registerApp();
    }
    // Set even where the service is unsupported, and before storeChoice(), which writes this flag.
    registered_ = true;
    storeChoice();
}

void NotificationManager::unregister() {
    if (service_.isSupported()) {
        service_.unregisterApp();
        service_.cancelAll();
    }
    registered_ = false;
    storeChoice();
}

void NotificationManager::storeChoice() {
    // Set before the storage is touched, so a failed write does not make the next
    // sendNotification() treat the choice as still open.
    inited_ = true;
    try {
        auto object = storage_->getLocal(STORAGE_NAME);
        object->data()[REGISTERED_KEY] = registered_ ? "true" : "false";
        if (!registered_) {
            object->data().erase(SCHEDULED_KEY);  // everything scheduled was cancelled
        }
    } catch (const std::exception& e) {
        trace(std::string("storing the reminders choice failed: ") + e.what());
    }
    flushStorage();
}

void NotificationManager::flushStorage() {
    try {
        if (storage_->getLocal(STORAGE_NAME)->flush(SHARED_OBJECT_SIZE) == fw::FlushStatus::Pending) {
            trace("writing the reminders' storage is pending");
        }
    } catch (const std::exception& e) {
        trace(std::string("writing the reminders' storage failed: ") + e.what());
    }
}

// Data matching neither offer shares id 0, so two such reminders replace each other even when
// their data differ.
int NotificationManager::reminderIdFor(const std::string& data) {
    if (data == ShopManager::FREE_COINS_OFFER) {
        return FREE_COINS_REMINDER_ID;
    }
    if (data == ShopManager::VIDEO_COINS_OFFER) {
        return VIDEO_COINS_REMINDER_ID;
    }
    return OTHER_REMINDER_ID;
}

int NotificationManager::sendNotification(const fw::LocalNotification& notification) {
    // Both flags are needed: registered_ is also false before any choice, and that case must go on
    // to register_() below.
    if (inited_ && !registered_) {
        return -1;
    }
    if (!inited_) {
        register_();
    }
    const int kind = reminderIdFor(notification.data);
    const std::string key = std::to_string(kind);
    // Stays null when the storage cannot be read; the reminder is then scheduled without its
    // service id being kept.
    nlohmann::json* scheduled = nullptr;
    try {
        auto object = storage_->getLocal(STORAGE_NAME);
        nlohmann::json& data = object->data();
        // A missing or wrongly typed entry becomes an empty object, because looking up a string
        // key in another JSON type would throw.
        if (!data.contains(SCHEDULED_KEY) || !data[SCHEDULED_KEY].is_object()) {
            data[SCHEDULED_KEY] = nlohmann::json::object();
        }
        scheduled = &data[SCHEDULED_KEY];
    } catch (const std::exception& e) {
        trace(std::string("reading the scheduled reminders failed: ") + e.what());
    }
    // With {"1": 57} stored, a new free-coins reminder cancels 57, is scheduled as, say, 58,
    // leaves {"1": 58} and returns the kind 1, not 58.
    if (scheduled && scheduled->contains(key) && (*scheduled)[key].is_number_integer()) {
        service_.cancel((*scheduled)[key].get<int>());
    }
    const int serviceId = service_.schedule(notification);
    if (scheduled) {
        (*scheduled)[key] = serviceId;
        flushStorage();
    }
    return kind;
}

void NotificationManager::onServiceEvent(const fw::NotificationEvent& event) {
    trace(event.type + " " + std::to_string(event.id) + " " + event.data);
    if (event.type == fw::NotificationEvent::kDisplayed) {
        // A displayed reminder clears the badge at once. A selected one leads on to the shop only
        // for the free-coins offer, and only once an opener is set.
        service_.setBadge(0);
    } else if (event.type == fw::NotificationEvent::kSelected &&
               event.data == ShopManager::FREE_COINS_OFFER && shopOpener_) {
        shopOpener_(ShopManager::FREE_COINS_OFFER);
    }
}

void NotificationManager::trace(const std::string& line) {
    static const fw::LogChannel channel("NotificationManager");
    channel.info(line);
}

}  // namespace zindo::orvid
