// One physics step with the hero and a full screen of obstacles: about 40 wheels, walls and coins.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/core/CoreContext.h"
#include "game/core/level/WallObstacleData.h"
#include "game/core/physics/PhysicEngine.h"
#include "game/core/physics/Player.h"
#include "game/obstacle/Coin.h"
#include "game/obstacle/wall/AWall.h"
#include "game/obstacle/wheel/AWheel.h"
#include "platform/core/Int32.h"
#include "platform/display/Quad.h"

namespace {

using namespace zindo;

// Plain quads for pictures and a still clip: the step never draws, it only places.
class StillClip : public IGameClip {
public:
    StillClip() : _quad(std::make_shared<fw::Quad>(40, 40)) {}
    std::shared_ptr<fw::DisplayObject> display() const override { return _quad; }
    void setLoop(bool loop) override { _loop = loop; }
    bool loop() const override { return _loop; }
    void play() override {}
    void stop() override {}
    double fps() const override { return 12; }
    int numFrames() const override { return 1; }
    int currentFrame() const override { return 0; }
    double frameWidth() const override { return 40; }
    // The callback is dropped: a still clip never completes, so nothing may wait for its end.
    void setOnComplete(std::function<void()>) override {}
    void advanceTime(double) override {}

private:
    std::shared_ptr<fw::Quad> _quad;
    bool _loop = true;
};

// Answers a new quad for each request whatever the name, so the scene needs no picture files.
class QuadArt : public IGameArt {
public:
    std::shared_ptr<fw::DisplayObject> image(const std::string&) override {
        return std::make_shared<fw::Quad>(40, 40);
    }
    std::shared_ptr<IGameClip> clip(const std::string&, double) override {
        return std::make_shared<StillClip>();
    }
    std::shared_ptr<fw::DisplayObject> text(const std::string&, double w, double h, const std::string&,
                                            double, std::uint32_t) override {
        return std::make_shared<fw::Quad>(w, h);
    }
};

// Holds a complete scene for one benchmark. The context keeps raw pointers to members of this
// object, so it must stay where it was built.
class Screen {
public:
    // The fixed seed gives the same random sequence in each run.
    Screen() : random(3) {
        context.juggler = &juggler;
        context.random = &random;
        context.art = &art;
        const char* kinds[] = {AWheel::TYPE_BASIC, AWheel::TYPE_POWER, AWheel::TYPE_STOP,
                               AWheel::TYPE_BASIC, AWheel::TYPE_HALF,  AWheel::TYPE_BUMPER,
                               AWheel::TYPE_EJECT, AWheel::TYPE_BASIC};
        for (int i = 0; i < 40; ++i) {
            // Ten columns and four rows; the integer division picks the row. Wheel 23 is in column
            // 3 of row 2, at x = 30 + 3 * 48 = 174 and y = 30 + 2 * 75 = 180.
            const double x = 30 + (i % 10) * 48;
            const double y = 30 + (i / 10) * 75;
            auto entry = std::make_shared<ObstacleEntry>();
            entry->x = x;
            entry->y = y;
            entry->radius = 14;
            entry->frequency = 0.4;
            entry->angle = 90;
            entry->image = "face";
            // The bounds are the square around the wheel, 28 being twice the radius. The kinds
            // repeat every eight wheels, so five rounds make the forty, fifteen of them basic.
            auto record = std::make_shared<ObstacleData>(fw::Rectangle(x - 14, y - 14, 28, 28), kinds[i % 8],
                                                         AObstacle::CATEGORY_WHEEL, entry);
            record->setName("wheel_" + std::to_string(i));
            auto wheel = AWheel::create(record, context);
            wheel->setBaseImage("face");
            wheel->initWheel(fw::Point(x, y), 14, 1, 0.4);
            obstacles.push_back(wheel);
        }
        for (int i = 0; i < 6; ++i) {
            // Each wall spans 60 across and 20 in height, and the next one starts 20 after its
            // end: 20 to 80, then 100 to 160.
            const fw::Point start(20 + i * 80, 300.1);
            const fw::Point end(80 + i * 80, 280);
            const LineEquation line = LineEquation::throughPoints(start, end);
            const auto body = OrientedRectangle::defineOrientedRectangleWithEquation(start, end, line, 11);
            auto record = std::make_shared<WallObstacleData>(body.getBounds(), body, "basicWall",
                                                             AObstacle::CATEGORY_WALL, nullptr);
            record->setLineEquation(line);
            auto wall = std::make_shared<AWall>(record, context);
            wall->initWall(start, end, 22, line);
            obstacles.push_back(wall);
        }
        for (int i = 0; i < 20; ++i) {
            // These bounds give only a size; the place of the coin comes from init() below.
            auto record = std::make_shared<ObstacleData>(fw::Rectangle(0, 0, 20, 20), "coin",
                                                         AObstacle::CATEGORY_COIN, nullptr);
            auto coin = std::make_shared<Coin>(record, context);
            // Two rows of ten, at y 70 and 220. A coin stands 24 to the right of a wheel column,
            // halfway to the next.
            coin->init(fw::Point(54 + (i % 10) * 48, 70 + (i / 10) * 150));
            coin->setBaseImage(Coin::TEXTURE_NAME);
            obstacles.push_back(coin);
        }
        hero = std::make_shared<Player>(context);
        hero->initObject(fw::Point(240, 250), fw::Point(0, 0.1), Player::HERO_MASS);
        hero->setBodyAnimation(Player::IDLE_TEXTURE);
        // Called last, when the vector holds all 66 obstacles and the hero has his place and mass.
        engine.init({hero}, obstacles);
    }
    // Runs before the members are released, so destroy() can still reach the juggler and the rest
    // of the context.
    ~Screen() {
        for (const auto& obstacle : obstacles) {
            obstacle->destroy();
        }
        hero->destroy();
    }

