/*
 * Exercises the scrolling list from layout arithmetic up to touches and drawing. Two helpers build
 * the rows and the horizontal lists, and a box renderer stands for an item and records what it was
 * given to show. The first tests read positions from a list without a stage, setting the scroll
 * position directly or jumping to a page. The touch tests put a list on a test stage, queue one
 * touch phase per frame and advance time until settling or gliding is over before they compare
 * positions. The last ones cover recycling of renderers, selection, and clipping to the viewport.
 */
#include "platform/ui/List.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/render/RenderBatcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/TiledRowsLayout.h"
#include "platform/ui/VerticalLayout.h"
#include "support/TestStage.h"

namespace {

using fw::List;

struct Row {
    int n = 0;
};

// A renderer of a fixed size that counts how often it shows its data, with a button inside.
class BoxRenderer : public fw::ListItemRenderer {
public:
    BoxRenderer(double w, double h) {
        setSize(w, h);
        auto bg = addChild(std::make_shared<fw::Quad>(w, h, 0x336699));
        (void)bg;
        // The button covers 5..25 in both directions; tests press it there, or tap at x 150 to hit
        // the item beside it.
        button = addChild(std::make_shared<fw::Button>(fw::Texture::fromColor(20, 20, 0xFFFFFFFF)));
        button->setPosition(5, 5);
    }
    int commits = 0;
    int shownN = -1;
    std::shared_ptr<fw::Button> button;

protected:
    void draw() override {
        // Draws for size or selection alone are not counted, so commits tells how often the data
        // was shown.
        if (isInvalid(INVALIDATION_DATA)) {
            ++commits;
            auto row = data().as<Row>();
            EXPECT_NE(row, nullptr) << "a renderer is drawn only once it has its item";
            shownN = row ? row->n : -1;
        }
    }
};

// Makes fresh objects on each call, numbered from first: rows(5, 10) gives 10 to 14. The results
// of two calls share no record, so setting one after the other is new data to a list.
std::vector<std::shared_ptr<Row>> rows(int count, int first = 0) {
    std::vector<std::shared_ptr<Row>> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(std::make_shared<Row>(Row{first + i}));
    }
    return out;
}

// Builds a one-row list with the same padding left and right, so that the first and last item can
// be centred. A pageWidth of 0 makes a page as wide as the viewport.
std::shared_ptr<List> horizontalList(double viewport, double height, double item, double gap, double padding,
                                     int count, double pageWidth) {
    auto list = std::make_shared<List>();
    list->setSize(viewport, height);
    auto layout = std::make_shared<fw::HorizontalLayout>();
    layout->setGap(gap);
    layout->setPadding(0, padding, 0, padding);
    layout->setVerticalAlign(fw::ListLayout::VerticalAlign::Middle);
    list->setLayout(layout);
    list->setItemRendererFactory([item] { return std::make_shared<BoxRenderer>(item, item); });
    list->setItems(rows(count));
    list->setSnapToPages(true);
    list->setPageWidth(pageWidth);
    list->setVerticalScrollPolicy(fw::ScrollPolicy::Off);
    return list;
}

