// The story's comics pages: little illustrated panels, no words. Zindo and the princess live in the
// green house until a grumpy wind cloud blows her away; Zindo follows her through the blue forest, the
// violet mountain and the sepia swamp, where the cloud, cold and lonely, is warmed up and made a friend.
// The middle 480 points of each 568-point page are what every stage shows: the story stays there.
#include <array>
#include <cmath>
#include <numbers>

#include "baker/art/StoryFigures.h"
#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
using F = StoryFigures;
using Mood = StoryFigures::Mood;
constexpr double kPi = std::numbers::pi;
constexpr double kGround = 258.0;
constexpr Color kPaper = Color::hex(0xCDEBC4);
constexpr Color kPaperStripe = Color::hex(0xBFE3B5);
constexpr Color kFloor = Color::hex(0xD9A66B);
constexpr Color kCurtain = Color::hex(0xFFC2E2);
constexpr Color kRainbow[] = {Color::hex(0xFF6B6B), Color::hex(0xFFB347), Color::hex(0xFFE066),
                              Color::hex(0x7CCB5B), Color::hex(0x4AA8FF), Color::hex(0x9B7BFF)};

double groundY(double x, double ph) {
    return kGround + 6 * std::sin(x * 0.012 + ph) + 3 * std::sin(x * 0.031 + ph * 2);
}

void band(Pen& p, double base, double a, double f, double ph, const Color& c, double outline) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_new_path(cr);
    cairo_move_to(cr, -4, h + 4);
    for (double x = -4; x <= w + 4; x += 3) {
        cairo_line_to(cr, x, base + a * std::sin(x * f + ph) + a * 0.4 * std::sin(x * f * 2.3 + ph * 1.7));
    }
    cairo_line_to(cr, w + 4, h + 4);
    cairo_close_path(cr);
    p.flat(c, outline);
}

// ---------------------------------------------------------------- settings

// Inside the green house: wallpaper, a wooden floor and a big window at `wx` (its sky given).
void houseInside(Pen& p, double wx, bool windy) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_rectangle(cr, 0, 0, w, h);
    p.fill(kPaper);
    for (double x = 8; x < w; x += 40) {
        cairo_rectangle(cr, x, 0, 10, h);
        p.fill(kPaperStripe);
    }
    // Window with the hills outside.
    const double ww = 170, wh = 150, wy = 36;
    p.roundedRect(wx - ww / 2 - 8, wy - 8, ww + 16, wh + 16, 18);
    p.flat(kCream);
    p.roundedRect(wx - ww / 2, wy, ww, wh, 12);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    p.linear(0, wy, 0, wy + wh, windy ? Color::hex(0x9FB4D8) : kSkyTop, kSkyBottom);
    p.ellipse(wx - 30, wy + wh + 10, 120, 50);
    p.fill(kGrass);
    p.ellipse(wx + 70, wy + wh + 20, 90, 46);
    p.fill(kGrassDark);
    if (!windy) {
        p.circle(wx + 50, wy + 36, 18);
        p.fill(kSpark);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    p.roundedRect(wx - ww / 2, wy, ww, wh, 12);
    p.stroke(kOutline, 2);
    cairo_new_path(cr);
    cairo_move_to(cr, wx, wy);
    cairo_line_to(cr, wx, wy + wh);
    cairo_move_to(cr, wx - ww / 2, wy + wh * 0.45);
    cairo_line_to(cr, wx + ww / 2, wy + wh * 0.45);
    p.strokeIcon(6, kCream, 2);
    // Curtains, blown inward by the wind.
    for (int side : {-1, 1}) {
        const double cx = wx + side * (ww / 2 + 14);
        const double sway = windy ? -side * 30 : 0;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 16, wy - 14);
        cairo_line_to(cr, cx + 16, wy - 14);
        cairo_curve_to(cr, cx + 18 + sway, wy + 60, cx + 10 + sway * 1.4, wy + 110, cx + 16 + sway * 1.6,
                       wy + wh + 10);
        cairo_line_to(cr, cx - 16 + sway * 1.6, wy + wh + 10);
        cairo_curve_to(cr, cx - 20 + sway * 1.4, wy + 100, cx - 18 + sway, wy + 50, cx - 16, wy - 14);
        cairo_close_path(cr);
        p.shape(kCurtain);
    }
    // Floor.
    cairo_rectangle(cr, -4, kGround, w + 8, h - kGround + 4);
    p.flat(kFloor);
    for (double x = 30; x < w; x += 70) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, kGround + 4);
        cairo_line_to(cr, x - 8, h);
        p.stroke(kEarth.withAlpha(0.5), 2);
    }
}

