/*
 * Decides when to ask for a rating and acts on the button pressed. appLaunched() and
 * significantEvent() raise a count, save it and let maybePrompt() test the conditions. onDialog()
 * later receives the outcome of the alert, sets done_ or a new reminder time, and saves again.
 * prompting_ links the two halves and is not stored. Counting works before configure(), but no
 * prompt appears until it has been called.
 */
#include "platform/services/LocalRatePrompt.h"

#include <limits>

#include "platform/core/Saturating.h"
#include "platform/log/LogChannel.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/StoredFields.h"
#include "platform/runtime/TimeSource.h"
#include "platform/runtime/UrlOpener.h"
#include "platform/services/NativeDialogs.h"

namespace fw {

namespace {
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
// Dates past the year 287,000 are not dates: a stored one beyond is brought to this bound.
constexpr std::int64_t kMaxEpochMs = 1LL << 53;

const LogChannel& log() {
    static const LogChannel channel("LocalRatePrompt");
    return channel;
}
}  // namespace

LocalRatePrompt::LocalRatePrompt(NativeDialogs& dialogs, UrlOpener* opener, LocalStorage* storage,
                                 TimeSource& time)
    : dialogs_(dialogs), opener_(opener), time_(time) {
    // Without storage, state_ stays empty, save() returns early and the counts live in memory
    // only.
    if (storage != nullptr) {
        // Read tolerantly: a member of the wrong type falls back to its default (reported once) rather
        // than stop the start.
        state_ = storage->getLocal("fwRatePrompt");
        StoredFields fields(*state_);
        constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
        launches_ = static_cast<int>(fields.integer("launches", 0, 0, kIntMax));
        events_ = static_cast<int>(fields.integer("events", 0, 0, kIntMax));
        // -1 means that no launch is recorded yet. appLaunched() replaces it once, so later
        // launches do not move the start of the waiting period.
        firstLaunchMs_ = fields.integer("firstLaunchMs", -1, -1, kMaxEpochMs);
        remindAfterMs_ = fields.integer("remindAfterMs", 0, 0, kMaxEpochMs);
        done_ = fields.boolean("done", false);
        fields.report(log());
    }
    listener_ = dialogs_.events.add([this](const DialogEvent& e) { onDialog(e); });
}

LocalRatePrompt::~LocalRatePrompt() {
    // The listener captures this, so it must not stay registered after destruction.
    dialogs_.events.remove(listener_);
}

void LocalRatePrompt::configure(const RatePromptConfig& config) {
    config_ = config;
    configured_ = true;
}

void LocalRatePrompt::save() {
    if (!state_) {
        return;
    }
    auto& d = state_->data();
    d["launches"] = launches_;
    d["events"] = events_;
    d["firstLaunchMs"] = firstLaunchMs_;
    d["remindAfterMs"] = remindAfterMs_;
    d["done"] = done_;
    try {
        state_->flush();
    } catch (const StorageError&) {
        // Counting goes on in memory.
    }
}

void LocalRatePrompt::appLaunched() {
    launches_ = Saturating::increment(launches_);
    if (firstLaunchMs_ < 0) {
        firstLaunchMs_ = time_.epochMs();
    }
    save();
    maybePrompt();
}

bool LocalRatePrompt::significantEvent() {
    events_ = Saturating::increment(events_);
    save();
    return maybePrompt();
}

bool LocalRatePrompt::maybePrompt() {
    if (!configured_ || done_ || prompting_ || !dialogs_.isSupported()) {
        return false;
    }
    const std::int64_t now = time_.epochMs();
    // The thresholds must all be met together. With daysUntilPrompt at 3, the wait is 3 *
    // 86,400,000 = 259,200,000 ms from the first launch. Saturating arithmetic keeps extreme
    // values from overflowing.
    if (launches_ < config_.launchesUntilPrompt || events_ < config_.eventsUntilPrompt ||
        Saturating::sub(now, firstLaunchMs_) <
            Saturating::mul<std::int64_t>(config_.daysUntilPrompt, kDayMs) ||
        now < remindAfterMs_) {
        return false;
    }
    // Set before the alert is shown, because onDialog() ignores events while it is false.
    prompting_ = true;
    AlertRequest request;
    request.id = kDialogId;
    request.title = config_.title;
    request.message = config_.message;
    request.buttons = {config_.rateLabel, config_.laterLabel, config_.neverLabel};
    dialogs_.showAlert(request);
    return true;
}

void LocalRatePrompt::onDialog(const DialogEvent& event) {
    if (event.id != kDialogId || !prompting_) {
        return;
    }
    prompting_ = false;
    // Indexes follow the order of request.buttons: "0" rate, "1" later, "2" never. Any other
    // ending of the alert counts as later.
    if (event.type == DialogEvent::kClosed && event.buttonIndex == "0") {
        done_ = true;
        openRatingPage();
    } else if (event.type == DialogEvent::kClosed && event.buttonIndex == "2") {
        done_ = true;
    } else {
        remindAfterMs_ = Saturating::add(time_.epochMs(),
                                         Saturating::mul<std::int64_t>(config_.daysBeforeReminding, kDayMs));
    }
    save();
}

std::string LocalRatePrompt::ratingUrl() const {
    return "market://details?id=" + config_.storeId;
}

void LocalRatePrompt::openRatingPage() {
    if (opener_ != nullptr && !config_.storeId.empty()) {
        opener_->open(ratingUrl());
    }
}

}  // namespace fw