TEST(ListTest, PagingArithmetic) {
    struct Probe {
        double position;
        int page;
    };
    struct Case {
        const char* name;
        double viewport, item, gap, padding;
        int count;
        double pageWidth;
        double max;
        int pages;
        std::vector<Probe> probes;
        std::vector<std::pair<int, double>> scrollTo;  // page asked for -> position reached
    };
    // The maximum position is the content width less the viewport, but not below 0. First case: 2
    // x 159 padding + 6 x 162 + 5 x 2 = 1300, less 480 is 820, which is 5 x 164, so there are six
    // pages. The page index changes halfway, at 82: position 81 is page 0 and 83 is page 1. In the
    // third case the content is 5 x 90 + 4 x 10 = 490, so the maximum is 290 and the pages start
    // at 0, 200 and 290.
    const Case cases[] = {
        {"one card per page, centred (480 wide, cards 162, gap 2, pages 164)",
         480,
         162,
         2,
         (480 - 162) / 2.0,
         6,
         164,
         820,
         6,
         {{0, 0}, {81, 0}, {83, 1}, {164, 1}, {700, 4}, {820, 5}},
         {{1, 164}, {5, 820}, {9, 820}, {-1, 0}}},
        {"ten entries of 150, gap 12, pages 162 (568 wide)",
         568,
         150,
         12,
         (568 - 150) / 2.0,
         10,
         162,
         1458,
         10,
         {{162 * 3, 3}, {1458, 9}, {1457.5, 9}},
         {{3, 486}, {9, 1458}}},
        {"pages of the viewport, last page short",
         200,
         90,
         10,
         0,
         5,
         0,
         290,
         3,
         {{99, 0}, {101, 1}, {250, 1}, {289, 1}, {290, 2}},
         {{1, 200}, {2, 290}}},
        {"exact multiple of the page", 100, 100, 0, 0, 3, 0, 200, 3, {{100, 1}, {200, 2}}, {{2, 200}}},
        {"content inside the viewport", 200, 50, 0, 0, 2, 0, 0, 1, {{0, 0}}, {{3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = horizontalList(c.viewport, 200, c.item, c.gap, c.padding, c.count, c.pageWidth);
        EXPECT_DOUBLE_EQ(list->maxHorizontalScrollPosition(), c.max);
        EXPECT_EQ(list->horizontalPageCount(), c.pages);
        for (const Probe& p : c.probes) {
            // With a short last page, 250 and 289 still count as page 1; page 2 is reported at the
            // end position, 290.
            list->setHorizontalScrollPosition(p.position);
            EXPECT_EQ(list->horizontalPageIndex(), p.page) << "at " << p.position;
        }
        for (const auto& [page, position] : c.scrollTo) {
            // Duration 0 jumps at once, so the position can be read on the next line. Pages out of
            // range are clamped: 9 leads to the last position and -1 to 0.
            list->scrollToPageIndex(page, 0.0);
            EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), position) << "page " << page;
        }
    }
}

TEST(ListTest, TiledRowsFillPagesLaidSideBySide) {
    // Five columns and three rows of 78-point tiles on a 568 x 320 stage, 25 tiles: two pages.
    auto list = std::make_shared<List>();
    list->setSize(568, 320);
    auto layout = std::make_shared<fw::TiledRowsLayout>();
    layout->setHorizontalGap(5);
    // Five tiles and four gaps take 410 of the width, leaving 158, or 79 on each side. Downwards
    // 17.2 + 3 x 78 + 68.8 is exactly 320, so three rows fit and a page holds 15 tiles.
    layout->setPadding(17.2, (568 - (5 * 78 + 4 * 5)) / 2.0, 68.8, (568 - (5 * 78 + 4 * 5)) / 2.0);
    list->setLayout(layout);
    list->setItemRendererFactory([] { return std::make_shared<BoxRenderer>(78, 78); });
    list->setItems(rows(25));
    list->setSnapToPages(true);
    EXPECT_EQ(list->horizontalPageCount(), 2);
    EXPECT_DOUBLE_EQ(list->maxHorizontalScrollPosition(), 568);
    struct Spot {
        int index;
        double x, y;
    };
    // Columns are 83 apart (tile plus gap) and rows 78. Tile 15 opens the second page, at 568 +
    // 79. Tile 24 is the tenth there, so it sits in row 1, column 4, counted from 0: x is 568 + 79
    // + 4 x 83 and y is 17.2 + 78.
    for (const Spot& s : {Spot{0, 79, 17.2}, Spot{4, 79 + 4 * 83, 17.2}, Spot{14, 79 + 4 * 83, 17.2 + 2 * 78},
                          Spot{15, 568 + 79, 17.2}, Spot{24, 568 + 79 + 4 * 83, 17.2 + 78}}) {
        SCOPED_TRACE(s.index);
        EXPECT_NEAR(list->itemRendererAt(s.index)->x(), s.x, 1e-9);
        EXPECT_NEAR(list->itemRendererAt(s.index)->y(), s.y, 1e-9);
    }
    list->scrollToPageIndex(1, 0.0);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 568);
}

class ListTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Six cards with pages at 0, 164, 328, 492, 656 and 820. The list is moved down to y
        // 60..260, so the drags at y 160 run through its middle.
        list = horizontalList(480, 200, 162, 2, (480 - 162) / 2.0, 6, 164);
        list->setY(60);
        list->addEventListener(List::SCROLL,
                               [this](fw::Event&) { positions.push_back(list->horizontalScrollPosition()); });
        ts.setRoot(list);
        ts.step();
    }
    // Moves a finger from x0 to x1 (at y 160) in `frames` frames, one move per frame, then lifts it.
    void drag(double x0, double x1, int frames) {
        ts.engine().queueStageTouch(1, fw::TouchPhase::Began, x0, 160);
        ts.step();
        for (int i = 1; i <= frames; ++i) {
            // The number of frames sets the speed: 100 points in 40 frames are 2.5 a frame, 40
            // points in 2 frames are 20. The last move lands exactly on x1.
            ts.engine().queueStageTouch(1, fw::TouchPhase::Moved, x0 + (x1 - x0) * i / frames, 160);
            ts.step();
        }
        ts.engine().queueStageTouch(1, fw::TouchPhase::Ended, x1, 160);
        ts.step();
    }
    zindo::test::TestStage ts;
    std::shared_ptr<List> list;
    std::vector<double> positions;
};

TEST_F(ListTouchTest, DragsSnapToPagesAndThrowsTurnOnePage) {
    drag(300, 200, 40);  // slowly, 90 points past the threshold: nearer page 1
    // Time runs a little past the settling duration so that the last step is included. The 90
    // points scrolled are more than 82, half of a page, hence page 1.
    ts.advance(List::PAGE_SETTLE_DURATION + 0.05);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 164);
    EXPECT_EQ(list->horizontalPageIndex(), 1);
    ASSERT_FALSE(positions.empty());
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));

    drag(300, 260, 40);  // slowly and not far: back to the page it left
    ts.advance(List::PAGE_SETTLE_DURATION + 0.05);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 164);

    drag(300, 260, 2);  // a flick of 40 points: on to the next page
    ts.advance(List::PAGE_SETTLE_DURATION + 0.05);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 328);
    drag(200, 240, 2);  // and back
    ts.advance(List::PAGE_SETTLE_DURATION + 0.05);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 164);
}

TEST_F(ListTouchTest, NoElasticEdges) {
    drag(100, 400, 30);  // past the start
    for (double p : positions) {
        EXPECT_GE(p, 0.0);
    }
    ts.advance(1.0);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 0);

    list->scrollToPageIndex(5, 0.0);
    positions.clear();
    drag(400, 50, 5);  // a flick past the end
    ts.advance(1.0);
    for (double p : positions) {
        EXPECT_LE(p, 820.0);
    }
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 820);
}

TEST_F(ListTouchTest, AnimatedScrollReachesThePageAndReportsEveryStep) {
    list->scrollToPageIndex(3, 0.5);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 0) << "animated: starts on the next frames";
    ts.advance(0.25);
    double halfway = list->horizontalScrollPosition();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 492);
    // Together with the quarter second above this exceeds the 0.5 of the animation, so page 3, at
    // 3 x 164 = 492, is reached.
    ts.advance(0.3);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 492);
    EXPECT_GE(positions.size(), 20u);
    EXPECT_DOUBLE_EQ(positions.back(), 492);
    size_t count = positions.size();
    ts.step(5);
    EXPECT_EQ(positions.size(), count) << "no scroll events once it stands still";
}

TEST_F(ListTouchTest, ADragCancelsThePressOnAnItemAndATapStillWorks) {
    auto* renderer = static_cast<BoxRenderer*>(list->itemRendererAt(0));
    int triggered = 0;
    renderer->button->addEventListener(fw::Event::TRIGGERED, [&](fw::Event&) { ++triggered; });
    fw::Rectangle b = zindo::test::TestStage::globalBounds(*renderer->button);
    double cx = b.x + b.width / 2;
    double cy = b.y + b.height / 2;

    ts.engine().queueStageTouch(1, fw::TouchPhase::Began, cx, cy);
    ts.step();
    EXPECT_TRUE(renderer->button->isPressed());
    // Moving 30 points is beyond the drag threshold, so the list takes the touch and the button
    // gives up its press. Going back over the button and releasing there does not revive it.
    ts.engine().queueStageTouch(1, fw::TouchPhase::Moved, cx - 30, cy);
    ts.step();
    EXPECT_FALSE(renderer->button->isPressed()) << "the list took the touch over";
    ts.engine().queueStageTouch(1, fw::TouchPhase::Moved, cx, cy);
    ts.step();
    ts.engine().queueStageTouch(1, fw::TouchPhase::Ended, cx, cy);
    ts.step();
    EXPECT_EQ(triggered, 0);

    ts.advance(1.0);
    ts.tapAt(cx, cy);
    EXPECT_EQ(triggered, 1);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 0);
}

