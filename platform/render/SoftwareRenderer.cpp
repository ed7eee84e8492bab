/*
 * Draws a batched draw list on the CPU into one buffer of 32-bit pixels whose alpha stays at 255.
 * draw() clears the buffer if asked, advances the frame counter, has missing texture pixels
 * decoded, then takes each batch's page and clip box and walks its indices. Quads flagged as
 * rectangles are filled row by row through lookup tables; the rest goes through exact integer
 * triangle rasterisation, after a clip when corners lie far out. Texture pages are cached by store
 * id and version and stamped with the frame that last drew them. Those stamps decide what may be
 * dropped, so the counter must move before any page is looked up, and eviction must wait until the
 * last batch is done.
 */
#include "platform/render/SoftwareRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fw {

// Page bytes are read as whole words and readPixels copies words out as bytes, so red has to be
// the lowest byte of a word.
static_assert(std::endian::native == std::endian::little, "pixels are packed as little-endian RGBA");

namespace {

using Texel = std::uint32_t __attribute__((__may_alias__));

constexpr std::uint32_t kAlphaMask = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// Positions are snapped to 1/256 pixel, as a GPU's rasteriser does, so that edge tests are exact integers.
constexpr double kSubpixels = 256.0;
// Beyond this many pixels from the origin a triangle is first clipped to the drawn area: the exact
// integer edge tests would overflow.
constexpr double kMaxExact = 1 << 20;

// Red lands in the lowest byte: r=1, g=2, b=3, a=255 gives 0xFF030201, the same layout as a texel.
std::uint32_t pack(const Vertex& v) {
    return std::uint32_t{v.r} | (std::uint32_t{v.g} << 8) | (std::uint32_t{v.b} << 16) |
           (std::uint32_t{v.a} << 24);
}

// x * y / 255, rounded.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
    // Adding t >> 8 turns the division by 256 into one by 255 without a divide. For 255 * 128, t
    // is 32768, and (32768 + 128) >> 8 gives 128; 255 * 255 gives exactly 255.
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// The texel tinted by the vertex colour and alpha.
inline std::uint32_t modulate(std::uint32_t s, std::uint32_t tint) {
    // A channel times 255 comes back unchanged, so a white tint has no effect and callers skip
    // this step for kWhite.
    return mul255(s & 0xFF, tint & 0xFF) | (mul255((s >> 8) & 0xFF, (tint >> 8) & 0xFF) << 8) |
           (mul255((s >> 16) & 0xFF, (tint >> 16) & 0xFF) << 16) | (mul255(s >> 24, tint >> 24) << 24);
}

// Straight-alpha source over an opaque destination.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 255) {
        return s;
    }
    if (a == 0) {
        return d;
    }
    // Stretching alpha to 0..256 lets the blend divide by a shift. Alpha 127 stays 127, while 128
    // becomes 129 and leaves 127 for the destination.
    const std::uint32_t sa = a + (a >> 7);  // 0..256
    const std::uint32_t da = 256 - sa;
    // Red and blue share one multiplication. The two weights add up to 256, so a channel reaches
    // at most 255 * 256 = 65280, which fits its 16 bits and cannot spill into its neighbour.
    const std::uint32_t rb = (((s & 0x00FF00FFu) * sa + (d & 0x00FF00FFu) * da) >> 8) & 0x00FF00FFu;
    const std::uint32_t g = (((s & 0x0000FF00u) * sa + (d & 0x0000FF00u) * da) >> 8) & 0x0000FF00u;
    return rb | g | kAlphaMask;
}

// Adds the source colour, weighted by its alpha, to the destination and stops at 255: 200 plus a
// full-alpha 100 gives 255, not a wrapped 44.
inline std::uint32_t add(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) {
        return d;
    }
    std::uint32_t out = kAlphaMask;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = ((d >> shift) & 0xFF) + mul255((s >> shift) & 0xFF, a);
        out |= std::min<std::uint32_t>(c, 255) << shift;
    }
    return out;
}

enum class Mode { Copy, Over, Add };

// The mode is a template argument, so the choice is made at compile time and costs nothing per
// pixel. Each branch leaves the destination opaque, which over() and add() rely on for the next
// quad.
template <Mode M>
inline void put(std::uint32_t& d, std::uint32_t s) {
    if constexpr (M == Mode::Copy) {
        d = s | kAlphaMask;
    } else if constexpr (M == Mode::Over) {
        d = over(s, d);
    } else {
        d = add(s, d);
    }
}

