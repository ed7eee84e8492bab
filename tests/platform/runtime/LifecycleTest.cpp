/*
 * Drives a lifecycle object through activation, invocation and a back press, and records what its
 * listeners hear. Repeating a state stays silent, and an exception from a listener ends up in the
 * shared error handler, prefixed with the signal it came from, instead of reaching the caller.
 */
#include "platform/runtime/Lifecycle.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/UncaughtErrors.h"

namespace {

TEST(LifecycleTest, AnnouncesRealChangesAndSurvivesAFailingListener) {
    std::vector<std::string> errors;
    auto previous = fw::UncaughtErrors::setHandler([&](const std::string& where, std::exception_ptr e) {
        errors.push_back(where + ": " + fw::UncaughtErrors::describe(e));
    });
    fw::Lifecycle lifecycle;
    std::vector<std::string> heard;
    lifecycle.activated.add([&] { heard.push_back("activate"); });
    lifecycle.deactivated.add([&] { heard.push_back("deactivate"); });
    lifecycle.backKey.add([&]() { throw std::runtime_error("back handler failed"); });
    lifecycle.invoked.add(
        [&](const std::vector<std::string>& args) { heard.push_back("invoke " + args.at(0)); });

    // Together with the second deactivate below, this adds nothing to the record: four state calls
    // leave two entries.
    lifecycle.activate();  // already active
    lifecycle.deactivate();
    lifecycle.deactivate();
    lifecycle.activate();
    lifecycle.invoke({"zindohop://map"});
    lifecycle.pressBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "activate", "invoke zindohop://map"}));
    EXPECT_EQ(lifecycle.arguments(), std::vector<std::string>{"zindohop://map"});
    EXPECT_EQ(errors, std::vector<std::string>{"back key: back handler failed"});
    // The installed handler refers to the local errors vector, so it has to go before that vector
    // does.
    fw::UncaughtErrors::setHandler(previous);
}

}  // namespace
