#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/PageDecoder.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SoftwareRenderer.h"

namespace fw {

// Draws batched frames on an SDL renderer. On a GPU renderer each batch goes to SDL_RenderGeometry, its
// opaque quads without blending, the quads hidden under an opaque full-target quad and the clear left out.
// On SDL's software renderer the frame is drawn by our SoftwareRenderer instead and shown as one copy: the
// same pictures as headless, and no triangles handed to SDL's rasteriser. Keeps an SDL texture per pixel
// store, uploaded again when its version changes and released once the store is gone, or (for a file
// store, which decodes again) once no frame has drawn it for a while. The store's pixels are dropped
// once uploaded; the file stores a frame needs are decoded side by side first.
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
    // True when the frames are drawn by our own software renderer.
    bool drawsInSoftware() const { return software_ != nullptr; }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::weak_ptr<const TextureData> data;
        bool droppable = false;
        int lastDrawn = 0;
    };

    SDL_Texture* textureFor(const std::shared_ptr<const TextureData>& data);
    void drawSoftware(const DrawList& list);
    // The triangles of one batch from index `from`, opaque quads without blending.
    void drawBatch(const DrawBatch& batch, SDL_Texture* texture, const DrawList& list, std::size_t from);
    void decodePending(const DrawList& list);
    void evictUnused();

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Cached> textures_;
    std::vector<SDL_Vertex> vertices_;
    int drawCalls_ = 0;
    int frames_ = 0;
    PageDecoder decoder_;
    // The software renderer's frame and the streaming texture that shows it.
    std::unique_ptr<SoftwareRenderer> software_;
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
};

}  // namespace fw