// An opaque quad can be copied because blending at alpha 255 gives the source itself. Add is
// excepted, since even an opaque source must be summed with what is below. None copies whatever
// the alpha.
Mode modeOf(BlendMode blend, bool opaque) {
    if (blend == BlendMode::None || (opaque && blend != BlendMode::Add)) {
        return Mode::Copy;
    }
    return blend == BlendMode::Add ? Mode::Add : Mode::Over;
}

// src already points at the row's share of the texel offset and columns[i] adds the column's
// share, so the loop computes no coordinates. d points at the first pixel to write.
template <Mode M, bool Tinted>
void texturedRow(std::uint32_t* d, const Texel* src, const std::int32_t* columns, int n, std::uint32_t tint) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t s = src[columns[i]];
        if constexpr (Tinted) {
            s = modulate(s, tint);
        }
        put<M>(d[i], s);
    }
}

template <Mode M>
void plainRow(std::uint32_t* d, int n, std::uint32_t color) {
    for (int i = 0; i < n; ++i) {
        put<M>(d[i], color);
    }
}

using TexturedRow = void (*)(std::uint32_t*, const Texel*, const std::int32_t*, int, std::uint32_t);
using PlainRow = void (*)(std::uint32_t*, int, std::uint32_t);

// The row function is picked once per quad, which keeps the tests of mode and tint out of the
// pixel loops.
TexturedRow texturedRowFor(Mode mode, bool tinted) {
    switch (mode) {
        case Mode::Copy:
            return tinted ? texturedRow<Mode::Copy, true> : texturedRow<Mode::Copy, false>;
        case Mode::Over:
            return tinted ? texturedRow<Mode::Over, true> : texturedRow<Mode::Over, false>;
        case Mode::Add:
            break;
    }
    return tinted ? texturedRow<Mode::Add, true> : texturedRow<Mode::Add, false>;
}

PlainRow plainRowFor(Mode mode) {
    switch (mode) {
        case Mode::Copy:
            return plainRow<Mode::Copy>;
        case Mode::Over:
            return plainRow<Mode::Over>;
        case Mode::Add:
            break;
    }
    return plainRow<Mode::Add>;
}

// Uses the same 1/256 grid as rasterise(), so a rectangle and a triangle that share an edge agree
// on where it lies. For example, 10.001 becomes 10.0.
double snap(float value) {
    return std::round(static_cast<double>(value) * kSubpixels) / kSubpixels;
}

// The first pixel whose centre is at or right of `edge`, kept within [lo, hi].
int firstCentreAtOrAfter(double edge, int lo, int hi) {
    // Edge 10.5 gives pixel 10, whose centre lies on it; edge 10.6 gives 11. Used for both sides,
    // the right-hand result is exclusive: 10.5 to 12.5 covers pixels 10 and 11, and a neighbour
    // starting at 12.5 takes 12. Clamping comes before the cast so that a far edge cannot overflow
    // an int.
    const double p = std::ceil(edge - 0.5);
    return static_cast<int>(std::clamp(p, static_cast<double>(lo), static_cast<double>(hi)));
}

// The texel under texture coordinate `t` of a store `size` texels long.
inline int texel(double t, int size) {
    const double p = std::floor(t * size);
    if (!(p >= 0.0)) {
        return 0;  // below the store, or not a number
    }
    // Coordinate 1.0 belongs to the last texel: with size 4, p is 4 and the result is 3. The
    // comparison is made in double, before the cast, so large values stay in range.
    return p >= size ? size - 1 : static_cast<int>(p);
}

