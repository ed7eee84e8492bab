#include "services/PlayGamesManager.h"

#include <stdexcept>
#include <string>

#include "platform/services/GameServices.h"

namespace zindo {

PlayGamesManager& PlayGamesManager::getInstance() {
    static PlayGamesManager manager;
    return manager;
}

void PlayGamesManager::init() {
    if (state_ != NOT_INITIALISED) {
        throw std::logic_error("PlayGamesManager cannot be initialised twice, current state: " +
                               std::to_string(state_));
    }
    if (!services_ || !services_->isSupported()) {
        return;
    }
    connection_ = services_;
    state_ = CREATED;
}

void PlayGamesManager::reset() {
    services_ = nullptr;
    connection_ = nullptr;
    state_ = NOT_INITIALISED;
}

}  // namespace zindo
