// Title, map and settings: logo, menu buttons, balloons, the four menu backdrop planes, map pieces.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
// Paints the title, map and settings pictures, from the logo and buttons to the backdrop planes.
// The registrar at the end maps picture names to drawing functions, with small lambdas where
// several pictures share one function and differ in text, colour or a flag. Those functions size
// their work from the Pen they receive and paint back to front. Some helpers, such as the cloud
// and hill outlines, only build a path, and the caller must paint it before starting another.
// Paths needed more than once are copied or built again, because painting uses them up.
constexpr double kPi = std::numbers::pi;
constexpr Color kSocialBlue = Color::hex(0x4A6FC7);

// Centres content on the button's face by leaving out the lip: with a height of 60 and a lip of 6
// the result would be 27, not 30.
double faceMid(const Pen& p) {
    return (p.height() - kLip) / 2;
}

// The little flame hero, facing right, its body a circle of radius r at (cx, cy), its tip leaning back.
void flame(Pen& p, double cx, double cy, double r, double lean = 0.0) {
    cairo_t* cr = p.cr();
    // Builds the outline at scale k around (cx, cy): from the tip down the right side, round the
    // bottom with a half circle, and back up the left. Lean moves the tip alone. For the logo's
    // hero at (34, 80) with r = 21 and lean 0.2, the tip lands at about (10.9, 40.1), clear of the
    // picture's left edge.
    auto body = [&](double k) {
        const double rr = r * k;
        const double tipX = cx - r * (0.9 + lean) * k, tipY = cy - r * 1.9 * k;
        cairo_new_path(cr);
        cairo_move_to(cr, tipX, tipY);
        cairo_curve_to(cr, cx - rr * 0.2, cy - rr * 1.3, cx + rr * 1.1, cy - rr * 0.9, cx + rr, cy);
        cairo_arc(cr, cx, cy, rr, 0, kPi);
        cairo_curve_to(cr, cx - rr * 1.1, cy - rr * 0.6, cx - rr * 0.9, cy - rr * 1.0, tipX, tipY);
        cairo_close_path(cr);
    };
    body(1.0);
    p.shape(kFlameRim);
    cairo_save(cr);
    // Moves the inner layer slightly right and down, which leaves the rim thicker on the side of
    // the tip.
    cairo_translate(cr, r * 0.05, r * 0.12);
    body(0.78);
    p.fill(kFlameBody);
    body(0.45);
    cairo_translate(cr, r * 0.05, r * 0.3);
    p.fill(kFlameCore);
    cairo_restore(cr);
    // A red tip.
    cairo_save(cr);
    // The red circle is centred on the tip and is wider than it, so the body outline is set as a
    // clip first. The clip must be lifted before the face is drawn.
    body(1.0);
    cairo_clip(cr);
    p.circle(cx - r * (0.9 + lean), cy - r * 1.9, r * 0.5);
    p.fill(kFlameTip);
    cairo_restore(cr);
    p.eye(cx - r * 0.32, cy - r * 0.05, r * 0.3, 0.4, 0.1);
    p.eye(cx + r * 0.34, cy - r * 0.05, r * 0.3, 0.4, 0.1);
    p.smile(cx + r * 0.05, cy + r * 0.42, r * 0.45, r * 0.28);
}

