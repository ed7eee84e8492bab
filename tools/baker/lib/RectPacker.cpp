/*
 * Finds a page size and a place for every rectangle by trial packing. The public entry checks the
 * sizes, sorts an index order, then tries a range of page widths and searches for a low height at
 * each. A trial starts with one free rectangle covering the page, puts each item into the tightest
 * free one and cuts the used area out of the free list. Free rectangles may overlap, so the cut
 * has to visit all of them.
 */
#include "baker/lib/RectPacker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>

namespace zindo::tools {

namespace {

// Tells whether b lies within a. Shared edges count, so two equal rectangles contain each other,
// and splitFree needs its tie rule to keep one of them.
bool contains(const PixelRect& a, const PixelRect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.width <= a.x + a.width && b.y + b.height <= a.y + a.height;
}

// The comparisons are strict: rectangles that only share an edge do not intersect, so a free
// rectangle next to the used one is left whole.
bool intersects(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Splits every free rectangle that the used one overlaps into up to four maximal free rectangles. No free
// rectangle holds another before the split, so only the new pieces need pruning: a piece of an old
// rectangle can never hold an untouched one.
void splitFree(std::vector<PixelRect>& free, const PixelRect& used) {
    std::vector<PixelRect> kept;
    std::vector<PixelRect> added;
    kept.reserve(free.size());
    for (const PixelRect& f : free) {
        if (!intersects(f, used)) {
            kept.push_back(f);
            continue;
        }
        // Each piece keeps the full height or width of f, so pieces overlap at the corners. Using
        // 30 x 20 at the origin of a free 100 x 100 leaves {30, 0, 70, 100} and {0, 20, 100, 80}.
        if (used.x > f.x) {
            added.push_back({f.x, f.y, used.x - f.x, f.height});
        }
        if (used.x + used.width < f.x + f.width) {
            added.push_back({used.x + used.width, f.y, f.x + f.width - used.x - used.width, f.height});
        }
        if (used.y > f.y) {
            added.push_back({f.x, f.y, f.width, used.y - f.y});
        }
        if (used.y + used.height < f.y + f.height) {
            added.push_back({f.x, used.y + used.height, f.width, f.y + f.height - used.y - used.height});
        }
    }
    free = std::move(kept);
    // Taken before any piece is appended, so the first inner loop looks only at untouched
    // rectangles; pieces are compared with each other in the second.
    const std::size_t old = free.size();
    for (std::size_t i = 0; i < added.size(); ++i) {
        bool inside = false;
        for (std::size_t j = 0; j < old && !inside; ++j) {
            inside = contains(free[j], added[i]);
        }
        for (std::size_t j = 0; j < added.size() && !inside; ++j) {
            // Of two equal pieces, the first one stays.
            inside = i != j && contains(added[j], added[i]) && (!(added[i] == added[j]) || j < i);
        }
        if (!inside) {
            free.push_back(added[i]);
        }
    }
}

}  // namespace

RectPacker::RectPacker(int maxSize, int padding) : maxSize_(maxSize), padding_(padding) {
    if (maxSize <= 0 || padding < 0) {
        throw std::invalid_argument("RectPacker needs a positive page size and a padding of 0 or more");
    }
}

bool RectPacker::tryPack(const std::vector<PixelRect>& sizes, const std::vector<std::size_t>& order, int w,
                         int h, std::vector<PixelRect>& places) const {
    std::vector<PixelRect> free{{0, 0, w, h}};
    // The caller reuses this vector between trials, so it is reset here. After a failed trial it
    // holds only part of the places.
    places.assign(sizes.size(), PixelRect{});
    for (std::size_t idx : order) {
        // The padding is charged at the page edge too: a 10 pixel wide item with padding 2 needs a
        // page at least 12 wide.
        const int rw = sizes[idx].width + padding_;
        const int rh = sizes[idx].height + padding_;
        int bestShort = std::numeric_limits<int>::max();
        int bestLong = std::numeric_limits<int>::max();
        PixelRect best{};
        bool found = false;
        for (const PixelRect& f : free) {
            if (rw <= f.width && rh <= f.height) {
                const int leftW = f.width - rw;
                const int leftH = f.height - rh;
                const int s = std::min(leftW, leftH);
                const int l = std::max(leftW, leftH);
                // The smaller leftover decides, then the larger one. A 30 x 20 item leaves 2 and
                // 30 in a 32 x 50 space but 10 and 10 in a 40 x 30 one, so the first wins. On a
                // full tie the earlier free rectangle stays.
                if (s < bestShort || (s == bestShort && l < bestLong)) {
                    bestShort = s;
                    bestLong = l;
                    best = {f.x, f.y, rw, rh};
                    found = true;
                }
            }
        }
        if (!found) {
            return false;
        }
        splitFree(free, best);
        // The padded size was cut from the free list, but the caller gets the input size back,
        // stored at the input index rather than in packing order.
        places[idx] = {best.x, best.y, sizes[idx].width, sizes[idx].height};
    }
    return true;
}

RectPacker::Result RectPacker::pack(const std::vector<PixelRect>& sizes) const {
    Result result;
    if (sizes.empty()) {
        result.pageWidth = 4;
        result.pageHeight = 4;
        return result;
    }
    long long area = 0;
    int minW = 1;
    int minH = 1;
    for (const PixelRect& s : sizes) {
        if (s.width <= 0 || s.height <= 0) {
            throw std::invalid_argument("RectPacker: every rectangle needs a positive size");
        }
        area += static_cast<long long>(s.width + padding_) * (s.height + padding_);
        minW = std::max(minW, s.width + padding_);
        minH = std::max(minH, s.height + padding_);
    }
    if (minW > maxSize_ || minH > maxSize_) {
        throw std::runtime_error("a picture of " + std::to_string(minW) + " x " + std::to_string(minH) +
                                 " pixels is larger than the page limit " + std::to_string(maxSize_));
    }
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Longest side first, then largest area, so big items are placed while space is still open.
    // The stable sort keeps input order among ties, which makes the result repeatable.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int la = std::max(sizes[a].width, sizes[a].height);
        const int lb = std::max(sizes[b].width, sizes[b].height);
        if (la != lb) {
            return la > lb;
        }
        return sizes[a].width * sizes[a].height > sizes[b].width * sizes[b].height;
    });
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    auto round4 = [](int v) { return (v + 3) / 4 * 4; };
    // Widths from the square root of the area up: for each, the smallest height that fits.
    const int start = round4(std::max(minW, static_cast<int>(std::sqrt(static_cast<double>(area)))));
    long long bestArea = std::numeric_limits<long long>::max();
    std::vector<PixelRect> places;
    std::vector<int> widths;
    // Spreads about 24 widths up to the limit: from 512 to 2048 the step is 1536 / 24 = 64. The
    // minimum of 4 keeps the loop below moving when start is close to the limit.
    const int step = std::max(4, round4((maxSize_ - start) / 24));
    for (int w = start; w < maxSize_; w += step) {
        widths.push_back(w);
    }
    // The limit itself, rounded down to a multiple of 4, is tried as the last width.
    widths.push_back(maxSize_ / 4 * 4);
    for (int w : widths) {
        // Heights are counted in units of 4 pixels from here on. The lower bound comes from the
        // tallest item and the area: 100000 pixels at width 512 need 195 rows, so lo is 49, or 196
        // pixels.
        int lo = (std::max(minH, static_cast<int>(area / w)) + 3) / 4;
        int hi = maxSize_ / 4;
        // The tallest page is tried first. That makes hi a height known to fit, and the search
        // below lowers it only to heights that packed too.
        if (lo > hi || !tryPack(sizes, order, w, hi * 4, places)) {
            continue;
        }
        while (lo < hi) {  // the smallest height, in steps of 4 pixels, that holds everything
            const int mid = (lo + hi) / 2;
            if (tryPack(sizes, order, w, mid * 4, places)) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        // Squarest page first (GPU friendly), then the smallest area.
        const long long score =
            static_cast<long long>(std::max(w, hi * 4)) * (1LL << 24) + static_cast<long long>(w) * hi * 4;
        // The longer side is weighted by 2^24, so 512 x 512 beats 256 x 1024 although both have
        // 262144 pixels. With the same longer side, 512 x 256 beats 512 x 512.
        if (score < bestArea) {
            bestArea = score;
            result.pageWidth = w;
            result.pageHeight = hi * 4;
        }
    }
    // A width of 0 means that no trial fitted. Otherwise the chosen size is packed again, because
    // the places vector holds whatever the last trial left in it.
    if (result.pageWidth == 0 || !tryPack(sizes, order, result.pageWidth, result.pageHeight, places)) {
        throw std::runtime_error("the pictures do not fit on one page of " + std::to_string(maxSize_) +
                                 " x " + std::to_string(maxSize_) + " pixels");
    }
    result.places = std::move(places);
    return result;
}

}  // namespace zindo::tools
