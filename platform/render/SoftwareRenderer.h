#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/PageDecoder.h"
#include "platform/render/RenderTarget.h"

namespace fw {

// Draws batched frames into its own pixel buffer, on the CPU. Rectangle quads (DrawList::quadFlags) are
// copied row by row; the other quads are rasterised as triangles. Both follow one rule, so a quad looks
// the same whichever way it goes: a pixel is covered when its centre lies inside (left and top edges
// inside, right and bottom outside) and shows the texel under the texture coordinate at its centre
// (nearest texel, as a GPU samples without smoothing). Any coordinates are safe: triangles far outside
// are clipped before rasterising, non-finite ones are dropped.
//
// Holds a page of texels for each pixel store it draws: the store's pixels taken over (copied only when
// the store keeps them), made again when the store's version changes and dropped once the store is
// gone. The file stores a frame needs that are not decoded yet are decoded side by side before it is
// drawn. A page of a file store that no frame has drawn for idleFramesBeforeDrop() frames is dropped
// too (it is decoded again when drawn again); pages of pixel-only stores stay while their store lives.
// The pages also keep to a budget of bytes: before a frame makes new pages that would pass it, the file
// stores' pages that this frame does not draw go first, the longest idle first (when the screen changes,
// the old screen's pages make room for the new one's instead of both being held for a while).
// A file whose body does not decode is drawn as nothing (the store logs it once).
class SoftwareRenderer : public RenderTarget {
public:
    SoftwareRenderer(int width, int height);

    static constexpr int kDefaultIdleFrames = 180;  // about 3 s at 60 frames a second
    // 0 or less keeps every page while its store lives.
    void setIdleFramesBeforeDrop(int frames) { idleFrames_ = frames; }
    int idleFramesBeforeDrop() const { return idleFrames_; }
    static constexpr std::size_t kDefaultPageBudget = std::size_t{48} << 20;
    // 0 sets no budget. Pages this frame draws are never dropped for it: a frame that needs more draws all.
    void setPageBudget(std::size_t bytes) { pageBudget_ = bytes; }
    std::size_t pageBudget() const { return pageBudget_; }
    // Bytes of texels held in pages now.
    std::size_t pageBytes() const;

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    void draw(const DrawList& list) override;
    void present() override {}
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    int lastDrawCalls() const override { return drawCalls_; }

    // The last frame: width x height pixels, rows top to bottom, bytes R, G, B, A (alpha always 255).
    const std::uint32_t* frame() const { return pixels_.data(); }
    // A new size clears the picture.
    void resize(int width, int height);

    // Quads of the last frame drawn as rectangle copies and as triangles (for tests and benchmarks).
    int lastRectQuads() const { return rectQuads_; }
    int lastTriangleQuads() const { return triangleQuads_; }
    std::size_t cachedTextures() const { return pages_.size(); }

private:
    // One texel read as a whole: the page's bytes are R, G, B, A in memory (little-endian packing).
    using Texel = std::uint32_t __attribute__((__may_alias__));
    struct Page {
        std::vector<std::uint8_t> bytes;  // the store's RGBA bytes
        const Texel* texels = nullptr;    // the same bytes, one texel at a time
        int width = 0;
        int height = 0;
        std::uint64_t version = 0;
        std::weak_ptr<const TextureData> data;
        bool droppable = false;  // its store can decode its pixels again
        int lastDrawn = 0;       // the frame that last drew it
    };
    // The clip of a batch in whole pixels: left, top inclusive; right, bottom exclusive.
    struct Box {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    const Page* pageFor(const std::shared_ptr<const TextureData>& data);
    void drawRect(const Vertex* v, const Page* page, BlendMode blend, bool opaque, const Box& box);
    void drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Page* page, BlendMode blend,
                      const Box& box);
    void rasterise(const Vertex& a, const Vertex& b, const Vertex& c, const Page* page, BlendMode blend,
                   const Box& box);
    void decodePending(const DrawList& list);
    // Drops idle file pages, the longest idle first, until `incoming` more bytes fit in the budget.
    void makeRoom(std::size_t incoming);
    void evictUnused();

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    std::unordered_map<std::uint64_t, Page> pages_;
    // Scratch tables of a rectangle copy: the texel offset of each column and each row.
    std::vector<std::int32_t> columns_;
    std::vector<std::int32_t> rows_;
    int drawCalls_ = 0;
    int rectQuads_ = 0;
    int triangleQuads_ = 0;
    int frames_ = 0;
    int idleFrames_ = kDefaultIdleFrames;
    std::size_t pageBudget_ = kDefaultPageBudget;
    PageDecoder decoder_;
    std::vector<const TextureData*> pending_;
    std::vector<const TextureData*> newStores_;  // scratch: the stores a frame makes pages of
};

}  // namespace fw
