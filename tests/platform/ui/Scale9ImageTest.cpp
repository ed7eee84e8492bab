/*
 * Checks the geometry of sliced images by rendering them and measuring the quads that come out.
 * One helper turns the vertex list into rectangles, and another reduces these to the sorted lines
 * where slices begin and end. The tests compare those lines with the expected ones for nine slices
 * and for three slices along either axis.
 */
#include "platform/ui/Scale9Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/render/RenderBatcher.h"
#include "platform/ui/Scale3Image.h"

namespace {

// One drawn quad as the rectangle it covers, in pixels and in texture coordinates.
struct Cell {
    fw::Rectangle pos;
    fw::Rectangle uv;
};

// Takes four vertices per quad, with the first as the top-left corner and the fourth as the
// bottom-right one; the two between them are not needed. The identity matrix keeps positions in
// the image's own pixels.
std::vector<Cell> cells(const fw::DisplayObject& image) {
    fw::RenderBatcher batcher;
    const fw::DrawList& list = batcher.renderObject(image, fw::Matrix(), 200, 200, 0);
    EXPECT_EQ(list.batches.size(), 1u) << "all slices in one batch";
    std::vector<Cell> out;
    for (std::size_t q = 0; q + 3 < list.vertices.size(); q += 4) {
        const fw::Vertex& a = list.vertices[q];
        const fw::Vertex& d = list.vertices[q + 3];
        out.push_back({{a.x, a.y, d.x - a.x, d.y - a.y}, {a.u, a.v, d.u - a.u, d.v - a.v}});
    }
    return out;
}

// Duplicates are dropped by exact comparison, so neighbouring slices must share the very same
// coordinate. A gap or an overlap would show up as an additional value in the list.
std::vector<double> edges(const std::vector<Cell>& cs, bool horizontal) {
    std::vector<double> e;
    for (const Cell& c : cs) {
        e.push_back(horizontal ? c.pos.left() : c.pos.top());
        e.push_back(horizontal ? c.pos.right() : c.pos.bottom());
    }
    std::sort(e.begin(), e.end());
    e.erase(std::unique(e.begin(), e.end()), e.end());
    return e;
}

TEST(Scale9ImageTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    auto texture = fw::Texture::fromColor(30, 30, 0xFFFFFFFF);
    struct Case {
        const char* name;
        double w, h;
        int quads;
        std::vector<double> xs, ys;
    };
    const Case cases[] = {
        {"larger", 100, 50, 9, {0, 10, 90, 100}, {0, 10, 40, 50}},
        {"texture size", 30, 30, 9, {0, 10, 20, 30}, {0, 10, 20, 30}},
        {"narrower than the corners: they shrink, no centre column", 10, 50, 6, {0, 5, 10}, {0, 10, 40, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = std::make_shared<fw::Scale9Image>(texture, fw::Rectangle(10, 10, 10, 10));
        image->setSize(c.w, c.h);
        EXPECT_DOUBLE_EQ(image->width(), c.w);
        EXPECT_DOUBLE_EQ(image->height(), c.h);
        auto cs = cells(*image);
        EXPECT_EQ(static_cast<int>(cs.size()), c.quads);
        EXPECT_EQ(edges(cs, true), c.xs);
        EXPECT_EQ(edges(cs, false), c.ys);
    }
    // The top-left corner shows the top-left third of the texture.
    auto image = std::make_shared<fw::Scale9Image>(texture, fw::Rectangle(10, 10, 10, 10));
    image->setSize(100, 50);
    // Relies on the top-left slice being drawn first. It spans 10 of 30 texture pixels, hence 1/3
    // each way.
    Cell corner = cells(*image).front();
    EXPECT_NEAR(corner.uv.x, 0.0, 1e-6);
    EXPECT_NEAR(corner.uv.width, 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(corner.uv.height, 1.0 / 3.0, 1e-6);

    // The centre would end at 10 + 25 = 35, beyond the 30 pixel wide texture.
    EXPECT_THROW(fw::Scale9Image(texture, fw::Rectangle(10, 10, 25, 10)), std::invalid_argument);
    EXPECT_THROW(fw::Scale9Image(nullptr, fw::Rectangle()), std::invalid_argument);
}

TEST(Scale9ImageTest, ThreeSlicesAlongEitherAxis) {
    auto wide = fw::Texture::fromColor(30, 10, 0xFFFFFFFF);
    auto horizontal = std::make_shared<fw::Scale3Image>(wide, 10, 10);
    horizontal->setSize(100, 20);
    auto h = cells(*horizontal);
    EXPECT_EQ(h.size(), 3u);
    EXPECT_EQ(edges(h, true), (std::vector<double>{0, 10, 90, 100}));
    EXPECT_EQ(edges(h, false), (std::vector<double>{0, 20}));

    auto tall = fw::Texture::fromColor(10, 30, 0xFFFFFFFF);
    // The two numbers are the lengths of the first and the middle slice, which leaves 30 - 8 - 14
    // = 8 for the last. At height 60 the last slice therefore starts at 60 - 8 = 52.
    auto vertical = std::make_shared<fw::Scale3Image>(tall, 8, 14, fw::Scale3Image::Direction::Vertical);
    vertical->setSize(10, 60);
    auto v = cells(*vertical);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(edges(v, false), (std::vector<double>{0, 8, 52, 60}));
}

}  // namespace
