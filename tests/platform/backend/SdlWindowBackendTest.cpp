/*
 * Pushes SDL events into the queue and checks what the engine reports for them, all through one
 * log that records the order as well as the content. Polling the backend takes events from the
 * queue and hands them to the engine; advancing a frame and rendering then complete one turn of
 * the main loop. Polling returns true while the program should go on and false once a quit event
 * has arrived.
 */
#include "platform/backend/sdl/SdlWindowBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/engine/Engine.h"

namespace {

// Runs on SDL's offscreen "dummy" video driver, so no display is needed; events are pushed into
// SDL's queue as the window system would.
class SdlWindowBackendTest : public ::testing::Test {
protected:
    // Has to run before the backend is made, because SDL reads the variable when its video part
    // starts. The last argument replaces a value already set in the environment.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    static void push(const SDL_Event& e) {
        // SDL_PushEvent takes a pointer to non-const and copies the event into the queue, so the
        // caller may reuse its own event at once.
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
    }
};

TEST_F(SdlWindowBackendTest, MouseFocusAndKeysReachTheEngine) {
    fw::Engine engine(427, 240);
    fw::SdlWindowBackend backend("test", 854, 480);
    auto root = std::make_shared<fw::Sprite>();
    auto pad = root->addChild(std::make_shared<fw::Quad>(427, 240));
    engine.setRoot(root);
    std::vector<std::string> log;
    pad->addEventListener(fw::TouchEvent::TOUCH, [&](fw::Event& e) {
        const fw::Touch& t = fw::TouchEvent::from(e)->touches().front();
        // Indexed by the phase's number, so the words must stay in the order of the enum and cover
        // each of its values.
        const char* names[] = {"hover", "began", "moved", "ended"};
        log.push_back(std::string(names[static_cast<int>(t.phase())]) + " " + std::to_string(t.id()) + " " +
                      std::to_string(static_cast<int>(t.globalX())) + "," +
                      std::to_string(static_cast<int>(t.globalY())));
    });
    engine.deactivated().add([&] { log.push_back("deactivated"); });
    engine.activated().add([&] { log.push_back("activated"); });
    engine.backKey().add([&] { log.push_back("back"); });
    ASSERT_TRUE(backend.pollEvents(engine));  // drain the window's own start-up events
    log.clear();

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 200;
    e.button.y = 100;
    push(e);
    // The event is a union: clearing it keeps the fields of the last event from showing up in the
    // next.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 210;
    e.motion.y = 120;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 210;
    e.button.y = 120;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    ASSERT_TRUE(backend.pollEvents(engine));
    // The mouse events were pushed first but are expected last in the log: key and focus changes
    // are reported ahead of them, and touches keep their own order. A press at 200,100 in the
    // window becomes 100,50 on the stage.
    engine.advanceFrame(backend.nextFrame());
    // The window is 854 x 480 pixels over a 427 x 240 stage: positions halve.
    EXPECT_EQ(log, (std::vector<std::string>{"back", "deactivated", "activated", "began 0 100,50",
                                             "moved 0 105,60", "ended 0 105,60"}));
    engine.render(backend.renderTarget());

    e = {};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_FALSE(backend.pollEvents(engine));
}

}  // namespace