    // Members are released in reverse order, so what the context points to must stay declared
    // above the obstacles and the hero.
    fw::Juggler juggler;
    fw::Random random;
    QuadArt art;
    CoreContext context;
    PhysicEngine engine;
    std::vector<std::shared_ptr<AObstacle>> obstacles;
    std::shared_ptr<Player> hero;
};

// The hero in flight between the rows: every step searches all 46 obstacles and tests 20 coins.
void BM_PhysicsStepHeroFalling(benchmark::State& state) {
    Screen screen;
    auto& hero = *screen.hero;
    for (auto _ : state) {
        // Position and speed are put back before each step; otherwise he would fall on from pass
        // to pass and leave the spot. It lies between four wheels, about 44 from the nearest
        // centre, well over their radius of 14.
        hero.getPosition() = fw::Point(246, 217);
        hero.resetSpeed(fw::Point(30, 120));
        screen.engine.ticks(1.0 / 60);
        // Another state means he is no longer in free flight, so the pass would time a different
        // kind of step; the benchmark stops with an error instead.
        if (hero.getState() != StickablePhysicObject::STATE_FALLING) {
            state.SkipWithError("the hero touched something");
            break;
        }
        benchmark::DoNotOptimize(hero.getPosition());
    }
    // Counts everything in the scene: 40 wheels, 6 walls and 20 coins, 66 in all.
    state.counters["obstacles"] = static_cast<double>(screen.obstacles.size());
}
BENCHMARK(BM_PhysicsStepHeroFalling);

// The hero carried by a wheel: every wheel turns, the coins are tested at his place on the rim.
void BM_PhysicsStepHeroCarried(benchmark::State& state) {
    Screen screen;
    // The cast is unchecked and relies on the wheels being added first; obstacle 0 is a basic
    // wheel centred on (30, 30).
    auto wheel = std::static_pointer_cast<AWheel>(screen.obstacles[0]);
    // 18 from the centre of the wheel, 4 beyond its radius.
    screen.hero->setPosition(fw::Point(30, 12));
    wheel->stick(screen.hero);
    // Nothing is put back between passes, unlike in the falling case: each step goes on from where
    // the last one left the hero.
    for (auto _ : state) {
        screen.engine.ticks(1.0 / 60);
        benchmark::DoNotOptimize(screen.hero->getPosition());
    }
}
BENCHMARK(BM_PhysicsStepHeroCarried);

}  // namespace

BENCHMARK_MAIN();
