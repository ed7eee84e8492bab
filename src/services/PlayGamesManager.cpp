/*
 * Runs sign-in against one game service and turns its events into a state and a single callback. A
 * service is set first, init adopts it as the connection, and signIn stores the callbacks and
 * waits for onEvent to deliver the answer. One listener serves all attempts, while a separate flag
 * tells whether an answer is awaited. A successful sign-in is also passed to KALMOService, whose
 * page hits then report it.
 */
#include "services/PlayGamesManager.h"

#include <stdexcept>
#include <string>

#include "platform/services/GameServiceEvent.h"
#include "platform/services/GameServices.h"
#include "services/KALMOService.h"

namespace zindo {

PlayGamesManager& PlayGamesManager::getInstance() {
    static PlayGamesManager manager;
    return manager;
}

void PlayGamesManager::setGameServices(fw::GameServices* services) {
    if (services == services_) {
        return;
    }
    // Must come before the assignment, because reset clears services_. The same pointer returns
    // earlier, so setting it again keeps the connection and any pending sign-in.
    reset();
    services_ = services;
}

void PlayGamesManager::init() {
    if (state_ != STATE_NOT_INIT) {
        throw std::logic_error("PlayGamesManager cannot be initialised twice, current state: " +
                               std::to_string(state_));
    }
    if (!services_ || !services_->isSupported()) {
        return;
    }
    // From here signIn and isSignedIn use connection_; a service that was set but not initialised
    // counts as no connection.
    connection_ = services_;
    state_ = STATE_CREATED;
}

void PlayGamesManager::signIn(Callback success, std::optional<Arguments> successArguments, Callback failure,
                              std::optional<Arguments> failureArguments, bool force) {
    if (!connection_) {
        // No game service on this device: the asker hears the failure and goes on without it.
        callBack(failure, failureArguments);
        return;
    }
    if (!force && state_ == STATE_SIGN_SUCCESS) {
        throw std::logic_error("Can't sign in in this state : " + std::to_string(state_));
    }
    // A second call before the answer replaces the first one's callbacks, which then never run.
    success_ = std::move(success);
    successArguments_ = std::move(successArguments);
    failure_ = std::move(failure);
    failureArguments_ = std::move(failureArguments);
    if (!listening_) {
        // Stays for the life of the connection: it also hears the achievements view close.
        connection_->events.add(fw::ListenerKey(this, "events"),
                                [this](const fw::GameServiceEvent& e) { onEvent(e); });
        listening_ = true;
    }
    // Set before the request goes out, so an answer delivered during the call is not ignored.
    listeningForSignIn_ = true;
    connection_->signIn();
}

bool PlayGamesManager::isSignedIn() const {
    return connection_ && connection_->isSignedIn();
}

void PlayGamesManager::onEvent(const fw::GameServiceEvent& event) {
    // Handled before the waiting check, since the view can close when no sign-in is pending.
    if (event.type == fw::GameServiceEvent::kAchievementsViewDismissed) {
        if (!isSignedIn()) {
            state_ = STATE_SIGN_OUT;
        }
        return;
    }
    if (!listeningForSignIn_) {
        return;
    }
    if (event.type == fw::GameServiceEvent::kSignInSucceeded) {
        KALMOService::instance().userLogged(KALMOService::GAME_CENTER);
        state_ = STATE_SIGN_SUCCESS;
        // Taken before the callback runs: a sign-in started from inside it keeps its own answer.
        auto callback = std::move(success_);
        auto arguments = std::move(successArguments_);
        // Ends the wait before the callback runs, so a repeated answer is ignored and a sign-in
        // started inside the callback is not wiped.
        stopListeningForSignIn();
        callBack(callback, arguments);
    } else if (event.type == fw::GameServiceEvent::kSignInFailed) {
        state_ = STATE_SIGN_FAILED;
        auto callback = std::move(failure_);
        auto arguments = std::move(failureArguments_);
        stopListeningForSignIn();
        callBack(callback, arguments);
    }
}

void PlayGamesManager::stopListeningForSignIn() {
    listeningForSignIn_ = false;
    success_ = nullptr;
    successArguments_.reset();
    failure_ = nullptr;
    failureArguments_.reset();
}

void PlayGamesManager::callBack(const Callback& callback, const std::optional<Arguments>& arguments) {
    if (!callback) {
        return;
    }
    callback(arguments ? *arguments : Arguments{});
}

void PlayGamesManager::reset() {
    if (connection_ && listening_) {
        // Removal needs the same pair, this and "events", that signIn registered with.
        connection_->events.remove(fw::ListenerKey(this, "events"));
    }
    listening_ = false;
    // Drops pending callbacks without calling them.
    stopListeningForSignIn();
    services_ = nullptr;
    connection_ = nullptr;
    state_ = STATE_NOT_INIT;
}

}  // namespace zindo
