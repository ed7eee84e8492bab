/*
 * Checks when a control validates and what a draw is told. The probe logs its initialization and
 * its draws with their invalidation flags, and the tests compare that log after stepping frames or
 * calling validate(). It can also ask for a further pass or throw from inside draw, which shows
 * how repeated passes and errors are handled.
 */
#include "platform/ui/Control.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/UncaughtErrors.h"
#include "platform/ui/ListItemRenderer.h"
#include "support/TestStage.h"

namespace {

// Records each draw with the flags it saw; can ask for another pass or fail.
class Probe : public fw::ListItemRenderer {
public:
    std::vector<std::string> log;
    bool again = false;
    bool fail = false;

protected:
    void initialize() override { log.push_back("initialize"); }
    void draw() override {
        std::string seen;
        // Flags are joined in this fixed order, so "data+selected+size" does not depend on the
        // order of the invalidations.
        for (const char* f : {INVALIDATION_DATA, INVALIDATION_SELECTED, INVALIDATION_SIZE}) {
            if (isInvalid(f)) {
                seen += std::string(seen.empty() ? "" : "+") + f;
            }
        }
        log.push_back("draw " + seen);
        if (again) {
            // Cleared before invalidating, so the request is made once; otherwise each pass would
            // ask for another.
            again = false;
            invalidate(INVALIDATION_SIZE);
        }
        if (fail) {
            throw std::runtime_error("commitData() must be override");
        }
    }
};

TEST(ControlTest, ValidatesOnceOnStageAndThenOnlyWhatChanged) {
    zindo::test::TestStage ts;
    auto p = std::make_shared<Probe>();
    ts.setRoot(p);
    ts.step(3);
    EXPECT_EQ(p->log, (std::vector<std::string>{"initialize", "draw data+selected+size"}));

    p->log.clear();
    p->setIndex(4);
    p->setIndex(4);
    p->again = true;  // asks for a size pass from inside draw
    ts.step();
    ts.step();
    ts.step();
    EXPECT_EQ(p->log, (std::vector<std::string>{"draw data", "draw size"}));

    p->log.clear();
    int changes = 0;
    p->addEventListener(fw::Event::CHANGE, [&](fw::Event&) { ++changes; });
    p->setIsSelected(true);
    p->setIsSelected(true);
    // Draws at once, without waiting for a frame.
    p->validate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p->log, (std::vector<std::string>{"draw selected"}));
}

TEST(ControlTest, AFailingDrawReachesTheErrorHandlerOnce) {
    zindo::test::TestStage ts;
    std::vector<std::string> errors;
    auto previous = fw::UncaughtErrors::setHandler(
        [&](const std::string&, std::exception_ptr e) { errors.push_back(fw::UncaughtErrors::describe(e)); });
    auto p = std::make_shared<Probe>();
    ts.setRoot(p);
    ts.step();
    // Set after the first frame so that the initial draw succeeds. It stays set, so a draw retried
    // on the later frames would add a second error.
    p->fail = true;
    p->setData(fw::ListItem(std::make_shared<int>(1)));
    ts.step(3);
    // Put back before the assertions: a failing ASSERT returns from the test, and the handler
    // refers to the local error list.
    fw::UncaughtErrors::setHandler(previous);
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("commitData() must be override"), std::string::npos);
}

}  // namespace
