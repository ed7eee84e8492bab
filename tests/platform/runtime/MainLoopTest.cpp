#include "platform/runtime/MainLoop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/UncaughtErrors.h"

namespace {

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::UncaughtErrors::setHandler([this](const fw::UncaughtError& e) { errors.push_back(e.message); });
    }
    void TearDown() override { fw::UncaughtErrors::setHandler(nullptr); }

    fw::MainLoop loop;
    std::vector<std::string> ran;
    std::vector<std::string> errors;
};

TEST_F(MainLoopTest, TasksRunOnPumpInDueThenPostingOrder) {
    loop.post([&] { ran.push_back("late"); }, 50);
    loop.post([&] { ran.push_back("first"); });
    loop.post([&] { ran.push_back("second"); });
    loop.post([&] { ran.push_back("mid"); }, 20);
    EXPECT_TRUE(ran.empty());  // never inside post
    loop.pump(0);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    loop.pump(49);
    EXPECT_EQ(ran.back(), "mid");
    loop.pump(50);
    EXPECT_EQ(ran.back(), "late");
    EXPECT_EQ(loop.pendingTasks(), 0u);
}

TEST_F(MainLoopTest, TaskPostedDuringPumpWaitsForTheNextPump) {
    std::function<void()> again = [&] {
        ran.push_back("tick");
        loop.post(again);
    };
    loop.post(again);
    loop.pump(0);
    EXPECT_EQ(ran.size(), 1u);
    loop.pump(16);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(MainLoopTest, CancelledTaskNeverRuns) {
    auto id = loop.post([&] { ran.push_back("x"); }, 10);
    EXPECT_TRUE(loop.cancel(id));
    EXPECT_FALSE(loop.cancel(id));
    loop.pump(100);
    EXPECT_TRUE(ran.empty());
}

TEST_F(MainLoopTest, ThrowingTaskGoesToTheHandlerAndTheLoopGoesOn) {
    loop.post([] { throw std::runtime_error("boom"); });
    loop.post([] { throw 42; });
    loop.post([&] { ran.push_back("after"); });
    loop.addPoller([] { throw std::logic_error("poll failed"); });
    loop.pump(0);
    EXPECT_EQ(errors, (std::vector<std::string>{"poll failed", "boom", "42"}));
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
}

TEST(UncaughtErrorsTest, EveryThrownValueReachesTheOneHandler) {
    std::vector<fw::UncaughtError> seen;
    fw::UncaughtErrors::setHandler([&](const fw::UncaughtError& e) { seen.push_back(e); });
    EXPECT_FALSE(fw::UncaughtErrors::guard([] { throw std::out_of_range("index"); }));
    EXPECT_FALSE(fw::UncaughtErrors::guard([] { throw "text"; }));
    EXPECT_FALSE(fw::UncaughtErrors::guard([] { throw 3.5; }));
    EXPECT_TRUE(fw::UncaughtErrors::guard([] {}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, "index");
    EXPECT_EQ(seen[0].id, "none");
    EXPECT_EQ(seen[0].stack, "none");
    EXPECT_EQ(seen[1].message, "text");
    EXPECT_EQ(seen[2].message, "unknown thrown value");

    // A handler that throws itself does not escape guard.
    fw::UncaughtErrors::setHandler([](const fw::UncaughtError&) { throw std::runtime_error("again"); });
    EXPECT_FALSE(fw::UncaughtErrors::guard([] { throw std::runtime_error("first"); }));
    fw::UncaughtErrors::setHandler(nullptr);
}

}  // namespace
