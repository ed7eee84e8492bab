// The story mode's single pictures: the green house's wallpaper tile and the story loader background.
#include <array>
#include <cmath>

#include "baker/art/StoryFigures.h"
#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
using Mood = StoryFigures::Mood;
constexpr Color kPaper = Color::hex(0xCDEBC4);
constexpr Color kPaperStripe = Color::hex(0xBFE3B5);
constexpr Color kPaperLeaf = Color::hex(0xA9D89C);

// The wallpaper: soft stripes with little leaves and dots. Each motif is also drawn one tile over on
// every side, so whatever crosses an edge comes back on the other side and the tile repeats seamlessly.
void drawHomeBg05(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_rectangle(cr, 0, 0, w, h);
    p.fill(kPaper);
    for (double x : {0.0, 40.0}) {
        cairo_rectangle(cr, x + 16, 0, 8, h);
        p.fill(kPaperStripe);
    }
    auto leaf = [&](double x, double y, double a) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        p.ellipse(0, 0, 2.6, 5.2);
        p.fill(kPaperLeaf);
        cairo_restore(cr);
    };
    for (double ox : {-w, 0.0, w}) {
        for (double oy : {-h, 0.0, h}) {
            // A sprig on the stripes' gaps, a dot between.
            leaf(ox + 40 - 3, oy + 10, -0.6);
            leaf(ox + 40 + 3, oy + 14, 0.6);
            leaf(ox + 0 - 3, oy + 30, -0.6);
            leaf(ox + 0 + 3, oy + 34, 0.6);
            p.circle(ox + 40, oy + 31, 1.6);
            p.fill(kWhite.withAlpha(0.7));
            p.circle(ox + 0, oy + 11, 1.6);
            p.fill(kWhite.withAlpha(0.7));
        }
    }
}

double hillY(double x, double base, double a, double f, double ph) {
    return base + a * std::sin(x * f + ph) + a * 0.4 * std::sin(x * f * 2.3 + ph * 1.7);
}

void hill(Pen& p, double base, double a, double f, double ph, const Color& c, double outline) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_new_path(cr);
    cairo_move_to(cr, -4, h + 4);
    for (double x = -4; x <= w + 4; x += 3) {
        cairo_line_to(cr, x, hillY(x, base, a, f, ph));
    }
    cairo_line_to(cr, w + 4, h + 4);
    cairo_close_path(cr);
    p.flat(c, outline);
}

// The loader: the five worlds along the horizon, Zindo hopping over wheels toward them.
void drawLoaderBg(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_rectangle(cr, 0, 0, w, h);
    p.linear(0, 0, 0, h, kSkyTop, kSkyBottom);
    p.circle(w - 120, 58, 30);
    p.shape(kSpark);
    StoryFigures::cloud(p, 120, 56, 30, kWhite);
    StoryFigures::cloud(p, 420, 40, 22, kWhite);
    // The worlds on the far hills, left to right: house, blue forest, violet mountain, swamp, ruby cave.
    const double far = h * 0.56;
    {
        const auto& t = StoryFigures::theme(2);
        const double m[] = {300, far + 10, 362, far - 92, 424, far + 10};
        p.roundedPolygon(m, 3, 8);
        p.flat(t.mid.lighter(0.2), 0);
        const double snow[] = {342, far - 60, 362, far - 92, 382, far - 60, 362, far - 52};
        p.roundedPolygon(snow, 4, 4);
        p.fill(kWhite.withAlpha(0.9));
    }
    hill(p, far, 10, 0.011, 0.3, kHillFar, 0);
    for (int i = 0; i < 5; ++i) {
        StoryFigures::pine(p, 210 + i * 18, far + 8 - (i % 2) * 4, 46 + (i % 3) * 8,
                           StoryFigures::theme(1).mid.lighter(0.2));
    }
    {
        const auto& t = StoryFigures::theme(3);
        p.ellipse(500, far + 10, 50, 8);
        p.fill(t.far);
        for (int i = 0; i < 4; ++i) {
            p.roundedRect(470 + i * 18, far - 20 - (i % 2) * 8, 6, 14, 3);
            p.fill(t.mid);
        }
        const auto& c = StoryFigures::theme(4);
        p.ellipse(610, far + 6, 46, 40);
        p.flat(c.mid.lighter(0.3), 0);
        p.ellipse(610, far + 16, 20, 24);
        p.fill(c.groundDark.lighter(0.2));
    }
    hill(p, h * 0.66, 12, 0.014, 1.7, kHillNear, 0);
    // The green house on the left.
    const double hx = 110, hy = hillY(110, h * 0.66, 12, 0.014, 1.7) + 4;
    p.roundedRect(hx - 26, hy - 38, 52, 40, 5);
    p.shape(kCream);
    const double roof[] = {hx - 35, hy - 34, hx + 35, hy - 34, hx, hy - 66};
    p.roundedPolygon(roof, 3, 5);
    p.shape(kGreen);
    p.roundedRect(hx - 8, hy - 20, 16, 22, 7);
    p.flat(kEarth);
    hill(p, h * 0.78, 8, 0.018, 0.9, kGrass, 2);
    hill(p, h * 0.88, 5, 0.022, 2.4, kGrassDark, 2);
    // Wheels along the way and the hop.
    StoryFigures::wheel(p, w * 0.4, h * 0.66, 26, kWood);
    StoryFigures::wheel(p, w * 0.6, h * 0.6, 22, kStone);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.43, h * 0.5);
    cairo_curve_to(cr, w * 0.47, h * 0.26, w * 0.53, h * 0.24, w * 0.57, h * 0.46);
    cairo_set_dash(cr, std::array<double, 2>{2, 9}.data(), 2, 0);
    p.stroke(kWhite, 5);
    cairo_set_dash(cr, nullptr, 0, 0);
    StoryFigures::flame(p, w * 0.5, h * 0.3, 17, Mood::Determined, 0.3);
    StoryFigures::heart(p, w * 0.5 + 30, h * 0.18, 14);
}

const ArtRegistry::Registrar registrar({
    {"homeBg05", drawHomeBg05},
    {"loader_bg", drawLoaderBg},
});

}  // namespace
}  // namespace zindo::tools