// Rounding or casting an infinity or NaN to an integer has no defined result, so both drawing
// paths test their corners with this before any conversion.
bool finite(const Vertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

// An attribute's plane over the triangle: value = base + dx * (x - x0) + dy * (y - y0).
struct Plane {
    // The value at the triangle's first corner; at() must be given that same corner as x0, y0.
    double base = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double at(double x, double y, double x0, double y0) const { return base + dx * (x - x0) + dy * (y - y0); }
};

Plane planeOf(const double* x, const double* y, double f0, double f1, double f2) {
    // Twice the signed area of the triangle, used as divisor, so the corners must not lie on one
    // line; rasterise() returns on zero area before it gets here. With corners (0,0), (4,0), (0,2)
    // and values 0, 8, 6, det is 8, dx is 2 and dy is 3.
    const double det = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    Plane p;
    p.base = f0;
    p.dx = ((f1 - f0) * (y[2] - y[0]) - (f2 - f0) * (y[1] - y[0])) / det;
    p.dy = ((x[1] - x[0]) * (f2 - f0) - (x[2] - x[0]) * (f1 - f0)) / det;
    return p;
}

// Sutherland-Hodgman against one side of the drawn area, attributes interpolated along the cut edges.
std::vector<Vertex> clipSide(const std::vector<Vertex>& in, int axis, double limit, bool keepBelow) {
    std::vector<Vertex> out;
    auto coord = [axis](const Vertex& v) { return axis == 0 ? static_cast<double>(v.x) : v.y; };
    // A corner exactly on the limit counts as inside for either direction, so touching the side
    // cuts nothing off.
    auto inside = [&](const Vertex& v) { return keepBelow ? coord(v) <= limit : coord(v) >= limit; };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % in.size()];
        if (inside(a)) {
            out.push_back(a);
        }
        // Just one end of the edge is inside here, so the two coordinates differ and the division
        // below cannot be by zero. The cut point follows its start corner, which keeps the corners
        // in order round the outline. From -10 to 30 with limit -1, t is 9 / 40 = 0.225.
        if (inside(a) != inside(b)) {
            const double t = (limit - coord(a)) / (coord(b) - coord(a));
            auto mix = [t](double p, double q) { return p + (q - p) * t; };
            auto mix8 = [&](std::uint8_t p, std::uint8_t q) {
                return static_cast<std::uint8_t>(std::clamp(std::lround(mix(p, q)), 0L, 255L));
            };
            Vertex v;
            v.x = static_cast<float>(mix(a.x, b.x));
            v.y = static_cast<float>(mix(a.y, b.y));
            v.u = static_cast<float>(mix(a.u, b.u));
            v.v = static_cast<float>(mix(a.v, b.v));
            v.r = mix8(a.r, b.r);
            v.g = mix8(a.g, b.g);
            v.b = mix8(a.b, b.b);
            v.a = mix8(a.a, b.a);
            out.push_back(v);
        }
    }
    return out;
}

// a / b rounded down and up, for b > 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // Integer division rounds towards zero, so negative values need their own form: -7 / 2 becomes
    // -((7 + 1) / 2) = -4.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return -floorDiv(-a, b);
}

// The texture coordinates (in texels) at a span's first pixel centre and their step per pixel.
struct Span {
    double u = 0.0;
    double v = 0.0;
    double du = 0.0;
    double dv = 0.0;
};

template <typename Page>
inline std::size_t texelIndex(double fu, double fv, const Page& page) {
    int tx = 0;
    int ty = 0;
    // The coordinates are already in texels. Negative values and NaN fail the test and stay at 0,
    // and values past the end take the last texel. As fu is not negative, the cast rounds down.
    if (fu >= 0.0) {
        tx = fu >= page.width ? page.width - 1 : static_cast<int>(fu);
    }
    if (fv >= 0.0) {
        ty = fv >= page.height ? page.height - 1 : static_cast<int>(fv);
    }
    return static_cast<std::size_t>(ty) * static_cast<std::size_t>(page.width) + static_cast<std::size_t>(tx);
}

template <Mode M, typename Page>
void texturedSpan(std::uint32_t* row, int first, int last, const Span& span, const Page& page,
                  std::uint32_t tint) {
    const Texel* texels = page.texels;
    // Decided once for the span, since the tint is the same for all its pixels. Unlike the row
    // functions, which take a count, this one takes last as the final pixel to draw.
    const bool tinted = tint != kWhite;
    for (int x = first, i = 0; x <= last; ++x, ++i) {
        // Each pixel from the span's start (not by accumulation), as the per-pixel planes give it.
        std::uint32_t c = texels[texelIndex(span.u + span.du * i, span.v + span.dv * i, page)];
        if (tinted) {
            c = modulate(c, tint);
        }
        put<M>(row[x], c);
    }
}

}  // namespace

// Starts at zero size and leaves the range check to resize(), so a bad size makes construction
// throw.
SoftwareRenderer::SoftwareRenderer(int width, int height) : width_(0), height_(0) {
    resize(width, height);
}

void SoftwareRenderer::resize(int width, int height) {
    // Checked before any member changes, so a refused size leaves the current picture as it was.
    // An accepted size discards the picture and starts with opaque black.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        throw std::invalid_argument("Software renderer size out of range: " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kAlphaMask);
}

