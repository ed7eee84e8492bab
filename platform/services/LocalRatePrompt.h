#pragma once

#include <memory>

#include "platform/core/Signal.h"
#include "platform/services/DialogEvent.h"
#include "platform/services/RatePrompt.h"

namespace fw {

class LocalStorage;
class NativeDialogs;
class SharedObject;
class TimeSource;
class UrlOpener;

// The rate prompt over the native dialogs: once the launches, counted events and days of the configuration
// have passed it shows an alert (rate, later, never); "rate" opens the rating page, "later" waits the
// reminder days, "never" stops it for good. Counts are kept in the storage object "fwRatePrompt".
class LocalRatePrompt : public RatePrompt {
public:
    static constexpr int kDialogId = 0x52415445;  // the prompt's alert id

    LocalRatePrompt(NativeDialogs& dialogs, UrlOpener* opener, LocalStorage* storage, TimeSource& time);
    ~LocalRatePrompt() override;

    void configure(const RatePromptConfig& config) override;
    void appLaunched() override;
    bool significantEvent() override;
    void openRatingPage() override;

    // The store address: "market://details?id=" followed by the store id.
    std::string ratingUrl() const;
    bool isConfigured() const { return configured_; }

private:
    // True when it showed the prompt.
    bool maybePrompt();
    void onDialog(const DialogEvent& event);
    void save();

    NativeDialogs& dialogs_;
    UrlOpener* opener_;
    TimeSource& time_;
    std::shared_ptr<SharedObject> state_;
    RatePromptConfig config_;
    bool configured_ = false;
    bool prompting_ = false;
    int launches_ = 0;
    int events_ = 0;
    std::int64_t firstLaunchMs_ = -1;
    std::int64_t remindAfterMs_ = 0;
    bool done_ = false;  // rated or declined for good
    ListenerKey listener_;
};

}  // namespace fw
