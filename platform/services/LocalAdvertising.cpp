/*
 * Answers ad requests from the service script instead of a network. A successful fetch puts the
 * tag into a set of ready ads, and showing takes it out again, so a fetched tag serves one show.
 * play asks the script how the show goes, puts up the placeholder and schedules finish, which
 * takes it down and sends the closing events. Both kinds of ad share showing_, so a second show is
 * refused while one runs.
 */
#include "platform/services/LocalAdvertising.h"

namespace fw {

LocalAdvertising::LocalAdvertising(MainLoop& loop, std::shared_ptr<ServiceScript> script,
                                   AdPresenter* presenter)
    : StandInService("ads", loop, std::move(script)), presenter_(presenter) {}

void LocalAdvertising::emit(const char* type, const std::string& tag, const std::string& code) {
    AdEvent e;
    e.type = type;
    e.tag = tag;
    e.code = code;
    announce(events, e);
}

void LocalAdvertising::init(const std::string& publisherKey, int) {
    record("init");  // the key itself is never recorded
    hasKey_ = !publisherKey.empty();
}

// The answer callback holds ready by reference and the two types as plain pointers, so callers
// must pass a member set and string constants that outlive the call. Cancel is treated like
// failure here.
void LocalAdvertising::fetch(const std::string& call, const std::string& tag, std::set<std::string>& ready,
                             const char* okType, const char* failType) {
    respond(call, [this, tag, &ready, okType, failType](const ScriptedAnswer& a) {
        if (a.outcome == ServiceOutcome::Success) {
            ready.insert(tag);
            emit(okType, tag, tag);
        } else {
            emit(failType, tag, AdEvent::kFailureCode);
        }
    });
}

void LocalAdvertising::fetchInterstitial(const std::string& tag) {
    fetch("fetchInterstitial", tag, interstitials_, AdEvent::kInterstitialAvailable,
          AdEvent::kInterstitialFailed);
}

void LocalAdvertising::fetchRewardedVideo(const std::string& tag) {
    fetch("fetchRewardedVideo", tag, videos_, AdEvent::kRewardedVideoAvailable,
          AdEvent::kRewardedVideoFailed);
}

bool LocalAdvertising::isInterstitialAvailable(const std::string& tag) const {
    return interstitials_.count(tag) > 0;
}

bool LocalAdvertising::isRewardedVideoAvailable(const std::string& tag) const {
    return videos_.count(tag) > 0;
}

bool LocalAdvertising::showInterstitial(const std::string& tag) {
    // The order of the test matters: while another ad is showing, erase is not reached and the tag
    // stays ready for later. erase returns 0 for a tag that was not fetched.
    if (showing_ || interstitials_.erase(tag) == 0) {
        return false;
    }
    play(AdPlaceholder::Kind::Interstitial, tag);
    return true;
}

bool LocalAdvertising::showRewardedVideo(const std::string& tag) {
    if (showing_ || videos_.erase(tag) == 0) {
        return false;
    }
    play(AdPlaceholder::Kind::RewardedVideo, tag);
    return true;
}

void LocalAdvertising::play(AdPlaceholder::Kind kind, const std::string& tag) {
    const bool video = kind == AdPlaceholder::Kind::RewardedVideo;
    // Set before the script answers, so that a show requested in between is refused.
    showing_ = true;
    respond(
        video ? "showRewardedVideo" : "showInterstitial", [this, kind, tag, video](const ScriptedAnswer& a) {
            // Only Failure stops the show; Cancel goes on to the shortened one. The tag is already
            // used up, so another try needs a new fetch.
            if (a.outcome == ServiceOutcome::Failure) {
                showing_ = false;
                emit(video ? AdEvent::kRewardedVideoFailed : AdEvent::kInterstitialFailed, tag,
                     AdEvent::kFailureCode);
                return;
            }
            AdPlaceholder ad;
            ad.kind = kind;
            ad.tag = tag;
            ad.durationMs = config().value(video ? "rewardedVideoMs" : "interstitialMs", video ? 4000 : 2500);
            const bool watched = a.outcome == ServiceOutcome::Success;
            const bool audio = video && config().value("audio", true);
            if (presenter_ != nullptr) {
                presenter_->showAd(ad);
            }
            emit(video ? AdEvent::kRewardedVideoShown : AdEvent::kInterstitialShown, tag, tag);
            if (audio) {
                emit(AdEvent::kAudioStarted, tag, tag);
            }
            // The player closing early cuts the placeholder to a third of its time.
            std::int64_t shownMs = watched ? ad.durationMs : ad.durationMs / 3;
            // With the default times, a cancelled video stays for 4000 / 3 = 1333 ms and a
            // cancelled interstitial for 2500 / 3 = 833 ms.
            later(shownMs, [this, kind, tag, watched, audio] { finish(kind, tag, watched, audio); });
        });
}

void LocalAdvertising::finish(AdPlaceholder::Kind kind, const std::string& tag, bool watched, bool audio) {
    // The flag is cleared and the placeholder hidden before the events go out, so a listener that
    // hears of the closing can show the next ad without it being refused or hidden.
    showing_ = false;
    if (presenter_ != nullptr) {
        presenter_->hideAd();
    }
    if (kind == AdPlaceholder::Kind::Interstitial) {
        emit(AdEvent::kInterstitialHidden, tag, tag);
        return;
    }
    if (audio) {
        emit(AdEvent::kAudioFinished, tag, tag);
    }
    // The reward is announced before the closing, so a listener acting on the closed event already
    // knows whether it was earned.
    if (watched) {
        emit(AdEvent::kRewardCompleted, tag, tag);
    }
    emit(AdEvent::kRewardedVideoClosed, tag, tag);
}

}  // namespace fw
