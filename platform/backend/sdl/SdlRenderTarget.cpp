#include "platform/backend/sdl/SdlRenderTarget.h"

#include <algorithm>
#include <cmath>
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

// A quad smaller than this share of the target is cheaper through the triangle rasteriser than through a
// rectangle copy, which may need a scratch surface when it scales and blends.
constexpr double kCopyAreaShare = 1.0 / 8.0;

constexpr int kCopyMinTexels = 64;

bool white(const Vertex& v) {
    return v.r == 255 && v.g == 255 && v.b == 255 && v.a == 255;
}

// The software rasteriser places triangle corners on whole pixels, dropping the fraction.
int pixelEdge(float x) {
    return static_cast<int>(x);
}

// A texel edge from a texture coordinate; false when it falls between texels.
bool texelEdge(float uv, int size, int& edge) {
    const double t = static_cast<double>(uv) * size;
    const double r = std::round(t);
    if (std::abs(t - r) > 1e-3) {
        return false;
    }
    edge = static_cast<int>(r);
    return true;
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
    if (!data->hasPixels()) {
        // Another renderer took the pixels over: this one cannot draw them.
        throw std::logic_error("The pixels of " +
                               (data->source().empty() ? std::string("a texture") : data->source()) +
                               " were released by another renderer; keep them to draw them on several");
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
    const auto& src = data->pixels();
    const int srcRow = w * 4;
    SDL_Rect body{0, 0, w, h};
    SDL_UpdateTexture(it->second.texture, &body, src.data(), srcRow);
    if (pad != 0) {
        // One more column and row repeating the edge texels, written beside the picture rather than
        // through a padded copy of the whole page.
        std::vector<std::uint8_t> column(static_cast<std::size_t>(h + 1) * 4);
        for (int y = 0; y <= h; ++y) {
            std::memcpy(column.data() + static_cast<std::size_t>(y) * 4,
                        src.data() + static_cast<std::size_t>(std::min(y, h - 1)) * srcRow + srcRow - 4, 4);
        }
        SDL_Rect right{w, 0, 1, h + 1};
        SDL_UpdateTexture(it->second.texture, &right, column.data(), 4);
        SDL_Rect bottom{0, h, w, 1};
        SDL_UpdateTexture(it->second.texture, &bottom, src.data() + static_cast<std::size_t>(h - 1) * srcRow,
                          srcRow);
    }
    it->second.version = data->version();
    // The renderer's copy is the one kept from now on.
    data->releaseUploadedPixels();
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
        drawBatch(b, tex, list);
        ++drawCalls_;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (++frames_ % 120 == 0) {
        evictUnused();
    }
}

bool SdlRenderTarget::copyRects(const DrawList& list, std::size_t firstIndex, const TextureData& data,
                                SDL_Rect& src, SDL_Rect& dst) {
    // The batcher lays a quad out as corners 0 1 / 2 3, triangles (0 1 2) and (1 3 2).
    const int* idx = list.indices.data() + firstIndex;
    const int base = idx[0];
    if (base < 0 || static_cast<std::size_t>(base) + 4 > list.vertices.size() || idx[1] != base + 1 ||
        idx[2] != base + 2 || idx[3] != base + 1 || idx[4] != base + 3 || idx[5] != base + 2) {
        return false;
    }
    const Vertex* v = list.vertices.data() + base;
    if (!white(v[0]) || !white(v[1]) || !white(v[2]) || !white(v[3])) {
        return false;
    }
    // Upright and unmirrored, in place and in the texture.
    if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[2].x || v[1].x != v[3].x || !(v[0].x < v[1].x) ||
        !(v[0].y < v[2].y) || v[0].v != v[1].v || v[2].v != v[3].v || v[0].u != v[2].u || v[1].u != v[3].u ||
        !(v[0].u < v[1].u) || !(v[0].v < v[2].v)) {
        return false;
    }
    const double area = static_cast<double>(v[1].x - v[0].x) * static_cast<double>(v[2].y - v[0].y);
    if (area < kCopyAreaShare * static_cast<double>(list.width) * static_cast<double>(list.height)) {
        return false;
    }
    int right = 0;
    int bottom = 0;
    if (!texelEdge(v[0].u, data.width(), src.x) || !texelEdge(v[1].u, data.width(), right) ||
        !texelEdge(v[0].v, data.height(), src.y) || !texelEdge(v[2].v, data.height(), bottom)) {
        return false;
    }
    src.w = right - src.x;
    src.h = bottom - src.y;
    // A copy may pick its nearest texel one step off the rasteriser's choice: invisible on a large picture
    // shown near its size, a moved seam on a few texels stretched wide (panel slices, gradients).
    if (src.w < kCopyMinTexels || src.h < kCopyMinTexels) {
        return false;
    }
    dst.x = pixelEdge(v[0].x);
    dst.y = pixelEdge(v[0].y);
    dst.w = pixelEdge(v[1].x) - dst.x;
    dst.h = pixelEdge(v[2].y) - dst.y;
    return src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0;
}

void SdlRenderTarget::drawBatch(const DrawBatch& b, SDL_Texture* tex, const DrawList& list) {
    const int* indices = list.indices.data() + b.firstIndex;
    if (!padTextures_ || tex == nullptr || b.indexCount % 6 != 0 || b.blend != BlendMode::None) {
        SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices,
                           static_cast<int>(b.indexCount));
        return;
    }
    // The software rasteriser samples the nearest texel whatever the scale mode; so do the copies.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    std::size_t pending = b.firstIndex;  // first index not drawn yet
    const std::size_t end = static_cast<std::size_t>(b.firstIndex) + b.indexCount;
    auto flush = [&](std::size_t upTo) {
        if (upTo > pending) {
            SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()),
                               list.indices.data() + pending, static_cast<int>(upTo - pending));
        }
    };
    for (std::size_t i = b.firstIndex; i < end; i += 6) {
        SDL_Rect src;
        SDL_Rect dst;
        if (copyRects(list, i, *b.texture, src, dst)) {
            // The quads before it are drawn first, keeping the order of the batch.
            flush(i);
            SDL_RenderCopy(renderer_, tex, &src, &dst);
            pending = i + 6;
        }
    }
    flush(end);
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