const SoftwareRenderer::Page* SoftwareRenderer::pageFor(const std::shared_ptr<const TextureData>& data) {
    // A page is reused only while its version equals the store's; after a change the pixels are
    // taken again and replace the old page under the same id.
    auto it = pages_.find(data->id());
    if (it != pages_.end() && it->second.version == data->version()) {
        it->second.lastDrawn = frames_;
        return &it->second;
    }
    // Throws when another renderer took the pixels of a pixel-only store: this one cannot draw them.
    std::vector<std::uint8_t> bytes = data->takePixels();
    const std::size_t count =
        static_cast<std::size_t>(data->width()) * static_cast<std::size_t>(data->height());
    if (bytes.size() != count * 4) {
        return nullptr;  // no pixels to take (a body that does not decode): the quads on it are left out
    }
    Page& page = pages_[data->id()];
    page.bytes = std::move(bytes);
    // Points into the page's own bytes, so it has to be set after they have been moved in.
    page.texels = reinterpret_cast<const Texel*>(page.bytes.data());
    page.width = data->width();
    page.height = data->height();
    page.version = data->version();
    page.data = data;
    // Only a store that can be decoded again may lose its page to the budget or to idleness. Other
    // pages stay until their store is gone.
    page.droppable = data->decodable();
    page.lastDrawn = frames_;
    return &page;
}

std::size_t SoftwareRenderer::pageBytes() const {
    std::size_t total = 0;
    for (const auto& entry : pages_) {
        total += entry.second.bytes.size();
    }
    return total;
}

// Drops the page drawn longest ago until the incoming bytes fit. With a budget of 100, 90 held and
// 30 incoming, removing a page of 25 leaves 65 + 30 = 95 and ends the loop.
void SoftwareRenderer::makeRoom(std::size_t incoming) {
    std::size_t held = pageBytes();
    while (held + incoming > pageBudget_) {
        auto oldest = pages_.end();
        for (auto it = pages_.begin(); it != pages_.end(); ++it) {
            const Page& page = it->second;
            // Equal ages are settled by the lower id, so the choice does not depend on the order
            // in which the map is walked.
            if (page.droppable && page.lastDrawn < frames_ &&
                (oldest == pages_.end() || page.lastDrawn < oldest->second.lastDrawn ||
                 (page.lastDrawn == oldest->second.lastDrawn && it->first < oldest->first))) {
                oldest = it;
            }
        }
        if (oldest == pages_.end()) {
            return;  // all that is left is drawn by this frame or cannot be made again
        }
        held -= oldest->second.bytes.size();
        pages_.erase(oldest);
    }
}

void SoftwareRenderer::decodePending(const DrawList& list) {
    pending_.clear();
    newStores_.clear();
    std::size_t incoming = 0;
    for (const DrawBatch& b : list.batches) {
        // A batch that ends at or before the first visible index is not drawn, so its texture
        // needs no page. A batch of 12 indices from 0 is skipped when firstVisibleIndex is 12.
        if (!b.texture || static_cast<std::size_t>(b.firstIndex) + b.indexCount <= list.firstVisibleIndex) {
            continue;
        }
        auto it = pages_.find(b.texture->id());
        if (it != pages_.end() && it->second.version == b.texture->version()) {
            it->second.lastDrawn = frames_;  // drawn by this frame: kept whatever the budget
            continue;
        }
        const TextureData* store = b.texture.get();
        // Several batches may use one store; it must count once towards the incoming bytes and be
        // decoded once.
        if (std::find(newStores_.begin(), newStores_.end(), store) != newStores_.end()) {
            continue;
        }
        newStores_.push_back(store);
        // A store whose decoding failed brings no pixels, so it must not push other pages out.
        if (!store->decodeFailed()) {
            incoming +=
                static_cast<std::size_t>(store->width()) * static_cast<std::size_t>(store->height()) * 4;
        }
        // Stores that already have their pixels count towards the memory needed but have nothing
        // to decode.
        if (store->decodable() && !store->hasPixels() && !store->decodeFailed()) {
            pending_.push_back(store);
        }
    }
    // A budget of zero means no limit.
    if (pageBudget_ > 0 && incoming > 0) {
        makeRoom(incoming);  // before decoding, so that the old pages and the new are not held together
    }
    newStores_.clear();
    // A single store is not handed to the decoder; pageFor() takes its pixels when its batch is
    // drawn.
    if (pending_.size() > 1) {
        decoder_.decode(pending_);
    }
    pending_.clear();
}

void SoftwareRenderer::evictUnused() {
    std::erase_if(pages_, [this](const auto& entry) {
        const Page& page = entry.second;
        // Once the store is gone no batch can refer to its page, so it goes whether droppable or
        // not.
        if (page.data.expired()) {
            return true;
        }
        // Zero idleFrames_ switches this off. With 60, a page last drawn in frame 100 goes at the
        // end of frame 160.
        return idleFrames_ > 0 && page.droppable && frames_ - page.lastDrawn >= idleFrames_;
    });
}