void drawLogo(Pen& p, const char* text, const char* family) {
    cairo_t* cr = p.cr();
    const double w = p.width();
    // A sun-yellow glow behind the letters.
    p.ellipse(w / 2, 66, 142, 46);
    p.fill(kSpark.withAlpha(0.35));
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // The name fills the room right of the hero, whatever the face's width.
    const double left = 62, right = w - 10;
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Text width grows in step with font size, so one measurement at 100 gives the size that fills
    // the room. With 228 available, text 400 wide gets size 57, while text 200 wide would get 114
    // and is held at 84. The extents are then measured again, because the placement below needs
    // them at the final size.
    const double size = std::min(84.0, 100.0 * (right - left) / ext.width);
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text, &ext);
    cairo_new_path(cr);
    // Places the ink, not the advance box: x_bearing is the gap before the first letter's ink, and
    // y_bearing is negative for ink above the baseline. With y_bearing -60 the baseline is y = 90
    // and the ink starts at 30, centred on 60. Descenders hang below that.
    cairo_move_to(cr, left + (right - left - ext.width) / 2 - ext.x_bearing, 60 - ext.y_bearing / 2);
    cairo_text_path(cr, text);
    // Thick plum outline, then the letters in a warm two-stop fill, light on top.
    cairo_path_t* letters = cairo_copy_path(cr);
    p.stroke(kOutline, 7.0);
    // The stroke has used up the path, so the copy is put back for the fill. Filling second hides
    // the inner half of the 7-wide outline and leaves 3.5 around the letters.
    cairo_append_path(cr, letters);
    // This is the baseline plus y_bearing, the top of the ink, so the gradient runs over exactly
    // the height of the letters. It has to change together with the baseline formula above.
    const double top = 60 + ext.y_bearing / 2;
    p.linear(0, top, 0, top + ext.height, kFlameCore, kFlameRim);
    // The copied path belongs to this function and must be released after its last use.
    cairo_path_destroy(letters);
    flame(p, 34, 80, 21, 0.2);
    for (int i = 0; i < 3; ++i) {
        // The stars step down to the right while shrinking: outer radii 6, 5 and 4 at x = w - 34,
        // w - 26 and w - 18.
        p.star(w - 26 + i * 8 - 8, 22 + i * 14, 6 - i, 2.5 - i * 0.5, 4);
        p.flat(kWhite, 1.5);
    }
}

void drawFacebookLogin(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kSocialBlue);
    const double m = faceMid(p);
    p.roundedRect(10, m - 17, 34, 34, 8);
    p.flat(kWhite);
    p.title("f", 27, m + 13, 34, kSocialBlue, 0.0, "DejaVu Sans");
}

void drawBtnPlayEdition(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kGreen);
    p.star(p.width() - 14, 12, 5, 2, 4);
    p.fill(kWhite.withAlpha(0.8));
}

void drawLinkZindo1(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    p.button(2, 76, w - 4, h - 76, kHeader, 10);
    // The disc spans y = 4 to 80 and the button starts at 76, so drawing the disc second lets it
    // overlap the button by 4. The smaller disc on top leaves a ring 8 wide.
    p.circle(w / 2, 42, 38);
    p.shape(kSkyTop);
    p.circle(w / 2, 42, 30);
    p.fill(kSkyBottom);
    flame(p, w / 2 + 4, 54, 14, 0.1);
    p.star(w / 2 - 22, 20, 6, 2.5, 4);
    p.flat(kWhite, 1.5);
}

// The radius and both centre coordinates come from the width, so the circle fills the picture's
// upper square and any extra height stays below it. Call it before drawing an icon, which it would
// otherwise cover.
void roundIconButton(Pen& p, const Color& c) {
    const double r = p.width() / 2;
    p.roundButton(r, r, r, c);
}

void drawSettings(Pen& p, int, int) {
    roundIconButton(p, kStone.darker(0.1));
    p.iconGear(p.width() / 2, p.height() / 2 - 1.5, p.width() * 0.5);
}

void drawTrophy(Pen& p, int, int) {
    roundIconButton(p, kBlue);
    p.iconTrophy(p.width() / 2, p.height() / 2 - 1.5, p.width() * 0.52);
}

void drawGoogle(Pen& p, int, int) {
    roundIconButton(p, kGreen);
    const double cx = p.width() / 2, cy = p.height() / 2 - 1.5, s = p.width() * 0.5;
    // A game pad.
    p.roundedRect(cx - s * 0.5, cy - s * 0.26, s, s * 0.52, s * 0.24);
    p.flat(kWhite);
    // The two bars share the centre cx - 0.23s and go into one path, so a single fill turns them
    // into a cross.
    p.roundedRect(cx - s * 0.36, cy - s * 0.04, s * 0.26, s * 0.08, 1);
    p.roundedRect(cx - s * 0.27, cy - s * 0.13, s * 0.08, s * 0.26, 1);
    p.fill(kOutline);
    p.circle(cx + s * 0.2, cy - s * 0.06, s * 0.06);
    p.fill(kRed);
    p.circle(cx + s * 0.32, cy + s * 0.07, s * 0.06);
    p.fill(kBlue);
}

void drawFacebook(Pen& p, int, int) {
    roundIconButton(p, kSocialBlue);
    p.iconLetterF(p.width() / 2, p.height() / 2 - 1.5, p.width() * 0.56);
}