TEST_F(ListTouchTest, ATouchWhoseItemLeftTheListDoesNotStopTheNextOne) {
    list->scrollToPageIndex(5, 0.0);
    ts.engine().queueStageTouch(1, fw::TouchPhase::Began, 240, 160);  // on item 5
    ts.step();
    ts.engine().queueStageTouch(1, fw::TouchPhase::Moved, 260, 160);
    ts.step();
    // Four items leave a maximum of 318 + 4 x 162 + 3 x 2 - 480 = 492, so the position drops from
    // near 820 to 492 in the middle of the drag.
    list->setItems(rows(4));  // item 5's renderer goes, with the touch's target
    ts.step();
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 492);
    ts.engine().queueStageTouch(1, fw::TouchPhase::Ended, 260, 160);  // never reaches the list
    ts.step();

    // A new touch with the same id as the lost one must start afresh: 492 - 90 = 402, which is
    // nearer to 328 than to 492.
    drag(200, 300, 40);
    ts.advance(List::PAGE_SETTLE_DURATION + 0.05);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 328);
}

TEST(ListThrowTest, AFlickGlidesOnAndAFingerAtRestStopsTheList) {
    zindo::test::TestStage ts;
    auto list = std::make_shared<List>();
    list->setSize(200, 300);
    list->setItemRendererFactory([] { return std::make_shared<BoxRenderer>(200, 50); });
    list->setItems(rows(40));  // 2000 high: up to 1700
    ts.setRoot(list);
    ts.step();
    // The holdFrames pass without a move between the last move and the release; they let the
    // finger's speed fade, so that the release does not throw the list. With 0 the release follows
    // the last move directly.
    auto drag = [&](double y0, double y1, int frames, int holdFrames) {
        ts.engine().queueStageTouch(1, fw::TouchPhase::Began, 150, y0);
        ts.step();
        for (int i = 1; i <= frames; ++i) {
            ts.engine().queueStageTouch(1, fw::TouchPhase::Moved, 150, y0 + (y1 - y0) * i / frames);
            ts.step();
        }
        ts.step(holdFrames);
        ts.engine().queueStageTouch(1, fw::TouchPhase::Ended, 150, y1);
        ts.step();
    };
    drag(250, 150, 30, 10);  // 90 points past the threshold, then the finger rests before it lifts
    double released = list->verticalScrollPosition();
    ts.advance(1.0);
    EXPECT_NEAR(list->verticalScrollPosition(), 90, 1e-9);
    EXPECT_NEAR(released, 90, 1e-9);

    drag(250, 190, 3, 0);  // a flick: 50 points scrolled, then it glides on
    released = list->verticalScrollPosition();
    ts.advance(List::THROW_DURATION + 0.05);
    // The flick itself takes the list from 90 to about 140; the glide must add more than 100 to
    // that and still end within 1700.
    EXPECT_GT(list->verticalScrollPosition(), released + 100);
    EXPECT_LE(list->verticalScrollPosition(), 1700);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 0) << "nothing to scroll across";
}

