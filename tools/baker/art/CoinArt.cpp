// Coins and diamonds of the run: the spinning coin, the twinkling diamond and their pickup bursts.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;

void sparkle(Pen& p, double x, double y, double s, const Color& c, double alpha, double rotation = 0) {
    if (s <= 0.3 || alpha <= 0.01) {
        return;
    }
    p.star(x, y, s, s * 0.4, 4, rotation);
    p.flat(c.withAlpha(alpha), std::min(1.0, s * 0.25) * alpha);
}

// A coin turning about its vertical axis: a full turn over the loop (the back looks like the front).
void drawMiniCoin(Pen& p, int frame, int count) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2, cy = p.height() / 2;
    const double r = p.width() / 2 - kOutlineWidth;
    const double a = 2 * kPi * frame / count;
    const double c = std::cos(a);
    const double rx = std::max(2.2, r * std::abs(c));
    // The coin's edge shows as a band beside the face while it turns.
    const double side = (1 - std::abs(c)) * 2.2 * (std::sin(a) >= 0 ? 1 : -1);
    if (std::abs(side) > 0.2) {
        p.ellipse(cx + side, cy, rx, r);
        p.flat(kGoldEdge.darker(0.15));
    }
    p.ellipse(cx, cy, rx, r);
    p.shape(kGoldEdge);
    if (rx > 3.5) {
        p.ellipse(cx - 0.5 * std::abs(c), cy - 0.4, rx * 0.72, r * 0.72);
        p.fill(kGold);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, std::max(0.15, std::abs(c)), 1);
        p.star(0, 0.3, r * 0.42, r * 0.2, 5);
        p.fill(kGoldEdge.withAlpha(0.85));
        cairo_restore(cr);
    }
    p.ellipse(cx - rx * 0.38, cy - r * 0.45, std::max(0.8, rx * 0.16), r * 0.11);
    p.fill(kWhite.withAlpha(0.75));
}

// The diamond bobs a little while a glint runs across it and a sparkle winks at its corner.
void drawMiniDiamond(Pen& p, int frame, int count) {
    cairo_t* cr = p.cr();
    const double t = static_cast<double>(frame) / count;
    const double cx = p.width() / 2, cy = p.height() / 2 + 0.6 * std::sin(2 * kPi * t);
    p.diamond(cx, cy, p.width() - 1, p.height() - 3);
    // A glint band sweeping left to right during the first half of the loop.
    if (t < 0.5) {
        const double gx = -6 + t * 2 * (p.width() + 12);
        cairo_save(cr);
        const double hw = p.width() / 2 - 2.5;
        const double top = cy - (p.height() - 3) / 2 + 2, mid = top + 4.5,
                     bottom = cy + (p.height() - 3) / 2 - 2;
        const double xy[] = {cx - hw * 0.55, top, cx + hw * 0.55, top, cx + hw, mid, cx, bottom,
                             cx - hw,        mid};
        p.roundedPolygon(xy, 5, 1.0);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, gx - 3, 0);
        cairo_line_to(cr, gx + 1, 0);
        cairo_line_to(cr, gx - 5, p.height());
        cairo_line_to(cr, gx - 9, p.height());
        cairo_close_path(cr);
        p.fill(kWhite.withAlpha(0.55));
        cairo_restore(cr);
    }
    const double w = std::max(0.0, std::sin(2 * kPi * t - kPi / 2) * 0.5 + 0.5);
    sparkle(p, cx + 6, cy - 6, 3.2 * w, kWhite, w);
}

// Pickup bursts: a flash, then a ring of sparkles flying out and fading. Symmetric, so any random
// turn looks the same.
void burst(Pen& p, double cx, double cy, double reach, int frame, int count, const Color& a, const Color& b,
           int points) {
    cairo_t* cr = p.cr();
    // The last frame still shows the faintest sparkles; the clip then ends.
    const double t = static_cast<double>(frame) / count;
    const double ease = 1 - (1 - t) * (1 - t);
    if (t < 0.35) {
        const double k = t / 0.35;
        p.circle(cx, cy, reach * (0.2 + 0.35 * k));
        p.fill(kWhite.withAlpha(0.75 * (1 - k)));
    }
    // A thin ring expanding.
    if (t < 0.7) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, reach * (0.25 + 0.6 * ease), 0, 2 * kPi);
        p.stroke(a.withAlpha(0.8 * (1 - t / 0.7)), std::max(0.8, 2.5 * (1 - t)));
    }
    for (int i = 0; i < points; ++i) {
        const double ang = 2 * kPi * i / points - kPi / 2;
        const double d = reach * (0.2 + 0.75 * ease);
        const double s = (i % 2 == 0 ? 5.5 : 4.0) * (1 - 0.6 * t) * (reach / 17.0);
        sparkle(p, cx + std::cos(ang) * d, cy + std::sin(ang) * d, s, i % 2 == 0 ? a : b, 1 - t * t,
                ang + kPi / 2);
    }
}

void drawCoinExplode(Pen& p, int frame, int count) {
    burst(p, p.width() / 2, p.height() / 2, p.width() / 2 - 4, frame, count, kGold, kSpark, 8);
}

void drawDiamondExplosion(Pen& p, int frame, int count) {
    const double cx = p.width() * 0.44, cy = p.height() * 0.57;
    burst(p, cx, cy, std::min(cx, p.height() - cy) - 4, frame, count, kDiamond, kWhite, 10);
    // Little shards falling from the centre during the first half.
    const double t = static_cast<double>(frame) / std::max(1, count - 1);
    if (t < 0.6) {
        const double k = t / 0.6;
        for (int i = 0; i < 3; ++i) {
            const double x = cx + (i - 1) * 6 * (1 + k), y = cy - 4 + 10 * k * k + i % 2 * 2;
            const double s = 3.0 * (1 - k);
            const double xy[] = {x, y - s, x + s * 0.7, y, x, y + s, x - s * 0.7, y};
            p.roundedPolygon(xy, 4, 0.4);
            p.flat(kDiamondDark.lighter(0.3).withAlpha(1 - k), 1.0);
        }
    }
}

const ArtRegistry::Registrar registrar({
    {"mini_coin", drawMiniCoin},
    {"mini_diamond", drawMiniDiamond},
    {"coin_explode0", drawCoinExplode},
    {"diamond_explosion", drawDiamondExplosion},
});

}  // namespace
}  // namespace zindo::tools
