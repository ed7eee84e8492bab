#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderTarget.h"

namespace fw {

// Draws batched frames on an SDL renderer (GPU or software) with SDL_RenderGeometry, one call per
// batch (the software renderer copies large upright unblended quads as rectangles). Keeps an SDL texture per
// pixel store, uploaded again when its version changes and released once the store is gone.
class SdlRenderTarget : public RenderTarget {
public:
    // Does not take ownership of the renderer.
    explicit SdlRenderTarget(SDL_Renderer* renderer);
    ~SdlRenderTarget() override;
    SdlRenderTarget(const SdlRenderTarget&) = delete;
    SdlRenderTarget& operator=(const SdlRenderTarget&) = delete;

    int pixelWidth() const override;
    int pixelHeight() const override;
    void draw(const DrawList& list) override;
    void present() override;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    int lastDrawCalls() const override { return drawCalls_; }

    std::size_t cachedTextures() const { return textures_.size(); }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::weak_ptr<const TextureData> data;
    };

    SDL_Texture* textureFor(const std::shared_ptr<const TextureData>& data);
    // Draws the triangles of one batch; on the software renderer the large, upright, untinted quads of
    // an unblended batch go through rectangle copies instead of the much slower triangle rasteriser.
    // (Blended copies would blend and sample a little differently from the rasteriser.)
    void drawBatch(const DrawBatch& batch, SDL_Texture* texture, const DrawList& list);
    // The texel and pixel rectangles of the quad at firstIndex when it can be drawn as a copy.
    static bool copyRects(const DrawList& list, std::size_t firstIndex, const TextureData& data,
                          SDL_Rect& src, SDL_Rect& dst);
    void evictUnused();

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Cached> textures_;
    std::vector<SDL_Vertex> vertices_;
    int drawCalls_ = 0;
    int frames_ = 0;
    // SDL's software rasteriser spreads texture coordinates 0..1 over texels 0..size-1. Its copies get
    // one extra column and row (repeating the edge) so that 0..1 covers exactly the real texels, as on
    // the GPU renderers.
    bool padTextures_ = false;
};

}  // namespace fw