void SoftwareRenderer::draw(const DrawList& list) {
    drawCalls_ = 0;
    rectQuads_ = 0;
    triangleQuads_ = 0;
    if (list.needsClear) {
        const std::uint32_t c = list.clearColor;
        // The clear colour is 0xRRGGBB while pixels hold red lowest, so red and blue change
        // places: 0x112233 becomes 0xFF332211.
        const std::uint32_t clear = ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16) | kAlphaMask;
        std::fill(pixels_.begin(), pixels_.end(), clear);
    }
    // Must precede decodePending(): pages this frame uses get the new number, and makeRoom()
    // spares a page only if its stamp equals it.
    ++frames_;
    decodePending(list);
    const std::size_t firstVisible = list.firstVisibleIndex;
    const std::size_t vertexCount = list.vertices.size();
    for (const DrawBatch& b : list.batches) {
        const std::size_t end =
            std::min(static_cast<std::size_t>(b.firstIndex) + b.indexCount, list.indices.size());
        // A batch may straddle the first visible index; drawing then starts inside it.
        std::size_t i = std::max<std::size_t>(b.firstIndex, firstVisible);
        if (i >= end) {
            continue;
        }
        const Page* page = nullptr;
        if (b.texture) {
            page = pageFor(b.texture);
            if (page == nullptr) {
                continue;
            }
        }
        Box box{0, 0, width_, height_};
        if (b.clip) {
            // Whole pixels already; clamped before the conversion so that no value can overflow.
            auto clampTo = [](double v, int hi) {
                return static_cast<int>(std::clamp(std::round(v), 0.0, static_cast<double>(hi)));
            };
            box.left = clampTo(b.clip->left(), width_);
            box.top = clampTo(b.clip->top(), height_);
            box.right = clampTo(b.clip->right(), width_);
            box.bottom = clampTo(b.clip->bottom(), height_);
        }
        // Counted before the empty-box test, so a batch clipped away entirely still counts,
        // whereas one without a page does not.
        ++drawCalls_;
        if (box.left >= box.right || box.top >= box.bottom) {
            continue;
        }
        const int* idx = list.indices.data();
        while (i < end) {
            if (i + 6 <= end) {
                const int base = idx[i];
                // A quad is recognised by its index pattern, such as 8, 9, 10, 9, 11, 10, which is
                // quad 2. Only then does the flag at that position describe these vertices;
                // anything else gets flags 0 and is drawn as triangles.
                const bool laidOut =
                    base >= 0 && base % 4 == 0 && static_cast<std::size_t>(base) + 4 <= vertexCount &&
                    idx[i + 1] == base + 1 && idx[i + 2] == base + 2 && idx[i + 3] == base + 1 &&
                    idx[i + 4] == base + 3 && idx[i + 5] == base + 2;
                const std::size_t quad = static_cast<std::size_t>(base) / 4;
                const std::uint8_t flags = laidOut && quad < list.quadFlags.size() ? list.quadFlags[quad] : 0;
                if ((flags & kQuadRect) != 0) {
                    drawRect(list.vertices.data() + base, page, b.blend, (flags & kQuadOpaque) != 0, box);
                    ++rectQuads_;
                    i += 6;
                    continue;
                }
                // Counted once per quad: its second triangle starts at base + 1, which is not a
                // multiple of 4, so the next turn does not take it for a quad.
                if (laidOut) {
                    ++triangleQuads_;
                }
            }
            // One or two indices left at the end make no triangle and are ignored.
            if (i + 3 > end) {
                break;
            }
            const int i0 = idx[i];
            const int i1 = idx[i + 1];
            const int i2 = idx[i + 2];
            i += 3;
            // An index outside the vertex list drops just this triangle, and the batch goes on
            // with the next.
            if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<std::size_t>(i0) >= vertexCount ||
                static_cast<std::size_t>(i1) >= vertexCount || static_cast<std::size_t>(i2) >= vertexCount) {
                continue;
            }
            drawTriangle(list.vertices[static_cast<std::size_t>(i0)],
                         list.vertices[static_cast<std::size_t>(i1)],
                         list.vertices[static_cast<std::size_t>(i2)], page, b.blend, box);
        }
    }
    // Comes last because the loop above holds pointers to pages that this may erase.
    evictUnused();
}

