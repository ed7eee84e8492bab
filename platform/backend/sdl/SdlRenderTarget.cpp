/*
 * Draws a DrawList through an SDL renderer in one of two ways, settled at construction. Normally
 * draw() has the needed stores decoded, uploads them through textureFor() into textures cached by
 * store id, and passes each batch to drawBatch() as indexed geometry. When SDL's renderer is
 * itself a software one, a SoftwareRenderer composes the picture and drawSoftware() copies it over
 * as a single texture. Either way the result is shown by present(). On the geometry path a frame
 * counter dates each cached texture, and evictUnused() goes by those dates.
 */
#include "platform/backend/sdl/SdlRenderTarget.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/backend/sdl/SdlLibrary.h"

namespace fw {

// draw() copies vertices into SDL's type with one memcpy, so size and field offsets must agree
// exactly.
static_assert(sizeof(SDL_Vertex) == sizeof(Vertex), "vertex layouts differ");
static_assert(offsetof(SDL_Vertex, color) == offsetof(Vertex, r), "vertex layouts differ");
static_assert(offsetof(SDL_Vertex, tex_coord) == offsetof(Vertex, u), "vertex layouts differ");

namespace {

// The window library, opened by the first window.
const SdlLibrary& sdl() {
    return SdlLibrary::get();
}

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

// The renderer is borrowed: the destructor frees only the textures made on it, so it must run
// while the renderer still exists.
SdlRenderTarget::SdlRenderTarget(SDL_Renderer* renderer) : renderer_(renderer) {
    if (renderer_ == nullptr) {
        throw std::invalid_argument("SdlRenderTarget needs a renderer");
    }
    SDL_RendererInfo info;
    // If the query fails, info is left unread and the geometry path is used.
    if (sdl().GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        // The size reads as 0 when SDL cannot report it, hence the minimum of 1.
        software_ = std::make_unique<SoftwareRenderer>(std::max(1, pixelWidth()), std::max(1, pixelHeight()));
    }
}

SdlRenderTarget::~SdlRenderTarget() {
    if (frame_ != nullptr) {
        sdl().DestroyTexture(frame_);
    }
    for (auto& [id, c] : textures_) {
        sdl().DestroyTexture(c.texture);
    }
}

int SdlRenderTarget::pixelWidth() const {
    int w = 0;
    int h = 0;
    sdl().GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderTarget::pixelHeight() const {
    int w = 0;
    int h = 0;
    sdl().GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// Returns the cached texture while its version matches the store's, and otherwise uploads the
// pixels again. Null means the batch cannot be drawn this time.
SDL_Texture* SdlRenderTarget::textureFor(const std::shared_ptr<const TextureData>& data) {
    auto it = textures_.find(data->id());
    if (it != textures_.end() && it->second.version == data->version()) {
        it->second.lastDrawn = frames_;
        return it->second.texture;
    }
    const int w = data->width();
    const int h = data->height();
    if (it == textures_.end()) {
        // Made before the pixels are taken, so that a failure here loses none.
        SDL_Texture* t =
            sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (t == nullptr) {
            return nullptr;
        }
        it = textures_.emplace(data->id(), Cached{t, data->version(), data}).first;
        // With a store at version 3 the entry says 2. If taking the pixels throws or their size is
        // wrong, the version test above keeps failing, so the next draw tries the upload again
        // instead of returning an unfilled texture.
        it->second.version = data->version() - 1;  // nothing uploaded yet
    }
    // Throws when another renderer took the pixels of a pixel-only store: this one cannot draw them. The
    // pixels are dropped once uploaded (unless the store keeps them).
    const std::vector<std::uint8_t> pixels = data->takePixels();
    // Four bytes a pixel: a 16 by 8 texture needs exactly 512, and the upload below reads that
    // many.
    if (pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        return nullptr;  // a body that does not decode: left out
    }
    sdl().UpdateTexture(it->second.texture, nullptr, pixels.data(), w * 4);
    it->second.version = data->version();
    // Only a store that can be decoded again may lose its texture for being idle.
    it->second.droppable = data->decodable();
    it->second.lastDrawn = frames_;
    return it->second.texture;
}

// Gathers the stores that visible batches need and that still have to be decoded, and hands them
// to the decoder together, before textureFor() asks for them one by one.
void SdlRenderTarget::decodePending(const DrawList& list) {
    std::vector<const TextureData*> pending;
    for (const DrawBatch& b : list.batches) {
        if (!b.texture || static_cast<std::size_t>(b.firstIndex) + b.indexCount <= list.firstVisibleIndex) {
            continue;
        }
        auto it = textures_.find(b.texture->id());
        if (it != textures_.end() && it->second.version == b.texture->version()) {
            continue;
        }
        const TextureData* store = b.texture.get();
        // Several batches may share one store, so it is listed once.
        if (store->decodable() && !store->hasPixels() && !store->decodeFailed() &&
            std::find(pending.begin(), pending.end(), store) == pending.end()) {
            pending.push_back(store);
        }
    }
    // A lone store gains nothing from a group; textureFor() takes its pixels when its batch comes
    // up.
    if (pending.size() > 1) {
        decoder_.decode(pending);
    }
}

// Frees textures whose store is gone, and idle ones that can be rebuilt. A texture that is not
// droppable stays as long as its store lives, since the pixels may have been given up at upload.
void SdlRenderTarget::evictUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        const Cached& c = it->second;
        const bool idle = c.droppable && frames_ - c.lastDrawn >= SoftwareRenderer::kDefaultIdleFrames;
        if (c.data.expired() || idle) {
            sdl().DestroyTexture(c.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderTarget::draw(const DrawList& list) {
    if (software_) {
        drawSoftware(list);
        return;
    }
    drawCalls_ = 0;
    ++frames_;
    decodePending(list);
    sdl().RenderSetClipRect(renderer_, nullptr);
    if (list.needsClear) {
        sdl().SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        // The colour is packed as 0xRRGGBB: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
        sdl().SetRenderDrawColor(renderer_, static_cast<Uint8>(list.clearColor >> 16),
                                 static_cast<Uint8>(list.clearColor >> 8),
                                 static_cast<Uint8>(list.clearColor), 255);
        sdl().RenderClear(renderer_);
    }
    vertices_.resize(list.vertices.size());
    if (!list.vertices.empty()) {
        std::memcpy(vertices_.data(), list.vertices.data(), list.vertices.size() * sizeof(Vertex));
    }
    const std::size_t firstVisible = list.firstVisibleIndex;
    for (const DrawBatch& b : list.batches) {
        const std::size_t end = static_cast<std::size_t>(b.firstIndex) + b.indexCount;
        // Indices before firstVisible are not drawn. A batch reaching past the index array is
        // skipped whole, because drawBatch() reads the indices unchecked.
        if (end <= firstVisible || end > list.indices.size()) {
            continue;
        }
        SDL_Texture* tex = nullptr;
        if (b.texture) {
            tex = textureFor(b.texture);
            if (tex == nullptr) {
                continue;
            }
            // The scale mode belongs to the texture, which other batches may share with another
            // setting, so it is set for each batch.
            sdl().SetTextureScaleMode(tex, b.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        if (b.clip) {
            SDL_Rect r{static_cast<int>(b.clip->x), static_cast<int>(b.clip->y),
                       static_cast<int>(b.clip->width), static_cast<int>(b.clip->height)};
            sdl().RenderSetClipRect(renderer_, &r);
        } else {
            sdl().RenderSetClipRect(renderer_, nullptr);
        }
        // A batch may be hidden in part: with indices 0 to 17 and firstVisible 6, drawing starts
        // at 6.
        drawBatch(b, tex, list, std::max<std::size_t>(b.firstIndex, firstVisible));
    }
    sdl().RenderSetClipRect(renderer_, nullptr);
    if (frames_ % 30 == 0) {
        evictUnused();
    }
}

// Splits the batch into runs of equal opacity and draws each with one call, so that opaque quads
// skip blending. Quads flagged opaque, opaque, blended make two calls.
void SdlRenderTarget::drawBatch(const DrawBatch& b, SDL_Texture* tex, const DrawList& list,
                                std::size_t from) {
    const std::size_t end = static_cast<std::size_t>(b.firstIndex) + b.indexCount;
    // Runs of quads that need blending and runs that do not (opaque ones in a blended batch).
    auto opaqueAt = [&](std::size_t index) {
        // A quad is six indices over four consecutive vertices, so a first index value of 8 means
        // quad 2. Anything that does not fit this pattern counts as not opaque and keeps the
        // batch's own blend mode.
        if (b.blend != BlendMode::Normal || index % 6 != 0) {
            return false;
        }
        const int base = list.indices[index];
        const auto quad = static_cast<std::size_t>(base / 4);
        return base >= 0 && base % 4 == 0 && quad < list.quadFlags.size() &&
               (list.quadFlags[quad] & kQuadOpaque) != 0;
    };
    std::size_t start = from;
    while (start < end) {
        const bool opaque = opaqueAt(start);
        std::size_t stop = start;
        do {
            // Moves to the next multiple of six, capped at the end: from 6 or from 8 it goes to
            // 12.
            stop = std::min(end, stop + 6 - stop % 6);
        } while (stop < end && opaqueAt(stop) == opaque);
        const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : sdlBlend(b.blend);
        // SDL takes the blend mode from the texture when there is one, and from the renderer's
        // draw state otherwise.
        if (tex != nullptr) {
            sdl().SetTextureBlendMode(tex, mode);
        } else {
            sdl().SetRenderDrawBlendMode(renderer_, mode);
        }
        // Index values count from the start of the whole vertex array, so all vertices are passed
        // and only the indices are sliced.
        sdl().RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()),
                             list.indices.data() + start, static_cast<int>(stop - start));
        ++drawCalls_;
        start = stop;
    }
}

// Keeps the software renderer and the streaming texture at the current output size, then replaces
// the whole output with the composed frame.
void SdlRenderTarget::drawSoftware(const DrawList& list) {
    const int w = std::max(1, pixelWidth());
    const int h = std::max(1, pixelHeight());
    if (w != software_->pixelWidth() || h != software_->pixelHeight()) {
        software_->resize(w, h);
    }
    software_->draw(list);
    drawCalls_ = software_->lastDrawCalls();
    if (frame_ == nullptr || frameWidth_ != w || frameHeight_ != h) {
        if (frame_ != nullptr) {
            sdl().DestroyTexture(frame_);
        }
        frame_ = sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        frameWidth_ = w;
        frameHeight_ = h;
        // With frame_ null, the next draw tries to create it again.
        if (frame_ == nullptr) {
            return;
        }
        sdl().SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    }
    sdl().UpdateTexture(frame_, nullptr, software_->frame(), w * 4);
    sdl().RenderSetClipRect(renderer_, nullptr);
    sdl().RenderCopy(renderer_, frame_, nullptr, nullptr);
}

void SdlRenderTarget::present() {
    sdl().RenderPresent(renderer_);
}

// On the geometry path, call this after draw() and before present(), since SDL does not keep the
// back buffer's contents once presented. When the read itself fails, rgba is already sized and
// zeroed.
bool SdlRenderTarget::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (software_) {
        return software_->readPixels(rgba, width, height);
    }
    width = pixelWidth();
    height = pixelHeight();
    if (width <= 0 || height <= 0) {
        return false;
    }
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (sdl().RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        return false;
    }
    // The picture is opaque: the alpha channel of the back buffer means nothing.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    return true;
}

}  // namespace fw