void drawNubo(Pen& p, int, int) {
    roundIconButton(p, kBumper);
    const double cx = p.width() / 2, cy = p.height() / 2, s = p.width() * 0.56;
    p.circle(cx - s * 0.22, cy + s * 0.04, s * 0.2);
    p.circle(cx + s * 0.04, cy - s * 0.1, s * 0.27);
    p.circle(cx + s * 0.28, cy + s * 0.06, s * 0.18);
    // The bar ends at 0.24s below the centre, level with the bottoms of the two outer puffs, which
    // gives the cloud a straight base. The four pieces are painted as one path so that no seams
    // show between them.
    p.roundedRect(cx - s * 0.42, cy + s * 0.02, s * 0.86, s * 0.22, s * 0.11);
    p.flat(kWhite);
    p.happyEye(cx - s * 0.06, cy + s * 0.02, s * 0.07);
    p.happyEye(cx + s * 0.14, cy + s * 0.02, s * 0.07);
}

void balloon(Pen& p, const Color& c) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // The 3 taken off the radius and added to the centre keeps a margin at the top and sides for
    // the outline. For h = 100, ry is 36, the body ends at y = 75, and the string runs from 77 to
    // 98.
    const double rx = w / 2 - 3, ry = h * 0.36;
    const double cx = w / 2, cy = ry + 3;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + ry + 2);
    cairo_curve_to(cr, cx - 3, cy + ry + 12, cx + 5, cy + ry + 18, cx - 1, h - 2);
    p.stroke(kOutline, 1.5);
    // The knot reaches 1 up into the body and covers the start of the string. That only works in
    // this order: string, knot, body.
    const double knot[] = {cx - 4, cy + ry + 5, cx + 4, cy + ry + 5, cx, cy + ry - 1};
    p.roundedPolygon(knot, 3, 1);
    p.flat(c.darker(0.2), 1.5);
    p.ellipse(cx, cy, rx, ry);
    p.shape(c);
    p.ellipse(cx - rx * 0.4, cy - ry * 0.45, rx * 0.18, ry * 0.22);
    p.fill(kWhite.withAlpha(0.7));
}

// Periodic helpers: every backdrop plane repeats exactly over its width.
double wave(double x, double w, std::initializer_list<std::pair<int, double>> terms, double phase = 0) {
    double y = 0;
    for (const auto& [k, a] : terms) {
        // As k is a whole number, moving x by w adds full turns and gives the same height, so the
        // plane repeats without a step. The amplitudes add up to the largest possible swing: 12, 7
        // and 3 stay within 22 of the base line. Positive values lie lower in the picture.
        y += a * std::sin(2 * kPi * k * x / w + phase * k);
    }
    return y;
}

// Adds the outline to the current path without painting it. It reaches about s to either side,
// 0.7s above y and 0.52s below, where the bar and the outer puffs end level.
void cloud(Pen& p, double x, double y, double s) {
    p.circle(x - s * 0.55, y + s * 0.1, s * 0.42);
    p.circle(x, y - s * 0.12, s * 0.58);
    p.circle(x + s * 0.6, y + s * 0.12, s * 0.4);
    p.roundedRect(x - s * 0.95, y, s * 1.9, s * 0.52, s * 0.26);
}

void drawBgCloud(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width();
    const double xs[] = {60, 190, 330, 470};
    const double ys[] = {64, 96, 56, 100};
    const double ss[] = {44, 30, 50, 28};
    for (int i = 0; i < 4; ++i) {
        // The copies one width to either side complete a cloud that crosses an edge. One of size
        // 44 at x = 10 would lose about 33 on the left, and the copy at 10 + w supplies that part
        // on the right.
        for (double dx : {-w, 0.0, w}) {
            const double x = xs[i] + dx, y = ys[i], sz = ss[i];
            cloud(p, x, y, sz);
            cairo_path_t* path = cairo_copy_path(cr);
            p.stroke(kSkyTop.darker(0.15).withAlpha(0.8), 4);
            // Shade band underneath, white body above it.
            cairo_save(cr);
            // The clip is set from the outline in its original place, and painting then floods it
            // with the shade colour. This also hides the inner half of the outline stroke, leaving
            // 2 outside.
            cairo_append_path(cr, path);
            cairo_clip(cr);
            cairo_set_source_rgba(cr, kSkyBottom.r, kSkyBottom.g, kSkyBottom.b, 1);
            cairo_paint(cr);
            // The copied path is replayed in the moved frame, so the white body shifts while the
            // clip stays put. For size 50 it moves 3 left and 7 up, which uncovers a shade band
            // along the bottom and right.
            cairo_translate(cr, -sz * 0.06, -sz * 0.14);
            cairo_append_path(cr, path);
            p.fill(kWhite);
            cairo_restore(cr);
            cairo_path_destroy(path);
        }
    }
}

