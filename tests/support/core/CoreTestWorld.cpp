#include "support/core/CoreTestWorld.h"

#include "game/core/level/WallObstacleData.h"
#include "game/obstacle/wheel/BasicWheel.h"
#include "game/obstacle/wheel/HaflWheel.h"
#include "platform/core/Int32.h"

namespace zindo::test {

CoreTestWorld::CoreTestWorld(std::uint64_t seed) : random(seed) {
    context.juggler = juggler.get();
    context.random = &random;
    context.art = &art;
    context.sound = &sound;
    context.services = &services;
}

CoreTestWorld::~CoreTestWorld() {
    juggler->purge();
}

std::shared_ptr<ObstacleData> CoreTestWorld::wheelRecord(const std::string& type, double x, double y,
                                                         double radius, double frequency,
                                                         nlohmann::json extra, const std::string& name) {
    auto entry = std::make_shared<nlohmann::json>(std::move(extra));
    (*entry)["x"] = x;
    (*entry)["y"] = y;
    (*entry)["radius"] = radius;
    (*entry)["frequency"] = frequency;
    (*entry)["type"] = type;
    if (!entry->contains("image")) {
        (*entry)["image"] = "face01";
    }
    auto record =
        std::make_shared<ObstacleData>(fw::Rectangle(x - radius, y - radius, 2 * radius, 2 * radius), type,
                                       AObstacle::CATEGORY_WHEEL, entry);
    record->setName(name);
    return record;
}

std::shared_ptr<AWheel> CoreTestWorld::makeWheel(const std::shared_ptr<ObstacleData>& record,
                                                 double gameTime) {
    auto wheel = AWheel::create(record, context);
    wheel->setBaseImage(record->text("image"));
    const double frequency = record->number("frequency");
    wheel->initWheel(fw::Point(record->number("x"), record->number("y")),
                     fw::toInt32(record->number("radius")), frequency > 0 ? 1 : -1, frequency, gameTime);
    wheel->setName(record->getName());
    return wheel;
}

std::shared_ptr<AWheel> CoreTestWorld::makeWheel(const std::string& type, double x, double y, double radius,
                                                 double frequency, nlohmann::json extra, double gameTime,
                                                 const std::string& name) {
    return makeWheel(wheelRecord(type, x, y, radius, frequency, std::move(extra), name), gameTime);
}

std::shared_ptr<AWall> CoreTestWorld::makeWall(double xStart, double yStart, double xEnd, double yEnd,
                                               double thickness) {
    if (xStart == xEnd) {
        xStart += 0.1;
    }
    if (yStart == yEnd) {
        yStart += 0.1;
    }
    auto entry = std::make_shared<nlohmann::json>(nlohmann::json{{"xStart", xStart},
                                                                 {"yStart", yStart},
                                                                 {"xEnd", xEnd},
                                                                 {"yEnd", yEnd},
                                                                 {"thickness", thickness},
                                                                 {"type", "basicWall"}});
    const fw::Point start(xStart, yStart);
    const fw::Point end(xEnd, yEnd);
    const LineEquation line = LineEquation::throughPoints(start, end);
    const OrientedRectangle body =
        OrientedRectangle::defineOrientedRectangleWithEquation(start, end, line, thickness / 2);
    auto record = std::make_shared<WallObstacleData>(body.getBounds(), body, "basicWall",
                                                     AObstacle::CATEGORY_WALL, entry);
    record->setLineEquation(line);
    record->setName("wall_0");
    auto wall = std::make_shared<AWall>(record, context);
    wall->initWall(start, end, thickness, line);
    wall->setName(record->getName());
    return wall;
}

std::shared_ptr<Coin> CoreTestWorld::makeCoin(double x, double y, bool diamond) {
    auto entry = std::make_shared<nlohmann::json>(nlohmann::json{{"x", x}, {"y", y}, {"isDiamond", diamond}});
    auto record = std::make_shared<ObstacleData>(fw::Rectangle(x - 10, y - 10, 20, 20), "coin",
                                                 AObstacle::CATEGORY_COIN, entry);
    record->setName("coin_1");
    auto coin = std::make_shared<Coin>(record, context);
    coin->init(fw::Point(x, y));
    coin->setBaseImage(Coin::TEXTURE_NAME);
    coin->setName(record->getName());
    return coin;
}

std::shared_ptr<Player> CoreTestWorld::makeHero(double x, double y) {
    auto hero = std::make_shared<Player>(context);
    hero->initObject(fw::Point(x, y), fw::Point(0, 0.1), Player::HERO_MASS);
    hero->setBodyAnimation(Player::IDLE_TEXTURE);
    return hero;
}

void CoreTestWorld::step(PhysicEngine& engine, double time) {
    engine.ticks(time);
    juggler->advanceTime(time);
}

}  // namespace zindo::test
