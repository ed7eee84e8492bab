/*
 * Checks a task loop that runs nothing by itself: work is posted with an optional delay, and a
 * pump call carrying the current time in milliseconds runs what is due. Time comes from the tests
 * alone, so no test sleeps. The fixture collects the messages of exceptions that escape tasks and
 * pollers, and a separate test covers how thrown values are turned into those messages.
 */
#include "platform/runtime/MainLoop.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/UncaughtErrors.h"
#include "platform/runtime/UncaughtError.h"

namespace {

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::UncaughtErrors::setHandler([this](const std::string&, std::exception_ptr e) {
            errors.push_back(fw::UncaughtError::from(e).message);
        });
    }
    // The handler holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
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
    // At 49 the task due at 20 runs while the one due at 50 waits; the pump at exactly 50 then
    // runs it, so the due time is inclusive.
    loop.pump(49);
    EXPECT_EQ(ran.back(), "mid");
    loop.pump(50);
    EXPECT_EQ(ran.back(), "late");
    EXPECT_EQ(loop.pendingTasks(), 0u);
}

TEST_F(MainLoopTest, TaskPostedDuringPumpWaitsForTheNextPump) {
    // The function captures itself by reference to post itself again, so it must outlive the
    // pumps. If a pump also ran tasks posted during it, this one would never end.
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
    // The poller was added last yet fails first, because a pump runs pollers before tasks.
    EXPECT_EQ(errors, (std::vector<std::string>{"poll failed", "boom", "42"}));
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
}

TEST(UncaughtErrorTest, PartsOfEveryKindOfThrownValue) {
    auto parts = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return fw::UncaughtError::from(std::current_exception());
        }
        return fw::UncaughtError{};
    };
    auto plain = parts([] { throw std::out_of_range("index"); });
    EXPECT_EQ(plain.message, "index");
    EXPECT_EQ(plain.id, "none");
    EXPECT_EQ(plain.stack, "none");
    auto coded =
        parts([] { throw std::system_error(std::make_error_code(std::errc::no_space_on_device), "disk"); });
    // A system_error supplies its numeric code as the id, whereas the plain exception above has
    // none.
    EXPECT_EQ(coded.id, std::to_string(static_cast<int>(std::errc::no_space_on_device)));
    EXPECT_EQ(parts([] { throw "text"; }).message, "text");
    EXPECT_EQ(parts([] { throw 3.5; }).message, "unknown thrown value");
    EXPECT_EQ(fw::UncaughtError::from(nullptr).message, "none");
}

TEST_F(MainLoopTest, AHugeDelayWaitsForeverInsteadOfWrappingIntoThePast) {
    loop.pump(1000);
    // Adding the largest delay to the current time of 1000 would overflow into a negative due time
    // and run the task at once. The due time stops at the maximum instead.
    loop.post([this] { ran.push_back("late"); }, std::numeric_limits<std::int64_t>::max());
    loop.pump(2000);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(loop.nextDueMs(), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