// Builds a closed area below a wavy crest around y = base and leaves the painting to the caller.
// It runs 2 past the sides and the bottom, so the 4-wide outline used for the land shows along the
// crest but not at the picture's edges.
void hillsPath(Pen& p, double w, double h, double base, std::initializer_list<std::pair<int, double>> terms,
               double phase) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, -2, h + 2);
    for (double x = -2; x <= w + 2; x += 2) {
        cairo_line_to(cr, x, base + wave(x, w, terms, phase));
    }
    cairo_line_to(cr, w + 2, h + 2);
    cairo_close_path(cr);
}

void drawBgLand(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    hillsPath(p, w, h, 40, {{1, 12}, {3, 7}, {5, 3}}, 0.3);
    cairo_set_line_width(cr, 4);
    p.stroke(kOutline, 4);
    // The same hill is built again to cover the inner half of its outline. Base, terms and phase
    // must match the first call, or the line would part from the grass.
    hillsPath(p, w, h, 40, {{1, 12}, {3, 7}, {5, 3}}, 0.3);
    p.fill(kGrass);
    hillsPath(p, w, h, 70, {{2, 8}, {4, 5}}, 1.1);
    p.fill(kGrassDark.withAlpha(0.55));
    hillsPath(p, w, h, 98, {{3, 3}, {7, 2}}, 0.0);
    p.fill(kEarth.withAlpha(0.35));
    // Flowers and tufts, wrapped.
    const double fx[] = {40, 120, 205, 300, 380, 455, 530};
    for (int i = 0; i < 7; ++i) {
        // Repeats the front hill's base, terms and phase to find the crest at this x, then goes
        // 14, 22 or 30 below it. Reshaping the hill means changing these values too, or the
        // flowers float.
        const double y = 40 + wave(fx[i], w, {{1, 12}, {3, 7}, {5, 3}}, 0.3) + 14 + (i % 3) * 8;
        const Color c = (i % 3 == 0) ? kWhite : (i % 3 == 1 ? kSpark : kBumper);
        p.star(fx[i], y, 4.5, 2.5, 5, i * 0.4);
        p.flat(c, 1.2);
        p.circle(fx[i], y, 1.4);
        p.fill(kFlameRim);
    }
}

void drawBgMountain(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // The peaks are 95 apart, so at a width of 570 the gap across the seam equals the others. The
    // peak at 0 straddles the edge and depends on the shifted copies.
    const double peaks[] = {0, 95, 190, 285, 380, 475};
    const double tops[] = {40, 70, 28, 60, 36, 76};
    auto range = [&](double shift, double scaleY, const Color& c, bool snow) {
        for (int i = 0; i < 6; ++i) {
            for (double dx : {-w, 0.0, w}) {
                // Scaling pulls the tops towards y = 60, so the range gets flatter without moving
                // as a whole. At 0.8 a top of 28 becomes 34.4 and one of 76 becomes 72.8.
                const double x = peaks[i] + shift + dx, t = tops[i] * scaleY + (1 - scaleY) * 60;
                const double xy[] = {x - 110, h + 4, x, t, x + 110, h + 4};
                p.roundedPolygon(xy, 3, 16);
                p.flat(c, 0);
                if (snow) {
                    // The cap's lower edge zigzags between 24 and 32 below the summit to look like
                    // ragged snow.
                    const double sx[] = {x - 24, t + 26, x, t,      x + 24, t + 26,
                                         x + 10, t + 32, x, t + 24, x - 10, t + 32};
                    p.roundedPolygon(sx, 6, 4);
                    p.fill(kWhite.withAlpha(0.85));
                }
            }
        }
    };
    // The shift of 47 is about half the peak spacing, so the back range, painted first, shows
    // between the front peaks.
    range(47, 0.8, kHillNear, false);
    range(0, 1.0, kHillFar, true);
    cairo_rectangle(cr, 0, h - 24, w, 24);
    p.fill(kHillFar);
}

