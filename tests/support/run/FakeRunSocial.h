/*
 * Scripted doubles for the social side of a run: one stands in for the service, the other for the
 * small ranking view it hands out. Code under test calls the service, which notes a line and
 * queues the callbacks; nothing completes until the test calls answer(), which settles requests
 * first in, first out. The flags, rows and logs are public, so a test sets the answers and reads
 * the traffic directly.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvid/services/IMiniRanking.h"
#include "orvid/services/IRunSocial.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Button.h"

namespace zindo::test {

// A mini ranking that writes down what it is told ("waiting", "retry", "rows", "permission").
class FakeMiniRanking : public orvid::IMiniRanking {
public:
    // The default member initialiser of view_ runs before this body, so the sprite already exists
    // here although it is declared further down.
    FakeMiniRanking() {
        view_->setName("miniRanking");
        view_->addChild(std::make_shared<fw::Quad>(300, 90, 0xFFFFFF));
    }
    std::shared_ptr<fw::DisplayObject> view() override { return view_; }
    void setWaiting() override { calls.push_back("waiting"); }
    void setRetry() override { calls.push_back("retry"); }
    void loadFriendScore() override { calls.push_back("rows"); }
    // Only the latest callback is kept: a second call replaces the first. The test runs granted
    // itself to play the player's consent.
    void setWaitingForPermission(std::function<void()> onGranted) override {
        calls.push_back("permission");
        granted = std::move(onGranted);
    }
    void destroy() override { calls.push_back("destroy"); }
    // The player presses the retry button.
    void pressRetry() { view_->dispatchEventWith(RETRY); }

    std::shared_ptr<fw::Sprite> view_ = std::make_shared<fw::Sprite>();
    std::vector<std::string> calls;
    std::function<void()> granted;
};

// The social calls of the run's widgets with answers the test gives: every call is written down
// ("login", "post 1200", "scores", "ranking") and keeps its callbacks until answered.
class FakeRunSocial : public orvid::IRunSocial {
public:
    struct Pending {
        std::function<void()> success;
        std::function<void()> failure;
    };

    bool isAuthenticated() const override { return authenticated; }
    bool isPublishActionsGranted() const override { return publishGranted; }
    void login(std::function<void()> onSuccess, std::function<void()> onFailure) override {
        calls.push_back("login");
        pending.push_back({std::move(onSuccess), std::move(onFailure)});
    }
    void postScore(std::int32_t score, std::function<void()> onSuccess,
                   std::function<void()> onFailure) override {
        calls.push_back("post " + std::to_string(score));
        pending.push_back({std::move(onSuccess), std::move(onFailure)});
    }
    void getScores(std::function<void()> onSuccess, std::function<void()> onFailure) override {
        calls.push_back("scores");
        pending.push_back({std::move(onSuccess), std::move(onFailure)});
    }
    std::vector<Row> friends() const override { return rows; }
    void showRanking() override { calls.push_back("ranking"); }
    std::shared_ptr<fw::DisplayObject> makeLoginButton() override {
        auto b = std::make_shared<fw::Button>(nullptr, "login");
        b->setName("loginButton");
        b->setSize(200, 40);
        ++loginButtonsMade;
        return b;
    }
    // The caller and the test share the same object. A second call points mini at the newer
    // ranking, while an earlier one lives on only if its owner still holds it.
    std::shared_ptr<orvid::IMiniRanking> makeMiniRanking() override {
        ++rankingsMade;
        mini = std::make_shared<FakeMiniRanking>();
        return mini;
    }

    // Answers the oldest waiting call.
    bool answer(bool success) {
        if (pending.empty()) {
            return false;
        }
        // The entry is copied and erased before its callback runs, because that callback may queue
        // another call and make the vector reallocate. With login and scores waiting, answer(true)
        // runs the login success and leaves scores at the front.
        auto p = pending.front();
        pending.erase(pending.begin());
        auto& fn = success ? p.success : p.failure;
        if (fn) {
            fn();
        }
        return true;
    }

    bool authenticated = false;
    bool publishGranted = true;
    std::vector<Row> rows;
    std::vector<std::string> calls;
    std::vector<Pending> pending;
    std::shared_ptr<FakeMiniRanking> mini;
    int loginButtonsMade = 0;
    int rankingsMade = 0;
};

}  // namespace zindo::test