void SoftwareRenderer::drawRect(const Vertex* v, const Page* page, BlendMode blend, bool opaque,
                                const Box& box) {
    if (!finite(v[0]) || !finite(v[1]) || !finite(v[2])) {
        return;
    }
    // The rectangle is read from three corners: v[1] gives the other x and v[2] the other y. v[3]
    // is not looked at, and the colour comes from v[0] alone, so the flag must stand for an
    // axis-aligned quad of one colour.
    const double x0 = snap(v[0].x);
    const double x1 = snap(v[1].x);
    const double y0 = snap(v[0].y);
    const double y1 = snap(v[2].y);
    // A side that snaps to zero length covers no pixel centre and would be a divisor of zero
    // below.
    if (x0 == x1 || y0 == y1) {
        return;
    }
    // Mirrored quads have x0 > x1, so coverage uses the smaller and larger value, while the
    // texture tables keep the original direction.
    const int left = firstCentreAtOrAfter(std::min(x0, x1), box.left, box.right);
    const int right = firstCentreAtOrAfter(std::max(x0, x1), box.left, box.right);
    const int top = firstCentreAtOrAfter(std::min(y0, y1), box.top, box.bottom);
    const int bottom = firstCentreAtOrAfter(std::max(y0, y1), box.top, box.bottom);
    const int n = right - left;
    if (n <= 0 || bottom <= top) {
        return;
    }
    const std::uint32_t tint = pack(v[0]);
    const Mode mode = modeOf(blend, opaque);
    std::uint32_t* target = pixels_.data();
    const auto stride = static_cast<std::size_t>(width_);
    if (page == nullptr) {
        const PlainRow row = plainRowFor(mode);
        for (int y = top; y < bottom; ++y) {
            row(target + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(left), n, tint);
        }
        return;
    }
    // Across the quad one texture coordinate runs along x and the other along y (the region may be stored
    // turned by a quarter): a table per axis gives each column's and each row's share of the texel offset.
    const bool turned = v[0].u == v[1].u && v[0].v != v[1].v;
    const int w = page->width;
    const int h = page->height;
    columns_.resize(static_cast<std::size_t>(n));
    for (int x = left; x < right; ++x) {
        // Share of the way from v[0] to v[1] at the pixel's centre. From 10 to 14, pixel 10 gives
        // 0.125, texel 1 of 8; mirrored, from 14 to 10, it gives 0.875, texel 7.
        const double t = (x + 0.5 - x0) / (x1 - x0);
        std::int32_t& c = columns_[static_cast<std::size_t>(x - left)];
        if (turned) {
            // In a turned region a step along x moves down the store, so the column entry carries
            // whole rows: row 3 of a store 64 wide is 192.
            c = texel(v[0].v + t * (static_cast<double>(v[1].v) - v[0].v), h) * w;
        } else {
            c = texel(v[0].u + t * (static_cast<double>(v[1].u) - v[0].u), w);
        }
    }
    rows_.resize(static_cast<std::size_t>(bottom - top));
    for (int y = top; y < bottom; ++y) {
        const double t = (y + 0.5 - y0) / (y1 - y0);
        std::int32_t& r = rows_[static_cast<std::size_t>(y - top)];
        if (turned) {
            r = texel(v[0].u + t * (static_cast<double>(v[2].u) - v[0].u), w);
        } else {
            r = texel(v[0].v + t * (static_cast<double>(v[2].v) - v[0].v), h) * w;
        }
    }
    const TexturedRow row = texturedRowFor(mode, tint != kWhite);
    const Texel* texels = page->texels;
    for (int y = top; y < bottom; ++y) {
        // Row and column shares add up to the full texel index: 192 for row 3 of a 64-wide store
        // plus 5 for the column is 197.
        row(target + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(left),
            texels + rows_[static_cast<std::size_t>(y - top)], columns_.data(), n, tint);
    }
}

void SoftwareRenderer::drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Page* page,
                                    BlendMode blend, const Box& box) {
    if (!finite(a) || !finite(b) || !finite(c)) {
        return;
    }
    // At 2^20 pixels, coordinates reach 2^28 in 1/256 units, differences 2^29 and their products
    // 2^58, so the edge sums still fit 64 bits.
    const bool exact = std::max({std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y), std::abs(c.x),
                                 std::abs(c.y)}) <= kMaxExact;
    if (exact) {
        rasterise(a, b, c, page, blend, box);
        return;
    }
    // Far corners: cut the triangle down to a pixel beyond the drawn area first, then draw it as a fan.
    std::vector<Vertex> poly{a, b, c};
    // The extra pixel keeps the cut edges outside the box, so they never show as edges of the
    // shape.
    poly = clipSide(poly, 0, box.left - 1.0, false);
    poly = clipSide(poly, 0, box.right + 1.0, true);
    poly = clipSide(poly, 1, box.top - 1.0, false);
    poly = clipSide(poly, 1, box.bottom + 1.0, true);
    // Clipping a triangle leaves a convex outline, so a fan from its first corner covers it. Fewer
    // than three corners left means nothing is drawn.
    for (std::size_t k = 2; k < poly.size(); ++k) {
        rasterise(poly[0], poly[k - 1], poly[k], page, blend, box);
    }
}