void drawBgSky(Pen& p, int, int) {
    cairo_rectangle(p.cr(), 0, 0, p.width(), p.height());
    p.linear(0, 0, 0, p.height(), kSkyTop, kSkyBottom);
    p.circle(p.width() * 0.8, 60, 60);
    // The glow reaches zero alpha at radius 60, the same as the circle it fills, so no rim shows.
    // Centred at 0.8 of the width, it stays off the right edge from a width of 300 upwards.
    p.radial(p.width() * 0.8, 60, 20, 60, kWhite.withAlpha(0.45), kWhite.withAlpha(0.0));
}

void drawBurst(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2;
    // Rays and centre are drawn into a separate layer, so that one mask can fade them together.
    // The push must be matched by the pop below.
    cairo_push_group(cr);
    for (int i = 0; i < 12; ++i) {
        // The rays are 15 degrees wide and 30 apart: ray 1 runs from 30 to 45. The gaps stay
        // transparent.
        const double a0 = i * kPi / 6, a1 = a0 + kPi / 12;
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, c, a0, a1);
        cairo_close_path(cr);
    }
    p.fill(kSpark);
    p.circle(c, c, c * 0.42);
    p.fill(kSpark.lighter(0.5));
    cairo_pop_group_to_source(cr);
    // Only the alpha of the mask matters, not its black. It holds 0.9 out to 0.3 of the radius and
    // falls to 0 at the edge, passing 0.45 at 0.65.
    cairo_pattern_t* mask = cairo_pattern_create_radial(c, c, c * 0.3, c, c, c);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 0.9);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0.0);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
}

void dots(Pen& p, bool fading) {
    for (int i = 0; i < 3; ++i) {
        // The fading version gives alphas of 1.0, 0.67 and 0.34, so the last dash is still
        // visible. The three dashes end at x = 38, before their outline.
        const double a = fading ? 1.0 - i * 0.33 : 1.0;
        p.roundedRect(2 + i * 13, 1.5, 10, 5, 2.5);
        p.flat(kWhite.withAlpha(a), 1.2);
    }
}

// The logos share one function but pass their own font family, which has to contain the glyphs of
// that text. The keys are plain strings, with a hyphen in the balloon names and underscores in the
// others.
const ArtRegistry::Registrar registrar({
    {"logo", [](Pen& p, int, int) { drawLogo(p, "Zindo Hop", "Dosis"); }},
    {"logo_ru", [](Pen& p, int, int) { drawLogo(p, "Зиндо Хоп", "Comfortaa"); }},
    {"logo_ja", [](Pen& p, int, int) { drawLogo(p, "ジンドホップ", "WenQuanYi Micro Hei"); }},
    {"logo_cn", [](Pen& p, int, int) { drawLogo(p, "津多跳跳", "WenQuanYi Micro Hei"); }},
    {"btn_facebook_login", drawFacebookLogin},
    {"btn_play_edition", drawBtnPlayEdition},
    {"link_zindo_1", drawLinkZindo1},
    {"btn_settings", drawSettings},
    {"btn_trophy", drawTrophy},
    {"btn_google", drawGoogle},
    {"btn_facebook", drawFacebook},
    {"btn_nubo", drawNubo},
    {"balloon-01", [](Pen& p, int, int) { balloon(p, kRed); }},
    {"balloon-02", [](Pen& p, int, int) { balloon(p, kBlue); }},
    {"bg_cloud", drawBgCloud},
    {"bg_land", drawBgLand},
    {"bg_mountain", drawBgMountain},
    {"bg_sky", drawBgSky},
    {"burst", drawBurst},
    {"line", [](Pen& p, int, int) { dots(p, false); }},
    {"line_fading", [](Pen& p, int, int) { dots(p, true); }},
    {"store_banner_blue", [](Pen& p, int, int) { p.ribbon(0, 0, p.width(), p.height(), kBlue); }},
    {"store_banner_red", [](Pen& p, int, int) { p.ribbon(0, 0, p.width(), p.height(), kRed); }},
});

}  // namespace
}  // namespace zindo::tools
