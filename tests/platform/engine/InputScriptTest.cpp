/*
 * Turns small text scripts into engine input and checks both the refusals and the timing. Bad text
 * must throw an error that begins with the script's name and line, and a path that cannot be read
 * as a script must throw too. A good script is applied once per frame, just before the engine
 * advances, and the events that come out are logged against the frame counter.
 */
#include "platform/engine/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/engine/Engine.h"

namespace {

TEST(InputScriptTest, MalformedLinesNameFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"10 jump 1 2", "taps.txt:1: unknown action"},
        {"# fine\n\nx tap 1 2", "taps.txt:3: bad frame number"},
        {"0 tap 1 2", "taps.txt:1: bad frame number"},
        {"-1s tap 1 2", "taps.txt:1: bad time"},
        {"5 tap 1", "taps.txt:1: \"tap\" needs x and y"},
        {"5 back now", "taps.txt:1: \"back\" takes no arguments"},
        {"5", "taps.txt:1: missing action"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            fw::InputScript::parse(text, "taps.txt");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // rfind with position 0 can match only at the start, so this is a prefix test: the
            // message may go on after the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(fw::InputScript::load("/nonexistent/taps.txt"), std::runtime_error);
    // A folder opens as a stream that reads nothing: refused rather than taken for an empty script.
    try {
        fw::InputScript::load(ZINDO_FIXTURES_DIR);
        ADD_FAILURE() << "a folder was taken for a script";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("it is a folder"), std::string::npos) << e.what();
    }
}

TEST(InputScriptTest, CommandsArriveAtTheirFramesAndTimes) {
    fw::Engine engine(480, 320);
    auto root = std::make_shared<fw::Sprite>();
    auto pad = root->addChild(std::make_shared<fw::Quad>(480, 320));
    engine.setRoot(root);
    std::vector<std::string> log;
    int frame = 0;
    // The pad covers the whole 480 x 320 stage, so each scripted point hits it. frame is captured
    // by reference, so an entry carries the loop's current number.
    pad->addEventListener(fw::TouchEvent::TOUCH, [&](fw::Event& e) {
        const fw::Touch& t = fw::TouchEvent::from(e)->touches().front();
        const char* phase = t.phase() == fw::TouchPhase::Began   ? "down"
                            : t.phase() == fw::TouchPhase::Ended ? "up"
                                                                 : "move";
        log.push_back(std::to_string(frame) + " " + phase + " " +
                      std::to_string(static_cast<int>(t.globalX())));
    });
    engine.backKey().add([&] { log.push_back(std::to_string(frame) + " back"); });
    auto script = fw::InputScript::parse(
        "2 tap 10 20  # a tap\n0.1s down 30 40\n8 move 50 60\n8 up 50 60\n9 back\n", "s");
    const double step = 1.0 / 60.0;
    for (frame = 1; frame <= 10; ++frame) {
        script.apply(engine, frame, frame * step);
        engine.advanceFrame(step);
    }
    // The tap goes down on frame 2 and comes up by itself on frame 3. The time 0.1s falls on frame
    // 6, as 6/60 = 0.1 while 5/60 is still short of it. Two commands on frame 8 stay separate and
    // in script order.
    EXPECT_EQ(log, (std::vector<std::string>{"2 down 10", "3 up 10", "6 down 30", "8 move 50", "8 up 50",
                                             "9 back"}));
    EXPECT_TRUE(script.finished());
}

}  // namespace
