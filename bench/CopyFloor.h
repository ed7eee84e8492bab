/*
 * Flattens a finished draw list into plain rectangle copies once, in the constructor, and replays
 * them on each call of draw(), so the preparation stays out of what is timed around draw(). A
 * picture becomes one SDL texture shared by the batches that use it, and a visible quad becomes
 * one record of source, target, blend and tint. The list is read only during construction; after
 * that draw() needs just the records, the textures and the saved clear colour. The object owns its
 * SDL handles and cannot be copied.
 */
#pragma once

// The floor a frame's drawing is measured against: a bare SDL program, SDL's own software renderer on an
// offscreen surface, drawing the same pictures as rectangle copies (SDL_RenderCopyF, SDL_RenderFillRectF)
// with the same blend modes and tints. It gets the frame's own savings too (the quads hidden under an
// opaque full-screen picture and the clear left out, opaque pictures copied without blending), so it is
// the cost of exactly the frame's work done by SDL's blitters. Turned quads are copied over their bounding
// box (about the same number of pixels).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"

namespace zindo::bench {

class CopyFloor {
public:
    CopyFloor(const fw::DrawList& list, int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        // A failed surface leaves the renderer null too, so the one test below catches either
        // failure and throws with SDL's message.
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ == nullptr) {
            throw std::runtime_error(SDL_GetError());
        }
        clear_ = list.needsClear;
        clearColor_ = list.clearColor;
        const std::size_t first = list.firstVisibleIndex;
        for (const fw::DrawBatch& b : list.batches) {
            SDL_Texture* tex = nullptr;
            if (b.texture) {
                // The address of the picture is the key, so batches sharing it upload it once. The
                // address is never followed after construction.
                auto it = textures_.find(b.texture.get());
                if (it == textures_.end()) {
                    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            b.texture->width(), b.texture->height());
                    // The pitch is four bytes a pixel with no padding between rows.
                    SDL_UpdateTexture(tex, nullptr, b.texture->pixels().data(), b.texture->width() * 4);
                    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
                    it = textures_.emplace(b.texture.get(), tex).first;
                }
                tex = it->second;
            }
            // Starts at the later of the batch's own first index and the first visible one: with
            // 12 visible first and a batch of indices 0 to 23, the quads at 12 and 18 are taken. A
            // batch wholly before that point adds nothing, and an incomplete group of six at the
            // end is left out.
            for (std::size_t i = std::max<std::size_t>(b.firstIndex, first);
                 i + 6 <= b.firstIndex + b.indexCount; i += 6) {
                // Relies on four consecutive vertices per quad: index 22 belongs to quad 5, whose
                // vertices are 20 to 23.
                const auto quad = static_cast<std::size_t>(list.indices[i]) / 4;
                const fw::Vertex* v = list.vertices.data() + quad * 4;
                Copy c;
                c.texture = tex;
                // The flags may be shorter than the list of quads; a quad without one counts as
                // not opaque.
                const bool opaque = quad < list.quadFlags.size() && (list.quadFlags[quad] & fw::kQuadOpaque);
                // Add is tested first, so an additive quad stays additive even when flagged
                // opaque.
                c.blend = b.blend == fw::BlendMode::Add                ? SDL_BLENDMODE_ADD
                          : (b.blend == fw::BlendMode::None || opaque) ? SDL_BLENDMODE_NONE
                                                                       : SDL_BLENDMODE_BLEND;
                // Minimum and maximum over the corners work in whatever order these come, and keep
                // sizes from going negative; a mirrored picture is therefore copied unmirrored.
                float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
                float u0 = v[0].u, u1 = v[0].u, t0 = v[0].v, t1 = v[0].v;
                for (int k = 1; k < 4; ++k) {
                    x0 = std::min(x0, v[k].x);
                    x1 = std::max(x1, v[k].x);
                    y0 = std::min(y0, v[k].y);
                    y1 = std::max(y1, v[k].y);
                    u0 = std::min(u0, v[k].u);
                    u1 = std::max(u1, v[k].u);
                    t0 = std::min(t0, v[k].v);
                    t1 = std::max(t1, v[k].v);
                }
                c.dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
                if (tex != nullptr) {
                    const int w = b.texture->width();
                    const int h = b.texture->height();
                    // Texture coordinates are fractions of the picture: u from 0.25 to 0.5 on a
                    // width of 256 gives x 64 and width 64. At least one pixel is kept, since an
                    // empty source would copy nothing.
                    c.src =
                        SDL_Rect{static_cast<int>(std::lround(u0 * w)), static_cast<int>(std::lround(t0 * h)),
                                 std::max(1, static_cast<int>(std::lround((u1 - u0) * w))),
                                 std::max(1, static_cast<int>(std::lround((t1 - t0) * h)))};
                }
                // One tint per copy, taken from the first corner; differing corner colours are not
                // blended.
                c.r = v[0].r;
                c.g = v[0].g;
                c.b = v[0].b;
                c.a = v[0].a;
                copies_.push_back(c);
            }
        }
    }
    // Textures go before the renderer, which would free them itself and leave these pointers
    // dangling. The surface goes last because the renderer draws into it.
    ~CopyFloor() {
        for (auto& [data, tex] : textures_) {
            SDL_DestroyTexture(tex);
        }
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    CopyFloor(const CopyFloor&) = delete;
    CopyFloor& operator=(const CopyFloor&) = delete;

    void draw() {
        if (clear_) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            // The colour is packed as 0xRRGGBB and each cast keeps the low byte: 0x6EC6FF gives
            // 6E, C6 and FF.
            SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(clearColor_ >> 16),
                                   static_cast<Uint8>(clearColor_ >> 8), static_cast<Uint8>(clearColor_),
                                   255);
            SDL_RenderClear(renderer_);
        }
        for (const Copy& c : copies_) {
            if (c.texture != nullptr) {
                // Blend and tint belong to the texture, which several copies may share, so they
                // are set again before each copy.
                SDL_SetTextureBlendMode(c.texture, c.blend);
                SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(c.texture, c.a);
                SDL_RenderCopyF(renderer_, c.texture, &c.src, &c.dst);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, c.blend);
                SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(renderer_, &c.dst);
            }
        }
        // SDL queues render commands; without the flush the drawing could fall outside the timed
        // call.
        SDL_RenderFlush(renderer_);
    }

    std::size_t copies() const { return copies_.size(); }

private:
    // A null texture means a plain fill with the colour, and src is then not used.
    struct Copy {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        SDL_FRect dst{};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        Uint8 r = 255, g = 255, b = 255, a = 255;
    };
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<const fw::TextureData*, SDL_Texture*> textures_;
    std::vector<Copy> copies_;
    bool clear_ = true;
    std::uint32_t clearColor_ = 0;
};

}  // namespace zindo::bench