// Outdoors in a world: its sky, its far scenery and its ground.
void outdoors(Pen& p, int world, bool windy) {
    cairo_t* cr = p.cr();
    const auto& t = F::theme(world);
    const double w = p.width(), h = p.height();
    cairo_rectangle(cr, 0, 0, w, h);
    p.linear(0, 0, 0, h, windy ? t.skyTop.mix(Color::hex(0x8C8FB8), 0.35) : t.skyTop, t.skyBottom);
    if (world == 4) {
        // The ruby cave: a rocky vault with glowing crystals instead of a sky.
        for (int i = 0; i < 9; ++i) {
            const double x = 20 + i * 66, len = 30 + (i % 3) * 18;
            const double s[] = {x - 16, -4, x + 16, -4, x, len};
            p.roundedPolygon(s, 3, 5);
            p.flat(t.mid.darker(0.2), 0);
        }
    } else {
        p.circle(w - 90, 50, 24);
        p.fill(kSpark.withAlpha(windy ? 0.4 : 1.0));
        F::cloud(p, 70, 50, 24, kWhite.withAlpha(0.9));
    }
    switch (world) {
        case 1:
            band(p, 190, 10, 0.02, 0.4, t.far, 0);
            for (int i = 0; i < 12; ++i) {
                F::pine(p, 10 + i * 50, 206 + (i % 2) * 8, 80 + (i % 3) * 26, i % 2 ? t.mid : t.accent);
            }
            break;
        case 2:
            for (int i = 0; i < 4; ++i) {
                const double x = 40 + i * 160, top = 60 + (i % 2) * 40;
                const double m[] = {x - 120, 230, x, top, x + 120, 230};
                p.roundedPolygon(m, 3, 10);
                p.flat(i % 2 ? t.far : t.mid, 0);
                const double s[] = {x - 30, top + 40, x, top, x + 30, top + 40, x, top + 30};
                p.roundedPolygon(s, 4, 5);
                p.fill(kWhite.withAlpha(0.9));
            }
            break;
        case 3:
            band(p, 214, 4, 0.03, 1.0, t.far, 0);
            for (int i = 0; i < 14; ++i) {
                const double x = 14 + i * 42, top = 170 + (i % 3) * 12;
                cairo_new_path(cr);
                cairo_move_to(cr, x, 230);
                cairo_line_to(cr, x, top + 10);
                p.stroke(t.accent.darker(0.1), 3);
                p.roundedRect(x - 4, top, 8, 18, 4);
                p.fill(t.mid);
            }
            break;
        case 4:
            band(p, 200, 14, 0.015, 0.4, t.far, 0);
            for (int i = 0; i < 7; ++i) {
                const double x = 30 + i * 86, hh = 40 + (i % 3) * 22, y = 214;
                const double g[] = {x - 12, y,      x - 12,       y - hh * 0.7, x,
                                    y - hh, x + 12, y - hh * 0.7, x + 12,       y};
                p.roundedPolygon(g, 5, 3);
                p.shape(i % 2 ? t.accent : t.mid, 1.5);
            }
            break;
        default:
            band(p, 200, 12, 0.012, 0.6, kHillFar, 0);
            band(p, 222, 10, 0.018, 2.0, kHillNear, 0);
            break;
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -4, h + 4);
    for (double x = -4; x <= w + 4; x += 3) {
        cairo_line_to(cr, x, groundY(x, world));
    }
    cairo_line_to(cr, w + 4, h + 4);
    cairo_close_path(cr);
    p.flat(t.ground, 2);
    band(p, 296, 4, 0.02, world * 1.3, t.groundDark, 2);
}

// ---------------------------------------------------------------- story pieces

enum class Sign { Heart, Alarm, Dots, Star };

