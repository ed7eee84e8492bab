#pragma once

#include <cstdint>

namespace fw {
class GameServices;
}

namespace zindo {

// The game-service sign-in manager. Start-up initialises it once; the title screen signs in later.
// States: -1 not initialised, 0 created (connection made, not signed in).
class PlayGamesManager {
public:
    static constexpr std::int32_t NOT_INITIALISED = -1;
    static constexpr std::int32_t CREATED = 0;

    static PlayGamesManager& getInstance();

    // The platform's game services (the application's stand-in); nullptr: the device has none.
    void setGameServices(fw::GameServices* services) { services_ = services; }
    fw::GameServices* gameServices() const { return services_; }

    // Makes the connection when the device supports game services and enters CREATED; without support
    // it does nothing. Throws when the manager is not in NOT_INITIALISED.
    void init();
    std::int32_t state() const { return state_; }

    // Back to not initialised (tests).
    void reset();

private:
    PlayGamesManager() = default;

    fw::GameServices* services_ = nullptr;
    fw::GameServices* connection_ = nullptr;
    std::int32_t state_ = NOT_INITIALISED;
};

}  // namespace zindo
