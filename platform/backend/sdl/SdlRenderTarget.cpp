#include "platform/backend/sdl/SdlRenderTarget.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fw {

static_assert(sizeof(SDL_Vertex) == sizeof(Vertex), "vertex layouts differ");
static_assert(offsetof(SDL_Vertex, color) == offsetof(Vertex, r), "vertex layouts differ");
static_assert(offsetof(SDL_Vertex, tex_coord) == offsetof(Vertex, u), "vertex layouts differ");

namespace {

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Auto:
        case BlendMode::Normal:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderTarget::SdlRenderTarget(SDL_Renderer* renderer) : renderer_(renderer) {
    if (renderer_ == nullptr) {
        throw std::invalid_argument("SdlRenderTarget needs a renderer");
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        padTextures_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

SdlRenderTarget::~SdlRenderTarget() {
    for (auto& [id, c] : textures_) {
        SDL_DestroyTexture(c.texture);
    }
}

int SdlRenderTarget::pixelWidth() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderTarget::pixelHeight() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

SDL_Texture* SdlRenderTarget::textureFor(const std::shared_ptr<const TextureData>& data) {
    auto it = textures_.find(data->id());
    if (it != textures_.end() && it->second.version == data->version()) {
        return it->second.texture;
    }
    const int pad = padTextures_ ? 1 : 0;
    const int w = data->width();
    const int h = data->height();
    if (it == textures_.end()) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w + pad, h + pad);
        if (t == nullptr) {
            return nullptr;  // drawn untextured rather than not at all
        }
        it = textures_.emplace(data->id(), Cached{t, data->version(), data}).first;
    }
    if (pad == 0) {
        SDL_UpdateTexture(it->second.texture, nullptr, data->pixels().data(), w * 4);
    } else {
        // One more column and row repeating the edge texels.
        const auto& src = data->pixels();
        std::vector<std::uint8_t> padded(static_cast<std::size_t>(w + 1) * static_cast<std::size_t>(h + 1) *
                                         4);
        const std::size_t srcRow = static_cast<std::size_t>(w) * 4;
        const std::size_t dstRow = srcRow + 4;
        for (int y = 0; y <= h; ++y) {
            const std::uint8_t* from = src.data() + static_cast<std::size_t>(std::min(y, h - 1)) * srcRow;
            std::uint8_t* to = padded.data() + static_cast<std::size_t>(y) * dstRow;
            std::memcpy(to, from, srcRow);
            std::memcpy(to + srcRow, from + srcRow - 4, 4);
        }
        SDL_UpdateTexture(it->second.texture, nullptr, padded.data(), static_cast<int>(dstRow));
    }
    it->second.version = data->version();
    return it->second.texture;
}

void SdlRenderTarget::evictUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.data.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderTarget::draw(const DrawList& list) {
    drawCalls_ = 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(list.clearColor >> 16),
                           static_cast<Uint8>(list.clearColor >> 8), static_cast<Uint8>(list.clearColor),
                           255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    vertices_.resize(list.vertices.size());
    if (!list.vertices.empty()) {
        std::memcpy(vertices_.data(), list.vertices.data(), list.vertices.size() * sizeof(Vertex));
    }
    for (const DrawBatch& b : list.batches) {
        if (b.indexCount == 0) {
            continue;
        }
        SDL_Texture* tex = nullptr;
        if (b.texture) {
            tex = textureFor(b.texture);
        }
        if (tex != nullptr) {
            SDL_SetTextureBlendMode(tex, sdlBlend(b.blend));
            SDL_SetTextureScaleMode(tex, b.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(b.blend));
        }
        if (b.clip) {
            SDL_Rect r{static_cast<int>(b.clip->x), static_cast<int>(b.clip->y),
                       static_cast<int>(b.clip->width), static_cast<int>(b.clip->height)};
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()),
                           list.indices.data() + b.firstIndex, static_cast<int>(b.indexCount));
        ++drawCalls_;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (++frames_ % 120 == 0) {
        evictUnused();
    }
}

void SdlRenderTarget::present() {
    SDL_RenderPresent(renderer_);
}

bool SdlRenderTarget::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = pixelWidth();
    height = pixelHeight();
    if (width <= 0 || height <= 0) {
        return false;
    }
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        return false;
    }
    // The picture is opaque: the alpha channel of the back buffer means nothing.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    return true;
}

}  // namespace fw