// A speech bubble with a picture sign instead of words; the tail points to (tx, ty).
void bubble(Pen& p, double cx, double cy, double r, double tx, double ty, Sign sign) {
    cairo_t* cr = p.cr();
    const double a = std::atan2(ty - cy, tx - cx);
    const double tail[] = {cx + std::cos(a + 0.8) * r * 0.8, cy + std::sin(a + 0.8) * r * 0.8, tx, ty,
                           cx + std::cos(a - 0.8) * r * 0.8, cy + std::sin(a - 0.8) * r * 0.8};
    p.roundedPolygon(tail, 3, 2);
    p.circle(cx, cy, r);
    p.flat(kWhite);
    switch (sign) {
        case Sign::Heart:
            F::heart(p, cx, cy + 1, r * 1.0);
            break;
        case Sign::Alarm:
            p.roundedRect(cx - r * 0.14, cy - r * 0.6, r * 0.28, r * 0.78, r * 0.14);
            p.circle(cx, cy + r * 0.46, r * 0.16);
            p.flat(kRed, 1.5);
            break;
        case Sign::Dots:
            for (int i = -1; i <= 1; ++i) {
                p.circle(cx + i * r * 0.4, cy, r * 0.14);
                p.fill(kOutline);
            }
            break;
        case Sign::Star:
            p.star(cx, cy + 1, r * 0.62, r * 0.28, 5);
            p.shape(kGold, 1.5);
            break;
    }
    cairo_new_path(cr);
}

void speedLines(Pen& p, double x, double y, double len, int n) {
    for (int i = 0; i < n; ++i) {
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), x - i * 6, y + i * 10);
        cairo_line_to(p.cr(), x - i * 6 - len, y + i * 10);
        p.stroke(kWhite.withAlpha(0.85), 3);
    }
}

// The princess caught in the cloud's puffs, only her top showing.
void carriedAway(Pen& p, double cx, double cy, double s, Mood cloudMood) {
    F::princess(p, cx + s * 0.1, cy + s * 0.15, s * 1.05, Mood::Surprised, true);
    F::windCloud(p, cx, cy + s * 0.3, s * 0.95, true, cloudMood);
}

void hop(Pen& p, double x0, double y0, double x1, double y1, double lift) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, std::min(y0, y1) - lift, x0 + (x1 - x0) * 0.7,
                   std::min(y0, y1) - lift, x1, y1);
    cairo_set_dash(cr, std::array<double, 2>{2, 10}.data(), 2, 0);
    p.stroke(kWhite, 5);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The princess's tower on the ground at x, the princess standing in its window.
void towerWithPrincess(Pen& p, double x, int world, double h, const Color& roof, Mood mood) {
    const double bottom = groundY(x, world) + 4;
    F::tower(p, x, bottom, h, roof);
    F::princess(p, x, bottom - h * 0.34 + 1, h * 0.2, mood, mood != Mood::Love);
}

void rainbow(Pen& p, double cx, double cy, double r) {
    cairo_t* cr = p.cr();
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r - i * 7, kPi, 2 * kPi);
        p.stroke(kRainbow[i].withAlpha(0.85), 7.5, false);
    }
}

// ---------------------------------------------------------------- the pages

// Home, 1: together in the green house.
void introHome1(Pen& p, int, int) {
    houseInside(p, 284, false);
    F::flame(p, 230, 226, 30, Mood::Love, 0.2);
    F::princess(p, 340, kGround + 6, 130, Mood::Love);
    F::heart(p, 286, 100, 30);
    F::heart(p, 250, 70, 16);
    F::sparkle(p, 318, 64, 8);
}

// Home, 2: the wind cloud bursts in at the window.
void introHome2(Pen& p, int, int) {
    houseInside(p, 284, true);
    F::windCloud(p, 284, 104, 62, false, Mood::Determined);
    for (int i = 0; i < 3; ++i) {
        F::windCurl(p, 200 + i * 40, 200 + i * 8, 60);
    }
    F::flame(p, 150, 226, 28, Mood::Surprised, 0.5);
    F::princess(p, 420, kGround + 6, 120, Mood::Surprised, true);
    bubble(p, 110, 140, 22, 134, 184, Sign::Alarm);
}

// Home, 3: the cloud carries the princess off through the window.
void introHome3(Pen& p, int, int) {
    houseInside(p, 330, true);
    carriedAway(p, 370, 96, 70, Mood::Determined);
    speedLines(p, 290, 70, 60, 3);
    F::flame(p, 200, 224, 30, Mood::Sad, 0.3);
    bubble(p, 150, 140, 22, 178, 186, Sign::Alarm);
}

// Home, 4: Zindo sets off on the wheels after them.
void introHome4(Pen& p, int, int) {
    outdoors(p, 0, false);
    const double hx = 110;
    p.roundedRect(hx - 40, 176, 80, 64, 6);
    p.shape(kCream);
    const double roof[] = {hx - 54, 182, hx + 54, 182, hx, 132};
    p.roundedPolygon(roof, 3, 6);
    p.shape(kGreen);
    p.roundedRect(hx - 12, 206, 24, 34, 10);
    p.flat(kEarth);
    carriedAway(p, 420, 84, 38, Mood::Determined);
    F::wheel(p, 210, 226, 34, kWood);
    F::wheel(p, 320, 200, 28, kStone);
    F::wheel(p, 410, 220, 24, kWood);
    hop(p, 222, 170, 310, 150, 60);
    F::flame(p, 214, 166, 24, Mood::Determined, 0.4);
}