TEST(ListRenderersTest, RenderersAreRecycledAndShowTheirItemsAgain) {
    auto list = std::make_shared<List>();
    list->setSize(100, 300);
    int made = 0;
    list->setItemRendererFactory([&made] {
        ++made;
        return std::make_shared<BoxRenderer>(100, 40);
    });
    auto first = rows(3);
    list->setItems(first);
    // Without a stage no frame validates the list, so the test calls validate() itself.
    list->validate();
    ASSERT_EQ(made, 3);
    auto r0 = list->itemRenderers()[0];
    EXPECT_EQ(r0->owner(), list.get());
    EXPECT_EQ(list->itemRendererAt(2)->index(), 2);
    EXPECT_NEAR(list->itemRendererAt(2)->y(), 80, 1e-9) << "vertical layout by default";

    list->setItems(rows(5, 10));
    list->validate();
    EXPECT_EQ(made, 5) << "three recycled, two made";
    EXPECT_EQ(list->itemRenderers()[0], r0);
    EXPECT_EQ(static_cast<BoxRenderer&>(*r0).shownN, 10);

    int commitsBefore = static_cast<BoxRenderer&>(*r0).commits;
    auto same = list->dataProvider();
    list->setDataProvider(same);  // the same records again: shown again all the same
    list->validate();
    EXPECT_EQ(static_cast<BoxRenderer&>(*r0).commits, commitsBefore + 1);

    r0->setData(r0->data());  // a renderer given its own data does nothing
    EXPECT_FALSE(r0->isInvalid(fw::Control::INVALIDATION_DATA));

    // Kept so that the renderer can still be looked at after the list has dropped it.
    auto last = list->itemRenderers()[4];
    list->setItems(rows(2));
    list->validate();
    EXPECT_EQ(list->itemRenderers().size(), 2u);
    EXPECT_TRUE(last->isDisposed());
    EXPECT_EQ(last->owner(), nullptr);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 0);
}

TEST(ListRenderersTest, TapSelectsAnItemWithOneChange) {
    zindo::test::TestStage ts;
    auto list = std::make_shared<List>();
    list->setSize(200, 300);
    list->setItemRendererFactory([] { return std::make_shared<BoxRenderer>(200, 50); });
    list->setItems(rows(4));
    int changes = 0;
    list->addEventListener(fw::Event::CHANGE, [&](fw::Event&) { ++changes; });
    ts.setRoot(list);
    ts.step();
    // Items are 50 high: y 75 and y 60 lie in item 1, y 175 in item 3.
    ts.tapAt(150, 75);  // item 1, beside its button
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(list->itemRendererAt(1)->isSelected());
    EXPECT_EQ(list->selectedItem().as<Row>()->n, 1);
    ts.tapAt(150, 60);
    EXPECT_EQ(changes, 1) << "selecting the selected item again changes nothing";
    ts.tapAt(150, 175);
    EXPECT_EQ(list->selectedIndex(), 3);
    EXPECT_FALSE(list->itemRendererAt(1)->isSelected());
    EXPECT_EQ(changes, 2);
    list->setItems(rows(4));
    EXPECT_EQ(list->selectedIndex(), -1) << "new data clears the selection";
    EXPECT_EQ(changes, 3);
    list->setIsSelectable(false);
    ts.step();
    ts.tapAt(150, 75);
    EXPECT_EQ(list->selectedIndex(), -1);
}

TEST(ListRenderersTest, TheViewportClipsDrawingAndTouches) {
    zindo::test::TestStage ts;
    // Items are 100 apart (90 plus a gap of 10) from stage x 100 on, and the viewport ends at 300,
    // so x 305 would fall in item 2 and x 150 is in item 0.
    auto list = horizontalList(200, 100, 90, 10, 0, 5, 0);
    list->setPosition(100, 50);
    ts.setRoot(list);
    ts.step();
    // Item 2 starts at x 200 of the content: outside the viewport, neither drawn nor hit.
    EXPECT_FALSE(list->contains(ts.objectAt(305, 100)));
    EXPECT_TRUE(list->contains(ts.objectAt(150, 100)));

    fw::RenderBatcher batcher;
    const fw::DrawList& frame = batcher.renderStage(ts.stage(), 480, 320);
    int quads = 0;
    for (const fw::DrawBatch& b : frame.batches) {
        ASSERT_TRUE(b.clip.has_value());
        EXPECT_EQ(*b.clip, fw::Rectangle(100, 50, 200, 100));
        // A quad is two triangles, so six indices.
        quads += static_cast<int>(b.indexCount / 6);
    }
    EXPECT_EQ(quads, 2 * 2) << "two items in view, each a background and a button";

    list->setClipContent(false);
    const fw::DrawList& unclipped = batcher.renderStage(ts.stage(), 480, 320);
    EXPECT_FALSE(unclipped.batches.front().clip.has_value());
    EXPECT_TRUE(list->contains(ts.objectAt(305, 100)));
}

}  // namespace
