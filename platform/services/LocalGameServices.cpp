/*
 * Keeps achievements, submitted scores and the signed-in flag in memory and, when a storage is
 * given, in a stored object. The constructor builds this state in layers: the configured
 * definitions first, then the stored progress over them. Sign-in, loading, views and score
 * submissions wait for a scripted answer and report it as an event, while unlocks and increments
 * change the state at once. Changes end in save, which writes the whole state again.
 */
#include "platform/services/LocalGameServices.h"

#include "platform/log/LogChannel.h"
#include "platform/runtime/LocalStorage.h"

namespace fw {

LocalGameServices::LocalGameServices(MainLoop& loop, std::shared_ptr<ServiceScript> script,
                                     LocalStorage* storage)
    : StandInService("games", loop, std::move(script)) {
    const nlohmann::json definitions = config().value("achievements", nlohmann::json::array());
    for (const auto& def : definitions) {
        Achievement a;
        a.id = def.value("id", "");
        a.incremental = def.value("incremental", false);
        a.totalSteps = def.value("totalSteps", 0);
        // A definition without an id is left out; of two with the same id, the later one wins.
        if (!a.id.empty()) {
            achievements_[a.id] = a;
        }
    }
    // The configured flag counts only until one has been stored: the value read from storage below
    // takes its place.
    signedIn_ = config().value("signedIn", false);
    if (storage != nullptr) {
        state_ = storage->getLocal("fwGameServices");
        const auto& d = state_->data();
        try {
            signedIn_ = d.value("signedIn", signedIn_);
            const nlohmann::json kept = d.value("achievements", nlohmann::json::array());
            for (const auto& s : kept) {
                // Joins the stored entry to its definition, or adds an entry for an id the script
                // does not define. A stored entry without totalSteps keeps the configured number,
                // say 10, while missing progress reads as locked with 0 steps.
                Achievement& a = achievements_[s.value("id", "")];
                a.id = s.value("id", "");
                a.unlocked = s.value("unlocked", false);
                a.incremental = s.value("incremental", a.incremental);
                a.currentSteps = s.value("currentSteps", 0);
                a.totalSteps = s.value("totalSteps", a.totalSteps);
            }
            // Stored entries without an id all landed under the empty key, so one erase removes
            // them.
            achievements_.erase("");
            const nlohmann::json scores = d.value("scores", nlohmann::json::object());
            for (auto& [id, list] : scores.items()) {
                // A list that is not an array is skipped, but an array holding something other
                // than numbers throws and ends in the handler below.
                if (list.is_array()) {
                    scores_[id] = list.get<std::vector<std::int64_t>>();
                }
            }
        } catch (const nlohmann::json::exception& e) {
            static const LogChannel log("LocalGameServices");
            log.warning(std::string("fwGameServices.json: ") + e.what() + "; its kept state is not used");
            // A kept state of the wrong shape: start from the configured achievements.
            scores_.clear();
            // The definitions live in the same map as the progress, so the progress is reset entry
            // by entry instead of emptying the map.
            for (auto& [id, a] : achievements_) {
                a.unlocked = false;
                a.currentSteps = 0;
            }
        }
    }
}

void LocalGameServices::save() {
    // Without a storage the state lasts only as long as this object.
    if (!state_) {
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, a] : achievements_) {
        list.push_back({{"id", id},
                        {"unlocked", a.unlocked},
                        {"incremental", a.incremental},
                        {"currentSteps", a.currentSteps},
                        {"totalSteps", a.totalSteps}});
    }
    auto& d = state_->data();
    d["signedIn"] = signedIn_;
    d["achievements"] = list;
    d["scores"] = scores_;
    try {
        state_->flush();
    } catch (const StorageError&) {
        // Kept in memory; the next change writes again.
    }
}

bool LocalGameServices::isSupported() const {
    return config().value("supported", true);
}

void LocalGameServices::signIn() {
    // Any answer other than Success leaves the player signed out, even one who was signed in
    // before. The flag is saved before the event, so listeners find the new state in place.
    respond("signIn", [this](const ScriptedAnswer& a) {
        GameServiceEvent e;
        if (a.outcome == ServiceOutcome::Success) {
            signedIn_ = true;
            e.type = GameServiceEvent::kSignInSucceeded;
        } else {
            signedIn_ = false;
            e.type = GameServiceEvent::kSignInFailed;
            e.errorMessage = a.outcome == ServiceOutcome::Cancel ? "sign-in cancelled" : "sign-in failed";
        }
        save();
        emit(e);
    });
}

