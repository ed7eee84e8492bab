/*
 * Turns the asset list into texture files in two parallel passes. The first draws every ready
 * asset once per scale and frame, writes single pictures straight to disk and collects regions in
 * buckets keyed by scale and page. The second starts when the first is done, and sorts, packs and
 * writes each bucket as an image with its region file. Missing drawings are checked before any
 * drawing starts, and the first pass relies on that check. The baker keeps references to the list
 * and the registry, so both must outlive it.
 */
#include "baker/lib/AtlasBaker.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

#include "baker/lib/ImageFile.h"
#include "baker/lib/Parallel.h"
#include "baker/lib/RectPacker.h"

namespace zindo::tools {

namespace {

constexpr int kPageLimit = 2048;
constexpr int kPadding = 2;

// Must accept the same kinds as the test in AssetList.cpp: the loader only makes sure of an atlas
// and a valid page for the kinds accepted there.
bool isRegion(AssetKind k) {
    return k == AssetKind::Single || k == AssetKind::Frames || k == AssetKind::NineSlice ||
           k == AssetKind::ThreeSlice;
}

}  // namespace

AtlasBaker::AtlasBaker(const AssetList& list, const ArtRegistry& art, unsigned jobs)
    : list_(list), art_(art), jobs_(jobs) {}

std::vector<std::string> AtlasBaker::missingDrawings() const {
    std::vector<std::string> out;
    for (const auto& s : list_.assets()) {
        // Fonts and sounds need no drawing, and pending families are allowed to lack one. bake
        // skips the same assets, so whatever it draws has been checked here.
        if (!s.pending && (isRegion(s.kind) || s.kind == AssetKind::Picture) &&
            art_.find(s.drawing) == nullptr) {
            out.push_back(s.name + (s.drawing != s.name ? " (drawing " + s.drawing + ")" : "") + " in " +
                          s.file);
        }
    }
    return out;
}

Raster AtlasBaker::render(const DrawFn& fn, double width, double height, double scale, int frame,
                          int frameCount) {
    // Part of a pixel gets a whole one: 12.5 points make 13 pixels at scale 1 and 25 at scale 2.
    // The small subtraction stops rounding noise from adding a pixel, as when a product comes out
    // a hair above 24.
    const int w = static_cast<int>(std::ceil(width * scale - 1e-9));
    const int h = static_cast<int>(std::ceil(height * scale - 1e-9));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    {
        Pen pen(cr, width, height, scale);
        fn(pen, frame, frameCount);
    }
    // Cairo keeps the first error in the context instead of throwing, so one look after drawing
    // covers every call made on it. It must be read before cairo_destroy, and the throw waits
    // until both cairo objects are released.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    Raster out = Raster::fromSurface(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(status));
    }
    return out;
}

AtlasBaker::Page AtlasBaker::packPage(const std::string& name, std::vector<Picture> pictures, int maxSize,
                                      int padding) {
    // trims, sizes and the packer's places all run parallel to pictures, and index i means the
    // same picture in each. The packer sees only the trimmed sizes.
    std::vector<PixelRect> trims;
    std::vector<PixelRect> sizes;
    for (const auto& p : pictures) {
        const PixelRect t =
            p.noTrim ? PixelRect{0, 0, p.pixels.width(), p.pixels.height()} : p.pixels.opaqueBounds();
        trims.push_back(t);
        sizes.push_back({0, 0, t.width, t.height});
    }
    RectPacker packer(maxSize, padding);
    RectPacker::Result packed;
    try {
        packed = packer.pack(sizes);
    } catch (const std::exception& ex) {
        throw std::runtime_error("atlas page " + name + ": " + ex.what());
    }
    // Every region sits one pixel in from its packed place, and its edge pixels are copied one pixel
    // outwards, so that filtering at a region's edge (tiles, stretched swatches) never samples a
    // neighbour or the transparent gap.
    Page page;
    page.name = name;
    // A region starts one pixel in from its place and its copied edge takes one more on the far
    // side, so the page must be at least 2 pixels larger than the packed area.
    page.pixels = Raster(packed.pageWidth + 4, packed.pageHeight + 4);  // keeps sizes multiples of 4
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PixelRect at{packed.places[i].x + 1, packed.places[i].y + 1, packed.places[i].width,
                           packed.places[i].height};
        page.pixels.blit(pictures[i].pixels.crop(trims[i]), at.x, at.y);
        page.pixels.extrude(at);
        AtlasRegion r;
        r.name = pictures[i].name;
        r.rect = at;
        // A 20x20 picture whose visible part is 10x8 at (3, 4), packed at (50, 60), gets the rect
        // 51, 61, 10, 8 and the frame -3, -4, 20, 20. That lets a reader put the trimmed part back
        // where it was in the full picture.
        r.frameX = -trims[i].x;
        r.frameY = -trims[i].y;
        r.frameWidth = pictures[i].pixels.width();
        r.frameHeight = pictures[i].pixels.height();
        page.regions.push_back(r);
    }
    return page;
}