void SoftwareRenderer::rasterise(const Vertex& va, const Vertex& vb, const Vertex& vc, const Page* page,
                                 BlendMode blend, const Box& box) {
    const Vertex* v[3] = {&va, &vb, &vc};
    std::int64_t X[3];
    std::int64_t Y[3];
    for (int k = 0; k < 3; ++k) {
        X[k] = std::llround(static_cast<double>(v[k]->x) * kSubpixels);
        Y[k] = std::llround(static_cast<double>(v[k]->y) * kSubpixels);
    }
    // Twice the signed area in snapped units. Zero means the corners fell on one line after
    // snapping, and planeOf() could not divide by it.
    std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) {
        return;
    }
    // Turns the triangle so that all edge functions are positive inside. The vertex pointers swap
    // along with the positions, so colours and texture coordinates stay with their corners.
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }
    const std::int64_t half = static_cast<std::int64_t>(kSubpixels) / 2;
    // Yields the first and last pixel, both inclusive, whose centres lie between the extremes:
    // 2688 to 3200, that is 10.5 to 12.5, gives 10 to 12. Adding sub << 24 keeps the dividends
    // positive, so the truncating division rounds down for negative positions too.
    auto pixelRange = [&](const std::int64_t* P, int lo, int hi, int& first, int& last) {
        const std::int64_t mn = std::min({P[0], P[1], P[2]});
        const std::int64_t mx = std::max({P[0], P[1], P[2]});
        const auto sub = static_cast<std::int64_t>(kSubpixels);
        // Centres p * sub + half within [mn, mx].
        const std::int64_t f = (mn - half + sub - 1 + (sub << 24)) / sub - (1 << 24);
        const std::int64_t l = (mx - half + (sub << 24)) / sub - (1 << 24);
        first = static_cast<int>(std::max<std::int64_t>(f, lo));
        last = static_cast<int>(std::min<std::int64_t>(l, hi - 1));
    };
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    pixelRange(X, box.left, box.right, x0, x1);
    pixelRange(Y, box.top, box.bottom, y0, y1);
    if (x0 > x1 || y0 > y1) {
        return;
    }
    // Edge k runs from corner k+1 to corner k+2; its function is the weight of corner k. Pixels whose
    // centre lies on an edge belong to the triangle on its left or top side only.
    std::int64_t stepX[3];
    std::int64_t stepY[3];
    std::int64_t bias[3];
    std::int64_t rowStart[3];
    const std::int64_t px0 = x0 * static_cast<std::int64_t>(kSubpixels) + half;
    const std::int64_t py0 = y0 * static_cast<std::int64_t>(kSubpixels) + half;
    for (int k = 0; k < 3; ++k) {
        const int p = (k + 1) % 3;
        const int q = (k + 2) % 3;
        const std::int64_t dx = X[q] - X[p];
        const std::int64_t dy = Y[q] - Y[p];
        // Going one pixel right changes edge k's value by stepX and one row down by stepY. Both
        // are integers, so stepping gathers no rounding error.
        stepX[k] = -dy * static_cast<std::int64_t>(kSubpixels);
        stepY[k] = dx * static_cast<std::int64_t>(kSubpixels);
        // With y pointing down and a positive area, a left edge runs upwards and a top edge runs
        // to the right. Other edges get -1, so a centre exactly on them falls below zero, and two
        // triangles sharing an edge do not both draw it.
        bias[k] = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : -1;
        rowStart[k] = dx * (py0 - Y[p]) - dy * (px0 - X[p]);
    }
    double xs[3];
    double ys[3];
    for (int k = 0; k < 3; ++k) {
        // The planes are built on the snapped corners, so colours and texture coordinates match
        // the coverage worked out above.
        xs[k] = static_cast<double>(X[k]) / kSubpixels;
        ys[k] = static_cast<double>(Y[k]) / kSubpixels;
    }
    // With one colour at all corners the colour planes are not needed, and textured rows can use
    // texturedSpan().
    const bool uniform = pack(*v[0]) == pack(*v[1]) && pack(*v[1]) == pack(*v[2]);
    const std::uint32_t tint0 = pack(*v[0]);
    Plane color[4];
    if (!uniform) {
        for (int ch = 0; ch < 4; ++ch) {
            auto at = [ch](const Vertex* p) {
                return static_cast<double>(ch == 0 ? p->r : ch == 1 ? p->g : ch == 2 ? p->b : p->a);
            };
            color[ch] = planeOf(xs, ys, at(v[0]), at(v[1]), at(v[2]));
        }
    }
    Plane tu;
    Plane tv;
    if (page != nullptr) {
        // Scaled by the page size so that the planes give texels, which texelIndex() expects.
        tu = planeOf(xs, ys, static_cast<double>(v[0]->u) * page->width,
                     static_cast<double>(v[1]->u) * page->width, static_cast<double>(v[2]->u) * page->width);
        tv =
            planeOf(xs, ys, static_cast<double>(v[0]->v) * page->height,
                    static_cast<double>(v[1]->v) * page->height, static_cast<double>(v[2]->v) * page->height);
    }
    // Triangles have no opacity flag here; over() still copies pixels with full alpha one by one.
    const Mode mode = modeOf(blend, false);
    const auto stride = static_cast<std::size_t>(width_);
    for (int y = y0; y <= y1; ++y) {
        // The row's span: the pixels where every edge function (plus its bias) is at least zero.
        std::int64_t lo = x0;
        std::int64_t hi = x1;
        for (int k = 0; k < 3 && lo <= hi; ++k) {
            const std::int64_t e = rowStart[k] + bias[k];
            const std::int64_t step = stepX[k];
            // A horizontal edge has the same value all along the row, so it accepts or empties the
            // whole row, and the divisions below never see a zero step.
            if (step == 0) {
                if (e < 0) {
                    hi = lo - 1;
                }
            } else if (step > 0) {
                // Solves e + step * (x - x0) >= 0 for x. With e = -300 and step = 256 the first
                // pixel is x0 + 2; in the falling case, e = 600 and step = -256 make x0 + 2 the
                // last.
                lo = std::max(lo, x0 + ceilDiv(-e, step));
            } else {
                hi = std::min(hi, x0 + floorDiv(e, -step));
            }
        }
        // Advanced before the test for an empty row, so that a skipped row still moves the edges
        // on to the next.
        rowStart[0] += stepY[0];
        rowStart[1] += stepY[1];
        rowStart[2] += stepY[2];
        if (lo > hi) {
            continue;
        }
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * stride;
        const double cy = y + 0.5;
        const double cx = static_cast<double>(lo) + 0.5;
        const int first = static_cast<int>(lo);
        const int last = static_cast<int>(hi);
        if (page != nullptr && uniform) {
            const Span span{tu.at(cx, cy, xs[0], ys[0]), tv.at(cx, cy, xs[0], ys[0]), tu.dx, tv.dx};
            switch (mode) {
                case Mode::Copy:
                    texturedSpan<Mode::Copy>(row, first, last, span, *page, tint0);
                    break;
                case Mode::Over:
                    texturedSpan<Mode::Over>(row, first, last, span, *page, tint0);
                    break;
                case Mode::Add:
                    texturedSpan<Mode::Add>(row, first, last, span, *page, tint0);
                    break;
            }
            continue;
        }
        // Handles untextured triangles and those whose corners differ in colour, evaluating the
        // planes at each pixel centre.
        for (int x = first; x <= last; ++x) {
            const double px = x + 0.5;
            std::uint32_t tint = tint0;
            if (!uniform) {
                tint = 0;
                for (int ch = 0; ch < 4; ++ch) {
                    // Rounding can carry a plane slightly past the corner values; unclamped, the
                    // result could spill into the next channel's byte.
                    const double value = std::clamp(color[ch].at(px, cy, xs[0], ys[0]), 0.0, 255.0);
                    tint |= static_cast<std::uint32_t>(std::lround(value)) << (8 * ch);
                }
            }
            std::uint32_t c = tint;
            if (page != nullptr) {
                c = page->texels[texelIndex(tu.at(px, cy, xs[0], ys[0]), tv.at(px, cy, xs[0], ys[0]), *page)];
                if (tint != kWhite) {
                    c = modulate(c, tint);
                }
            }
            switch (mode) {
                case Mode::Copy:
                    put<Mode::Copy>(row[x], c);
                    break;
                case Mode::Over:
                    put<Mode::Over>(row[x], c);
                    break;
                case Mode::Add:
                    put<Mode::Add>(row[x], c);
                    break;
            }
        }
    }
}

// Replaces the contents of rgba with tightly packed rows of width * 4 bytes. Every pixel is
// opaque, so the colours are already straight and need no division by alpha.
bool SoftwareRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = width_;
    height = height_;
    rgba.resize(pixels_.size() * 4);
    std::memcpy(rgba.data(), pixels_.data(), rgba.size());
    return true;
}

}  // namespace fw