// End of home, 1: Zindo reaches the princess's tower.
void endHome1(Pen& p, int, int) {
    outdoors(p, 0, false);
    towerWithPrincess(p, 360, 0, 220, kGreen, Mood::Love);
    F::wheel(p, 200, 230, 32, kWood);
    F::flame(p, 200, 176, 26, Mood::Love, 0.2);
    bubble(p, 270, 110, 22, 236, 150, Sign::Heart);
}

// End of home, 2: the cloud is back and blows.
void endHome2(Pen& p, int, int) {
    outdoors(p, 0, true);
    towerWithPrincess(p, 360, 0, 220, kGreen, Mood::Surprised);
    F::windCloud(p, 220, 80, 50, true, Mood::Determined);
    F::flame(p, 150, 226, 26, Mood::Surprised, 0.6);
    bubble(p, 100, 160, 20, 126, 196, Sign::Alarm);
}

// End of home, 3: off toward the blue forest.
void endHome3(Pen& p, int, int) {
    outdoors(p, 0, true);
    for (int i = 0; i < 6; ++i) {
        F::pine(p, 380 + i * 26, 226 - (i % 2) * 6, 60 + (i % 3) * 10, F::theme(1).mid.lighter(0.25));
    }
    carriedAway(p, 400, 96, 56, Mood::Determined);
    speedLines(p, 330, 80, 50, 3);
    F::flame(p, 170, 226, 30, Mood::Sad, 0.2);
    bubble(p, 110, 150, 20, 144, 190, Sign::Dots);
}

// End of home, 4: Zindo hops on, determined.
void endHome4(Pen& p, int, int) {
    outdoors(p, 0, false);
    for (int i = 0; i < 6; ++i) {
        F::pine(p, 400 + i * 26, 224 - (i % 2) * 6, 70 + (i % 3) * 12, F::theme(1).mid.lighter(0.2));
    }
    F::wheel(p, 150, 230, 30, kWood);
    F::wheel(p, 260, 196, 26, kStone);
    F::wheel(p, 360, 216, 22, kWood);
    hop(p, 160, 176, 250, 150, 50);
    hop(p, 270, 150, 350, 176, 40);
    F::flame(p, 264, 140, 26, Mood::Determined, 0.4);
    F::sparkle(p, 300, 90, 8);
}

// The blue forest: Zindo arrives among the tall blue pines, fireflies about.
void introForest1(Pen& p, int, int) {
    outdoors(p, 1, false);
    F::wheel(p, 284, 236, 30, kWood);
    F::flame(p, 284, 182, 28, Mood::Surprised, 0.2);
    const double fx[] = {120, 180, 380, 440, 330, 230};
    const double fy[] = {120, 80, 100, 150, 60, 130};
    for (int i = 0; i < 6; ++i) {
        p.circle(fx[i], fy[i], 7);
        p.fill(kSpark.withAlpha(0.35));
        p.circle(fx[i], fy[i], 3);
        p.fill(kSpark);
    }
    bubble(p, 350, 130, 20, 312, 160, Sign::Star);
}

// End of the forest, 1: the tower among the pines, the cloud comes again.
void endForest1(Pen& p, int, int) {
    outdoors(p, 1, true);
    towerWithPrincess(p, 380, 1, 210, F::theme(1).accent, Mood::Surprised);
    F::windCloud(p, 250, 76, 46, true, Mood::Determined);
    F::flame(p, 150, 226, 26, Mood::Determined, 0.5);
}

// End of the forest, 2: off to the violet mountain.
void endForest2(Pen& p, int, int) {
    outdoors(p, 1, true);
    const auto& m = F::theme(2);
    const double peak[] = {380, 200, 460, 70, 540, 200};
    p.roundedPolygon(peak, 3, 10);
    p.flat(m.mid.lighter(0.2), 0);
    carriedAway(p, 420, 110, 50, Mood::Determined);
    speedLines(p, 360, 96, 44, 3);
    F::wheel(p, 170, 236, 28, kWood);
    F::flame(p, 170, 186, 26, Mood::Determined, 0.3);
}