int AtlasBaker::bake(const std::filesystem::path& outDir) const {
    const auto missing = missingDrawings();
    // All missing drawings are gathered into one message, and nothing has been written to outDir
    // at this point.
    if (!missing.empty()) {
        std::string msg = "no drawing for:";
        for (const auto& m : missing) {
            msg += "\n  " + m;
        }
        throw std::runtime_error(msg);
    }
    // One job per (asset, scale, frame); results land in per-page buckets.
    struct Job {
        const AssetSpec* spec;
        int scale;
        int frame;
        std::string region;
    };
    std::vector<Job> jobs;
    for (const auto& s : list_.assets()) {
        if (s.pending || !(isRegion(s.kind) || s.kind == AssetKind::Picture)) {
            continue;
        }
        const auto names = AssetList::regionNames(s);
        for (int scale : s.scales) {
            for (int f = 0; f < static_cast<int>(names.size()); ++f) {
                // The job points at the entry inside the list instead of copying it, which is why
                // the loop takes s by reference.
                jobs.push_back({&s, scale, f, names[static_cast<std::size_t>(f)]});
            }
        }
    }
    std::map<std::pair<int, std::string>, std::vector<Picture>> pages;  // (scale, page name)
    // Guards pages, which all drawing threads add to. The counter is atomic because it is also
    // raised outside the lock.
    std::mutex mutex;
    std::atomic<int> written{0};
    for (int scale : {1, 2}) {
        std::filesystem::create_directories(outDir / "textures" / (std::to_string(scale) + "x"));
    }
    Parallel::forEach(jobs.size(), jobs_, [&](std::size_t i) {
        const Job& j = jobs[i];
        const AssetSpec& s = *j.spec;
        Raster pixels;
        try {
            const auto [w, h] = AssetList::frameSize(s, j.frame);
            // find cannot return null here, since bake has already stopped if a ready asset lacks
            // its drawing. The catch below adds the region name, as an error from a drawing would
            // not say which asset it came from.
            pixels = render(*art_.find(s.drawing), w, h, j.scale, j.frame, s.frames);
        } catch (const std::exception& ex) {
            throw std::runtime_error(j.region + ": " + ex.what());
        }
        if (s.kind == AssetKind::Picture) {
            const auto path = outDir / "textures" / (std::to_string(j.scale) + "x") / (s.name + "." + s.type);
            if (s.type == "jpg" || s.type == "jpeg") {
                ImageFile::writeJpeg(path, pixels, 90);
            } else {
                ImageFile::writePng(path, pixels);
            }
            ++written;
            return;
        }
        // Scale 1 uses a single page per atlas. A region of atlas "ui" with page2x 1 goes to "ui"
        // at scale 1 and to "ui1" at scale 2.
        const std::string page = AssetList::pageName(s.atlas, j.scale == 1 ? 0 : s.page2x);
        // Taken only once the picture is drawn, so the slow part runs in parallel and threads wait
        // for each other just to append.
        std::lock_guard<std::mutex> lock(mutex);
        pages[{j.scale, page}].push_back(Picture{j.region, std::move(pixels), s.noTrim});
    });
    // The second pass needs access by index, which a map does not give. Each thread then changes
    // only its own element, so this pass needs no lock.
    std::vector<std::pair<std::pair<int, std::string>, std::vector<Picture>>> work(pages.begin(),
                                                                                   pages.end());
    Parallel::forEach(work.size(), jobs_, [&](std::size_t i) {
        auto& [key, pictures] = work[i];
        // A stable order, whatever order the threads finished in.
        std::sort(pictures.begin(), pictures.end(),
                  [](const Picture& a, const Picture& b) { return a.name < b.name; });
        Page page = packPage(key.second, std::move(pictures), kPageLimit, kPadding);
        const auto dir = outDir / "textures" / (std::to_string(key.first) + "x");
        ImageFile::writePng(dir / (page.name + ".png"), page.pixels);
        AtlasXml::write(dir / (page.name + ".xml"), page.name + ".png", page.regions);
        // A page counts as two files, the image and its region file, where a single picture counts
        // as one.
        written += 2;
    });
    return written;
}

}  // namespace zindo::tools
