/*
 * Connects the run's widgets to the social login flow, the ranking popup and the ranking widgets.
 * Login, score post and score reading first check whether the manager can take the request; a
 * refused one answers through later(), an accepted one through the manager's own callbacks. A
 * successful getScores() is meant to be followed by friends(), which copies the user's current
 * list into plain rows.
 */
#include "orvid/services/RunSocial.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "debug/Debug.h"
#include "orvid/data/User.h"
#include "orvid/popup/LeaderboardPopup.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "orvid/services/facebook/Friend.h"
#include "orvid/ui/IRankingSource.h"
#include "orvid/ui/LeaderboardMini.h"
#include "orvid/ui/LoginButton.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/PopUpManager.h"

namespace zindo::orvid {

RunSocial& RunSocial::instance() {
    // Built on first use and shared by all callers; the object has no fields, its state being that
    // of FacebookManager.
    static RunSocial social;
    return social;
}

bool RunSocial::isAuthenticated() const {
    return FacebookManager::instance().isAuthenticated();
}

bool RunSocial::isPublishActionsGranted() const {
    return FacebookManager::instance().isPublishActionsGranted();
}

// Posting lets the caller finish its own setup before the answer arrives. An empty callback is
// dropped here, so callers can pass theirs unchecked.
void RunSocial::later(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    fw::MainLoop* loop = nullptr;
    try {
        loop = &fw::MainLoop::instance();
    } catch (const std::logic_error&) {
        loop = nullptr;
    }
    if (loop) {
        loop->post(std::move(fn), 0);
    } else {
        fn();
    }
}

void RunSocial::login(std::function<void()> onSuccess, std::function<void()> onFailure) {
    auto& manager = FacebookManager::instance();
    if (!manager.isInit() || manager.isLoggingIn()) {
        // A login that would be ignored would answer nothing: the caller hears a failure instead.
        Debug::log("[RunSocial] no login now");
        later(std::move(onFailure));
        return;
    }
    manager.login(std::move(onSuccess), std::move(onFailure), true);
}

void RunSocial::postScore(std::int32_t score, std::function<void()> onSuccess,
                          std::function<void()> onFailure) {
    if (!FacebookManager::instance().isInit()) {
        later(std::move(onFailure));
        return;
    }
    FacebookManager::instance().postScore(
        score,
        [onSuccess = std::move(onSuccess)](const nlohmann::json&) {
            if (onSuccess) {
                onSuccess();
            }
        },
        [onFailure = std::move(onFailure)](const std::string&) {
            if (onFailure) {
                onFailure();
            }
        });
}

void RunSocial::getScores(std::function<void()> onSuccess, std::function<void()> onFailure) {
    auto& manager = FacebookManager::instance();
    // The failure callback is needed in two places, the manager's failure handler and the refusal
    // branch below, so both reach it through one shared holder instead of one of them moving it
    // away.
    auto failure = std::make_shared<std::function<void()>>(std::move(onFailure));
    // The && skips the request when the manager is not initialized, so asked is false both then
    // and when getScores() itself refuses.
    const bool asked = manager.isInit() && manager.getScores(
                                               [onSuccess = std::move(onSuccess)](const std::string&) {
                                                   if (onSuccess) {
                                                       onSuccess();
                                                   }
                                               },
                                               [failure](const std::string&) {
                                                   if (*failure) {
                                                       (*failure)();
                                                   }
                                               });
    if (!asked) {
        later(std::move(*failure));
    }
}

std::vector<IRunSocial::Row> RunSocial::friends() const {
    std::vector<Row> rows;
    const auto& user = FacebookManager::instance().user();
    // No user record gives an empty list, not an error.
    if (!user) {
        return rows;
    }
    for (const auto& f : user->friends()) {
        if (f) {
            // A listed distance the network gave out of range counts as the nearest one a run can hold.
            const double score = std::isfinite(f->score()) ? f->score() : 0.0;
            // Clamping comes before the cast, because converting a double outside the int32 range
            // is undefined. So 3000000000 becomes 2147483647, -7 becomes -1, 12.9 is cut to 12,
            // and NaN or infinity has already become 0.
            rows.push_back({f->id(), static_cast<std::int32_t>(std::clamp(score, -1.0, 2147483647.0))});
        }
    }
    return rows;
}

void RunSocial::showRanking() {
    if (!IRankingSource::hasStandard() || !fw::PopUpManager::hasInstance()) {
        Debug::log("[RunSocial] no friends ranking without the social side");
        return;
    }
    // The popup joins the stage before it asks for its rows; the shared pointer keeps it alive
    // between the two calls.
    auto popup = std::make_shared<LeaderboardPopup>();
    fw::PopUpManager::instance().addPopUp(popup, true, true);
    popup->getLeaderboard();
}

std::shared_ptr<fw::DisplayObject> RunSocial::makeLoginButton() {
    return std::make_shared<LoginButton>();
}

std::shared_ptr<IMiniRanking> RunSocial::makeMiniRanking() {
    // The mini ranking needs a standard ranking source, so callers must be ready for nullptr.
    if (!IRankingSource::hasStandard()) {
        return nullptr;
    }
    return std::make_shared<LeaderboardMini>();
}

}  // namespace zindo::orvid
