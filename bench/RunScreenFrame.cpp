// One whole frame of the run screen at 854 x 480 on the software renderer (the screen's and the run
// controller's frame work, the six background layers, the level and the HUD drawn by the headless
// backend), beside one frame of the bare level screen (the level alone over a plain sky). A frame must stay
// well under 16.7 ms for the run to play at 60 frames a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "CopyFloor.h"

#include "game/core/BareLevelScreen.h"
#include "game/obstacle/wheel/WheelKinds.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/game/GameController.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"
#include "orvid/screens/GameScreen.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/engine/Engine.h"
#include "platform/render/SoftwareRenderer.h"
#include "support/run/RunScene.h"
#include "utils/Assets.h"

namespace {

constexpr double kStageWidth = 320.0 * 854 / 480;

void BM_BareLevelFrame(benchmark::State& state) {
    // The edition's level holds its checkpoints.
    zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
    const std::filesystem::path app = ZINDO_APP_DIR;
    if (!std::filesystem::exists(app / "levels" / "orvid.json")) {
        state.SkipWithError("build/app/levels/orvid.json is missing: build bake_levels");
        return;
    }
    fw::Engine engine(kStageWidth, 320, 0x6EC6FF);
    engine.setWindowSize(854, 480);
    fw::HeadlessBackend backend(854, 480);
    auto screen =
        std::make_shared<zindo::BareLevelScreen>(app, app / "levels" / "orvid.json", 1, kStageWidth, 320, 60);
    engine.setRoot(screen);
    screen->start();
    for (int i = 0; i < 150; ++i) {
        engine.advanceFrame(1.0 / 60);
    }
    for (auto _ : state) {
        engine.advanceFrame(1.0 / 60);
        engine.render(backend.renderTarget());
    }
    engine.setRoot(nullptr);
}
BENCHMARK(BM_BareLevelFrame)->Unit(benchmark::kMillisecond);

void BM_RunScreenFrame(benchmark::State& state) {
    zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
    try {
        zindo::test::RunScene scene(kStageWidth);
        scene.ts.engine().setWindowSize(854, 480);
        fw::HeadlessBackend backend(854, 480);
        auto& screen = scene.show();
        // Past the fade-in and the first bubble's pause: the hero riding the first wheel, the HUD up.
        scene.frames(150);
        screen.controller()->touchBegan();
        scene.frames(10);
        for (auto _ : state) {
            scene.ts.engine().advanceFrame(1.0 / 60);
            scene.ts.engine().render(backend.renderTarget());
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_RunScreenFrame)->Unit(benchmark::kMillisecond);

// The run screen past its start with `wheels` more wheels over it, each made as a basic wheel is: the
// turning base, the face, the pupil and the mouth.
struct RunFrame {
    explicit RunFrame(int wheels) {
        scene.ts.engine().setWindowSize(854, 480);
        auto& screen = scene.show();
        scene.frames(150);
        screen.controller()->touchBegan();
        scene.frames(10);
        const auto& assets = zindo::Assets::assets();
        auto layer = std::make_shared<fw::Sprite>();
        for (int i = 0; i < wheels; ++i) {
            auto wheel = layer->addChild(std::make_shared<fw::Sprite>());
            wheel->setPosition(20 + (i * 37) % 530, 20 + (i * 53) % 280);
            const double scale = 0.25;
            for (const char* name : {"basicWheelBG", "face_01", "eyePupil", "wheelMouth_01_00"}) {
                auto picture = wheel->addChild(std::make_shared<fw::Image>(assets->getTexture(name)));
                picture->setPivot(picture->width() / 2, picture->height() / 2);
                picture->setScale(scale);
                if (std::string(name) == "basicWheelBG") {
                    bases.push_back(picture);
                }
            }
        }
        screen.addChild(layer);
    }
    void frame() {
        for (auto& base : bases) {
            base->setRotation(base->rotation() + 0.05);
        }
        scene.ts.engine().advanceFrame(1.0 / 60);
        scene.ts.engine().render(renderer);
    }
    zindo::test::RunScene scene{kStageWidth};
    fw::SoftwareRenderer renderer{854, 480};
    std::vector<std::shared_ptr<fw::DisplayObject>> bases;
};

void BM_RunScreenWheels(benchmark::State& state) {
    zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
    try {
        const int wheels = static_cast<int>(state.range(0));
        int bareDraws = 0;
        {
            RunFrame bare(0);  // one application at a time
            bare.frame();
            bareDraws = bare.renderer.lastDrawCalls();
        }
        RunFrame run(wheels);
        run.frame();
        const int draws = run.renderer.lastDrawCalls();
        for (auto _ : state) {
            run.frame();
        }
        state.counters["draws"] = draws;
        state.counters["quads"] =
            static_cast<double>(run.scene.ts.engine().batcher().drawList().quadFlags.size());
        if (wheels > 0) {
            state.counters["draws_per_wheel"] = static_cast<double>(draws - bareDraws) / wheels;
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_RunScreenWheels)->Arg(0)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The run screen's drawing alone, and the floor: the same pictures copied by a bare SDL program.
void BM_RunScreenDraw(benchmark::State& state) {
    zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
    try {
        RunFrame run(0);
        run.frame();
        const fw::DrawList list = run.scene.ts.engine().batcher().drawList();
        for (auto _ : state) {
            run.renderer.draw(list);
        }
        state.counters["rects"] = run.renderer.lastRectQuads();
        state.counters["triangle_quads"] = run.renderer.lastTriangleQuads();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_RunScreenDraw)->Unit(benchmark::kMillisecond);

void BM_RunScreenFloor(benchmark::State& state) {
    zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
    try {
        RunFrame run(0);
        run.frame();
        zindo::bench::CopyFloor floor(run.scene.ts.engine().batcher().drawList(), 854, 480);
        for (auto _ : state) {
            floor.draw();
        }
        state.counters["copies"] = static_cast<double>(floor.copies());
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_RunScreenFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