// End of the mountain, 1: high on the violet peaks, Zindo almost there.
void endMountain1(Pen& p, int, int) {
    outdoors(p, 2, false);
    towerWithPrincess(p, 390, 2, 200, F::theme(2).accent, Mood::Love);
    F::windCloud(p, 470, 60, 36, false, Mood::Determined);
    F::wheel(p, 170, 226, 30, kStone);
    F::wheel(p, 270, 200, 24, kWood);
    hop(p, 180, 172, 262, 170, 50);
    F::flame(p, 262, 160, 24, Mood::Determined, 0.4);
    bubble(p, 320, 100, 18, 290, 130, Sign::Heart);
}

// End of the mountain, 2: down into the sepia swamp.
void endMountain2(Pen& p, int, int) {
    outdoors(p, 2, true);
    const auto& s = F::theme(3);
    p.ellipse(460, 236, 110, 20);
    p.fill(s.far);
    carriedAway(p, 430, 120, 52, Mood::Determined);
    speedLines(p, 370, 104, 44, 3);
    F::flame(p, 180, 228, 28, Mood::Sad, 0.2);
    bubble(p, 120, 150, 20, 152, 192, Sign::Dots);
}

// The swamp, 1: the cloud is tired and cold; Zindo finds it.
void endSwamp1(Pen& p, int, int) {
    outdoors(p, 3, true);
    towerWithPrincess(p, 420, 3, 200, F::theme(3).accent, Mood::Surprised);
    F::windCloud(p, 284, 120, 56, false, Mood::Sad);
    for (int i = 0; i < 5; ++i) {
        p.ellipse(250 + i * 16, 176 + (i % 2) * 14, 2.4, 4.5);
        p.fill(kSkyTop);
    }
    F::flame(p, 150, 226, 28, Mood::Surprised, 0.3);
}

// The swamp, 2: Zindo warms the shivering cloud.
void endSwamp2(Pen& p, int, int) {
    outdoors(p, 3, false);
    p.circle(284, 160, 110);
    p.fill(kSpark.withAlpha(0.25));
    p.circle(284, 160, 70);
    p.fill(kSpark.withAlpha(0.25));
    F::windCloud(p, 330, 140, 56, false, Mood::Happy);
    F::flame(p, 230, 190, 30, Mood::Love, 0.2);
    bubble(p, 380, 70, 20, 356, 100, Sign::Heart);
}

// The swamp, 3: the princess is free, a big hug.
void endSwamp3(Pen& p, int, int) {
    outdoors(p, 3, false);
    rainbow(p, 284, 250, 220);
    F::princess(p, 320, kGround + 8, 130, Mood::Love, true);
    F::flame(p, 250, 226, 30, Mood::Love, 0.2);
    F::heart(p, 286, 96, 30);
    F::heart(p, 240, 120, 16);
    F::heart(p, 340, 80, 14);
    F::sparkle(p, 200, 80, 8);
    F::sparkle(p, 380, 120, 7);
}

// The swamp, 4: home together, the cloud now a friend giving them a ride.
void endSwamp4(Pen& p, int, int) {
    outdoors(p, 0, false);
    rainbow(p, 284, 300, 250);
    const double hx = 470;
    p.roundedRect(hx - 36, 190, 72, 56, 6);
    p.shape(kCream);
    const double roof[] = {hx - 48, 196, hx + 48, 196, hx, 150};
    p.roundedPolygon(roof, 3, 6);
    p.shape(kGreen);
    p.roundedRect(hx - 11, 218, 22, 28, 9);
    p.flat(kEarth);
    F::windCloud(p, 276, 132, 70, false, Mood::Happy);
    F::princess(p, 296, 84, 62, Mood::Love, true);
    F::flame(p, 232, 88, 18, Mood::Love, 0.2);
    F::heart(p, 360, 60, 18);
    F::sparkle(p, 150, 70, 8);
    F::sparkle(p, 190, 40, 5);
}

const ArtRegistry::Registrar registrar({
    {"introHome1", introHome1},
    {"introHome2", introHome2},
    {"introHome3", introHome3},
    {"introHome4", introHome4},
    {"endHome1", endHome1},
    {"endHome2", endHome2},
    {"endHome3", endHome3},
    {"endHome4", endHome4},
    {"introForest1", introForest1},
    {"endForest1", endForest1},
    {"endForest2", endForest2},
    {"endMountain1", endMountain1},
    {"endMountain2", endMountain2},
    {"endSwamp1", endSwamp1},
    {"endSwamp2", endSwamp2},
    {"endSwamp3", endSwamp3},
    {"endSwamp4", endSwamp4},
});

}  // namespace
}  // namespace zindo::tools
