/*
 * Builds a small game world in code: a context wired to the world's own clock, random source and
 * fakes, and makers for wheels, walls, coins and a hero that use it. An obstacle maker fills an
 * entry, wraps it in a record with its bounds, and creates the object from that record and the
 * context. The context points at members of this world, so the objects must not be used after it
 * is gone. The makers put nothing into a physics engine; that is left to the test.
 */
#include "support/core/CoreTestWorld.h"

#include "game/core/level/LevelGenerator.h"
#include "game/core/level/WallObstacleData.h"
#include "game/obstacle/wheel/BasicWheel.h"
#include "game/obstacle/wheel/HaflWheel.h"
#include "platform/core/Int32.h"

namespace zindo::test {

CoreTestWorld::CoreTestWorld(std::uint64_t seed) : random(seed) {
    // This is a plain pointer, so assigning another juggler to the public member would leave the
    // context on the old one.
    context.juggler = juggler.get();
    context.random = &random;
    context.art = &art;
    context.sound = &sound;
    context.services = &services;
}

CoreTestWorld::~CoreTestWorld() {
    // Done while the fakes still exist: juggler is the last member destroyed, and lives on if a
    // test shares it.
    juggler->purge();
}

std::shared_ptr<ObstacleData> CoreTestWorld::wheelRecord(const std::string& type, double x, double y,
                                                         double radius, double frequency,
                                                         nlohmann::json extra, const std::string& name) {
    // The arguments overwrite the same keys in extra, whereas image is filled in only when extra
    // lacks it.
    extra["x"] = x;
    extra["y"] = y;
    extra["radius"] = radius;
    extra["frequency"] = frequency;
    extra["type"] = type;
    if (!extra.contains("image")) {
        extra["image"] = "face01";
    }
    auto entry = std::make_shared<ObstacleEntry>(LevelGenerator::entryOf(extra));
    // The bounds are the square around the circle: centre (100, 80) with radius 30 gives a corner
    // at (70, 50) and sides of 60.
    auto record =
        std::make_shared<ObstacleData>(fw::Rectangle(x - radius, y - radius, 2 * radius, 2 * radius), type,
                                       AObstacle::CATEGORY_WHEEL, entry);
    record->setName(name);
    return record;
}

std::shared_ptr<AWheel> CoreTestWorld::makeWheel(const std::shared_ptr<ObstacleData>& record,
                                                 double gameTime) {
    auto wheel = AWheel::create(record, context);
    const auto& entry = record->getData();
    wheel->setBaseImage(entry.image);
    const double frequency = entry.frequency;
    // The direction follows the sign of the frequency: 2 gives 1, while -2 and also 0 give -1. The
    // frequency itself keeps its sign.
    wheel->initWheel(fw::Point(entry.x, entry.y), fw::toInt32(entry.radius), frequency > 0 ? 1 : -1,
                     frequency, gameTime);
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
    // Moves the start off an exactly vertical or horizontal line, where the wall or its
    // perpendicular has no finite slope. A wall from (100, 0) to (100, 50) starts at (100.1, 0),
    // and the entry, line and body all use the moved start.
    if (xStart == xEnd) {
        xStart += 0.1;
    }
    if (yStart == yEnd) {
        yStart += 0.1;
    }
    auto entry = std::make_shared<ObstacleEntry>();
    entry->xStart = xStart;
    entry->yStart = yStart;
    entry->xEnd = xEnd;
    entry->yEnd = yEnd;
    entry->thickness = thickness;
    entry->type = "basicWall";
    const fw::Point start(xStart, yStart);
    const fw::Point end(xEnd, yEnd);
    const LineEquation line = LineEquation::throughPoints(start, end);
    // The body takes half the thickness, 11 for the default 22, while the entry and initWall take
    // all of it.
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
    auto entry = std::make_shared<ObstacleEntry>();
    entry->x = x;
    entry->y = y;
    entry->isDiamond = diamond;
    auto record = std::make_shared<ObstacleData>(fw::Rectangle(x - 10, y - 10, 20, 20), "coin",
                                                 AObstacle::CATEGORY_COIN, entry);
    // Coins made here all share this name, so a test that tells several apart by name must rename
    // them.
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
    // Physics goes first, so what it adds to the clock in this step already advances in the same
    // frame.
    engine.ticks(time);
    juggler->advanceTime(time);
}

}  // namespace zindo::test