void LocalGameServices::loadAchievements() {
    respond("loadAchievements", [this](const ScriptedAnswer& a) {
        GameServiceEvent e;
        // signedIn_ is read when the answer arrives, not when loading was requested, so a sign-in
        // or sign-out completed in between counts.
        if (a.outcome == ServiceOutcome::Success && signedIn_) {
            e.type = GameServiceEvent::kAchievementsLoaded;
            e.achievements = achievements();
        } else {
            e.type = GameServiceEvent::kAchievementsLoadFailed;
            e.errorMessage = signedIn_ ? "loading failed" : "not signed in";
        }
        emit(e);
    });
}

void LocalGameServices::unlockAchievement(const std::string& id) {
    record("unlockAchievement");
    if (!signedIn_ || id.empty()) {
        return;
    }
    // An id that no definition names gets an entry of its own, so its unlock is kept as well.
    Achievement& a = achievements_[id];
    a.id = id;
    a.unlocked = true;
    // Fills up the steps so that an unlocked incremental achievement also reads as complete, for
    // example 10 of 10.
    if (a.incremental && a.totalSteps > 0) {
        a.currentSteps = a.totalSteps;
    }
    save();
}

void LocalGameServices::incrementAchievement(const std::string& id, int steps) {
    record("incrementAchievement");
    // Zero and negative steps are ignored, so progress never runs backwards.
    if (!signedIn_ || id.empty() || steps <= 0) {
        return;
    }
    Achievement& a = achievements_[id];
    // An empty id shows that the lookup has just created this entry. With no total known, its
    // steps are counted but do not unlock it.
    if (a.id.empty()) {
        a.id = id;
        a.incremental = true;
    }
    // With a total of 10, adding 5 to 8 steps gives 13, which is cut to 10 and unlocks. Without a
    // total the limit is 2^30 steps. The sum is made in long long because adding two ints could
    // overflow before the limit applies.
    const int cap = a.totalSteps > 0 ? a.totalSteps : 1 << 30;
    a.currentSteps =
        static_cast<int>(std::min<long long>(static_cast<long long>(a.currentSteps) + steps, cap));
    if (a.totalSteps > 0 && a.currentSteps >= a.totalSteps) {
        a.unlocked = true;
    }
    save();
}

void LocalGameServices::showAchievements() {
    respond("showAchievements", [this](const ScriptedAnswer& a) {
        // The sign-out is saved before the dismissal is announced, so a listener that asks
        // isSignedIn on that event gets the new answer.
        if (a.data.value("signOut", false)) {
            signedIn_ = false;
            save();
        }
        GameServiceEvent e;
        e.type = GameServiceEvent::kAchievementsViewDismissed;
        emit(e);
    });
}

void LocalGameServices::submitScore(const std::string& leaderboardId, std::int64_t score) {
    respond("submitScore", [this, leaderboardId, score](const ScriptedAnswer& a) {
        GameServiceEvent e;
        e.id = leaderboardId;
        // Scores are appended, not compared, so lower and repeated ones are kept too. A signed-in
        // player who submits to an empty leaderboard id gets "submission failed".
        if (a.outcome == ServiceOutcome::Success && signedIn_ && !leaderboardId.empty()) {
            scores_[leaderboardId].push_back(score);
            save();
            e.type = GameServiceEvent::kScoreSubmitted;
        } else {
            e.type = GameServiceEvent::kScoreSubmitFailed;
            e.errorMessage = signedIn_ ? "submission failed" : "not signed in";
        }
        emit(e);
    });
}

void LocalGameServices::showLeaderboard(const std::string& leaderboardId) {
    // The outcome is not looked at: a cancelled or failed answer dismisses the view as well.
    respond("showLeaderboard", [this, leaderboardId](const ScriptedAnswer&) {
        GameServiceEvent e;
        e.type = GameServiceEvent::kLeaderboardViewDismissed;
        e.id = leaderboardId;
        emit(e);
    });
}

// Returns copies, ordered by id as the map keeps them, so an event can carry the list while the
// state goes on changing.
std::vector<Achievement> LocalGameServices::achievements() const {
    std::vector<Achievement> out;
    for (const auto& [id, a] : achievements_) {
        out.push_back(a);
    }
    return out;
}

// An unknown leaderboard yields a shared empty list, and the lookup adds no entry. Otherwise the
// reference points into scores_ and its content grows with the next stored score, so copy it to
// keep a fixed list.
const std::vector<std::int64_t>& LocalGameServices::submittedScores(const std::string& leaderboardId) const {
    static const std::vector<std::int64_t> none;
    auto it = scores_.find(leaderboardId);
    return it == scores_.end() ? none : it->second;
}

}  // namespace fw
