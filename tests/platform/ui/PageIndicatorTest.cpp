#include "platform/ui/PageIndicator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/Image.h"
#include "support/TestStage.h"

namespace {

TEST(PageIndicatorTest, SymbolsInARowAndATapChoosesThePage) {
    zindo::test::TestStage ts;
    auto off = fw::Texture::fromColor(10, 10, 0xFF808080);
    auto on = fw::Texture::fromColor(14, 14, 0xFFFFFFFF);
    auto indicator = std::make_shared<fw::PageIndicator>(off, on);
    indicator->setGap(10);
    indicator->setPadding(6);
    indicator->setPageCount(4);
    indicator->setPosition(100, 200);
    std::vector<int> changes;
    indicator->addEventListener(fw::Event::CHANGE,
                                [&](fw::Event&) { changes.push_back(indicator->selectedIndex()); });
    ts.setRoot(indicator);
    ts.step();
    // 6 + 14 + 3 x (10 + 10) + 6 wide, 6 + 14 + 6 high; the smaller symbols centred across.
    EXPECT_DOUBLE_EQ(indicator->width(), 86);
    EXPECT_DOUBLE_EQ(indicator->height(), 26);
    EXPECT_EQ(dynamic_cast<fw::Image&>(*indicator->symbolAt(0)).texture(), on);
    EXPECT_EQ(ts.globalPosition(*indicator->symbolAt(1)), fw::Point(100 + 30, 200 + 8));

    ts.tapAt(100 + 30 + 5, 210);  // on the second symbol
    ts.tapAt(100 + 84, 202);      // in the padding after the last one
    ts.tapAt(100 + 84, 202);      // again: no change
    EXPECT_EQ(changes, (std::vector<int>{1, 3}));
    EXPECT_EQ(dynamic_cast<fw::Image&>(*indicator->symbolAt(3)).texture(), on);
    EXPECT_EQ(dynamic_cast<fw::Image&>(*indicator->symbolAt(1)).texture(), off);

    indicator->setSelectedIndex(9);  // clamped to the last page: no change
    indicator->setPageCount(2);      // the selection follows into the pages left
    EXPECT_EQ(changes, (std::vector<int>{1, 3, 1}));
}

}  // namespace
