#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/CoreContext.h"
#include "game/core/physics/PhysicEngine.h"
#include "game/core/physics/Player.h"
#include "game/obstacle/Coin.h"
#include "game/obstacle/wall/AWall.h"
#include "game/obstacle/wheel/AWheel.h"
#include "platform/core/Juggler.h"
#include "platform/core/Random.h"
#include "support/core/FakeGameArt.h"
#include "support/core/RecordingCoreServices.h"
#include "support/core/RecordingSoundPlayer.h"

namespace zindo::test {

// A small game world for tests: a game clock, a seeded random source, fake pictures, recorded sounds and
// services, and makers that build obstacles the way the level reader and the scene do.
class CoreTestWorld {
public:
    explicit CoreTestWorld(std::uint64_t seed = 7);
    ~CoreTestWorld();

    // A wheel record and its wheel, made in the scene's order (image, initWheel, target, name).
    std::shared_ptr<ObstacleData> wheelRecord(const std::string& type, double x, double y, double radius,
                                              double frequency,
                                              nlohmann::json extra = nlohmann::json::object(),
                                              const std::string& name = "wheel_0");
    std::shared_ptr<AWheel> makeWheel(const std::shared_ptr<ObstacleData>& record, double gameTime = 0);
    std::shared_ptr<AWheel> makeWheel(const std::string& type, double x, double y, double radius,
                                      double frequency, nlohmann::json extra = nlohmann::json::object(),
                                      double gameTime = 0, const std::string& name = "wheel_0");
    template <typename T>
    std::shared_ptr<T> make(const std::string& type, double x, double y, double radius, double frequency,
                            nlohmann::json extra = nlohmann::json::object()) {
        return std::dynamic_pointer_cast<T>(makeWheel(type, x, y, radius, frequency, std::move(extra)));
    }
    std::shared_ptr<AWall> makeWall(double xStart, double yStart, double xEnd, double yEnd,
                                    double thickness = 22);
    std::shared_ptr<Coin> makeCoin(double x, double y, bool diamond = false);
    // The hero at (x, y) with the scene's start speed (0, 0.1) and mass 0.3, idle.
    std::shared_ptr<Player> makeHero(double x, double y);

    // One frame: a physics step, then the game clock.
    void step(PhysicEngine& engine, double time);

    std::shared_ptr<fw::Juggler> juggler = std::make_shared<fw::Juggler>();
    fw::Random random;
    FakeGameArt art;
    RecordingSoundPlayer sound;
    RecordingCoreServices services;
    CoreContext context;
};

}  // namespace zindo::test
