#include "platform/services/LocalRatePrompt.h"

#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/TimeSource.h"
#include "platform/runtime/UrlOpener.h"
#include "platform/services/NativeDialogs.h"

namespace fw {

namespace {
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
}

LocalRatePrompt::LocalRatePrompt(NativeDialogs& dialogs, UrlOpener* opener, LocalStorage* storage,
                                 TimeSource& time)
    : dialogs_(dialogs), opener_(opener), time_(time) {
    if (storage != nullptr) {
        state_ = storage->getLocal("fwRatePrompt");
        const auto& d = state_->data();
        launches_ = d.value("launches", 0);
        events_ = d.value("events", 0);
        firstLaunchMs_ = d.value("firstLaunchMs", static_cast<std::int64_t>(-1));
        remindAfterMs_ = d.value("remindAfterMs", static_cast<std::int64_t>(0));
        done_ = d.value("done", false);
    }
    listener_ = dialogs_.events.add([this](const DialogEvent& e) { onDialog(e); });
}

LocalRatePrompt::~LocalRatePrompt() {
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
    ++launches_;
    if (firstLaunchMs_ < 0) {
        firstLaunchMs_ = time_.epochMs();
    }
    save();
    maybePrompt();
}

bool LocalRatePrompt::significantEvent() {
    ++events_;
    save();
    return maybePrompt();
}

bool LocalRatePrompt::maybePrompt() {
    if (!configured_ || done_ || prompting_ || !dialogs_.isSupported()) {
        return false;
    }
    const std::int64_t now = time_.epochMs();
    if (launches_ < config_.launchesUntilPrompt || events_ < config_.eventsUntilPrompt ||
        now - firstLaunchMs_ < config_.daysUntilPrompt * kDayMs || now < remindAfterMs_) {
        return false;
    }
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
    if (event.type == DialogEvent::kClosed && event.buttonIndex == "0") {
        done_ = true;
        openRatingPage();
    } else if (event.type == DialogEvent::kClosed && event.buttonIndex == "2") {
        done_ = true;
    } else {
        remindAfterMs_ = time_.epochMs() + config_.daysBeforeReminding * kDayMs;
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
