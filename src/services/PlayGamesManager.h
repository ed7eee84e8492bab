#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ListenerKey.h"

namespace fw {
class GameServices;
struct GameServiceEvent;
}  // namespace fw

namespace zindo {

// The one keeper of the connection to the game service (achievements, leaderboards). It creates the
// connection at start-up, signs the player in when a screen asks, and remembers the outcome in a small state
// machine that decides whether a new sign-in may start:
//   -1 not created (before init, or for good where the device has no game service)
//    0 created, no sign-in answered yet
//    2 the last sign-in failed
//    3 the last sign-in succeeded
//    4 the player signed out (seen when the achievements view closed)
// Misuse (a second init, an unforced sign-in while signed in) throws; the platform's dispatch reports it.
class PlayGamesManager {
public:
    static constexpr std::int32_t STATE_NOT_INIT = -1;
    static constexpr std::int32_t STATE_CREATED = 0;
    static constexpr std::int32_t STATE_SIGN_FAILED = 2;
    static constexpr std::int32_t STATE_SIGN_SUCCESS = 3;
    static constexpr std::int32_t STATE_SIGN_OUT = 4;

    // What a callback receives: the argument list given with it, in order (empty when none was given).
    using Arguments = std::vector<std::string>;
    using Callback = std::function<void(const Arguments&)>;

    static PlayGamesManager& getInstance();
    PlayGamesManager(const PlayGamesManager&) = delete;
    PlayGamesManager& operator=(const PlayGamesManager&) = delete;

    // The platform's game services (the application's stand-in); nullptr: the device has none. Another
    // service first resets the manager (the earlier one must still be alive then).
    void setGameServices(fw::GameServices* services);
    fw::GameServices* gameServices() const { return services_; }

    // Creates the connection where the device supports the game service (state 0); elsewhere it does
    // nothing and a later init may try again. Throws once the connection exists.
    void init();

    // Starts a sign-in. The callbacks receive their argument lists when the game service answers; the stored
    // ones are replaced by these (absent ones included). An unforced sign-in in state 3 throws. Without a
    // connection (state -1) nothing can sign in: the failure callback runs at once and the state stays -1.
    void signIn(Callback success = {}, std::optional<Arguments> successArguments = std::nullopt,
                Callback failure = {}, std::optional<Arguments> failureArguments = std::nullopt,
                bool force = false);

    // Asks the game service whether a player is signed in now (false without a connection).
    bool isSignedIn() const;

    std::int32_t state() const { return state_; }

    // Back to not initialised, connection and listeners dropped (the application's end, tests).
    void reset();

private:
    PlayGamesManager() = default;

    void onEvent(const fw::GameServiceEvent& event);
    void stopListeningForSignIn();
    static void callBack(const Callback& callback, const std::optional<Arguments>& arguments);

    fw::GameServices* services_ = nullptr;
    fw::GameServices* connection_ = nullptr;
    std::int32_t state_ = STATE_NOT_INIT;
    bool listeningForSignIn_ = false;
    bool listening_ = false;

    Callback success_;
    std::optional<Arguments> successArguments_;
    Callback failure_;
    std::optional<Arguments> failureArguments_;
};

}  // namespace zindo
