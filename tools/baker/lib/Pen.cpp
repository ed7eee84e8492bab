/*
 * Draws shapes, interface parts and icons as vector paths on a cairo context. Path helpers append
 * outlines to the context's current path, and a painting helper then turns that path into pixels
 * and clears it, so a drawing alternates between the two. Components and icons are built from
 * these same steps, painted from back to front. The context is the shared state: a path left
 * unpainted joins the next one, which is why code that starts with raw cairo calls often clears
 * the path first.
 */
#include "baker/lib/Pen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zindo::tools {

namespace {
constexpr double kPi = std::numbers::pi;
}

// The context is borrowed: it is not destroyed here and must outlive the Pen. The scale multiplies
// the matrix already set, so a second Pen on the same context would scale twice. With scale 2, a
// 2-point outline covers 4 pixels.
Pen::Pen(cairo_t* cr, double widthPt, double heightPt, double scale)
    : cr_(cr), width_(widthPt), height_(heightPt), scale_(scale) {
    cairo_scale(cr_, scale, scale);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

void Pen::setColor(const Color& c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

// ---------------------------------------------------------------- paths

void Pen::roundedRect(double x, double y, double w, double h, double radius) {
    // Keeps the corner arcs from overlapping: a 10 x 4 box asked for radius 3 gets 2, half its
    // shorter side. A negative radius becomes 0, giving square corners.
    const double r = std::max(0.0, std::min({radius, w / 2.0, h / 2.0}));
    // Starts a fresh sub-path; otherwise cairo_arc would draw a line from the last current point
    // to the first corner. The straight sides come from that same joining behaviour between the
    // four arcs.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Pen::circle(double cx, double cy, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr_);
}

void Pen::ellipse(double cx, double cy, double rx, double ry) {
    // Builds a unit circle under a stretched matrix. The matrix is restored before any painting,
    // so a later stroke keeps an even width, while the path survives because cairo does not save
    // it with the state. Both radii must be non-zero, as cairo rejects a scale of 0.
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Pen::roundedPolygon(const double* xy, int count, double radius) {
    // Fewer than three points enclose no area, so nothing is added and the current path stays as
    // it was.
    if (count < 3) {
        return;
    }
    // Indexes wrap around, so the neighbours of the last corner and of corner 0 need no special
    // case.
    auto px = [&](int i) { return xy[((i % count + count) % count) * 2]; };
    auto py = [&](int i) { return xy[((i % count + count) % count) * 2 + 1]; };
    cairo_new_sub_path(cr_);
    // Starts halfway along the first edge. As no corner takes more than half an edge, the start
    // point is never overrun, and the loop can end with corner 0 (i equal to count) and close
    // cleanly.
    cairo_move_to(cr_, (px(0) + px(1)) / 2, (py(0) + py(1)) / 2);
    for (int i = 1; i <= count; ++i) {
        const double cx = px(i), cy = py(i);
        const double ax = px(i - 1) - cx, ay = py(i - 1) - cy;
        const double bx = px(i + 1) - cx, by = py(i + 1) - cy;
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        // A repeated point gives an edge of no length, which cannot be divided by; such a corner
        // is left out and the path runs straight on to the next one.
        if (la < 1e-9 || lb < 1e-9) {
            continue;
        }
        // The distance from the corner at which rounding begins, capped at half of either edge so
        // that neighbouring curves cannot cross. Edges of 10 and 4 with radius 3 give 2.
        const double r = std::min({radius, la / 2, lb / 2});
        const double x1 = cx + ax / la * r, y1 = cy + ay / la * r;
        const double x2 = cx + bx / lb * r, y2 = cy + by / lb * r;
        cairo_line_to(cr_, x1, y1);
        // Control points 55 % of the way to the corner make a right angle come out very close to a
        // quarter circle.
        cairo_curve_to(cr_, x1 + (cx - x1) * 0.55, y1 + (cy - y1) * 0.55, x2 + (cx - x2) * 0.55,
                       y2 + (cy - y2) * 0.55, x2, y2);
    }
    cairo_close_path(cr_);
}

void Pen::star(double cx, double cy, double outer, double inner, int points, double rotation) {
    std::vector<double> xy;
    for (int i = 0; i < points * 2; ++i) {
        // Even steps are tips and odd steps are the notches between them. Five points give ten
        // vertices 36 degrees apart, and the quarter turn taken off puts the first tip at the top,
        // as y grows downward.
        const double a = rotation - kPi / 2 + i * kPi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        xy.push_back(cx + std::cos(a) * r);
        xy.push_back(cy + std::sin(a) * r);
    }
    roundedPolygon(xy.data(), points * 2, outer * 0.12);
}

void Pen::spikedDisc(double cx, double cy, double base, double tip, int count, double phase) {
    std::vector<double> xy;
    for (int k = 0; k < count; ++k) {
        // Unlike star(), phase 0 puts the first spike to the right. Tips alternate with valleys
        // half a step later: 12 spikes stand 30 degrees apart with valleys at 15, 45 and so on.
        const double a = phase + k * 2 * kPi / count;
        xy.push_back(cx + std::cos(a) * tip);
        xy.push_back(cy + std::sin(a) * tip);
        const double v = a + kPi / count;
        xy.push_back(cx + std::cos(v) * base);
        xy.push_back(cy + std::sin(v) * base);
    }
    // Rounding follows the spike length, so spikes from 10 to 20 are softened by 3.5 points.
    roundedPolygon(xy.data(), count * 2, (tip - base) * 0.35);
}

void Pen::heart(double cx, double cy, double w) {
    // Four curves run from the dip down the left side to the point, then back up the right as a
    // mirror image. With w = 20 the height is 18, the dip lies 3.96 above cy and the point 9 below
    // it. A change on one side needs its mirror on the other.
    const double h = w * 0.9;
    const double top = cy - h / 2, bottom = cy + h / 2;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, cx, top + h * 0.28);
    cairo_curve_to(cr_, cx - w * 0.08, top - h * 0.05, cx - w * 0.5, top - h * 0.02, cx - w * 0.5,
                   top + h * 0.32);
    cairo_curve_to(cr_, cx - w * 0.5, top + h * 0.6, cx - w * 0.15, bottom - h * 0.18, cx, bottom);
    cairo_curve_to(cr_, cx + w * 0.15, bottom - h * 0.18, cx + w * 0.5, top + h * 0.6, cx + w * 0.5,
                   top + h * 0.32);
    cairo_curve_to(cr_, cx + w * 0.5, top - h * 0.02, cx + w * 0.08, top - h * 0.05, cx, top + h * 0.28);
    cairo_close_path(cr_);
}

// ---------------------------------------------------------------- painting

void Pen::outlinePath(cairo_path_t* path, double width) {
    // This early return leaves the current path in place, so callers clear it themselves before
    // appending their copy again.
    if (width <= 0) {
        return;
    }
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    setColor(palette::kOutline);
    // A stroke is centred on its path: width 2 is stroked at 4, with 2 points on either side.
    cairo_set_line_width(cr_, width * 2);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr_);
}

// Works from a copy of the path, because it is needed for the outline, the clip, the body and
// twice for the highlight, and stroking, clipping and filling each clear the current one. The copy
// belongs to this method and is freed at the end.
void Pen::shape(const Color& base, double outline) {
    cairo_path_t* path = cairo_copy_path(cr_);
    double x1, y1, x2, y2;
    cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
    // The shorter side sets the size of the light effects, so a long thin shape does not get a
    // shadow band as thick as itself.
    const double m = std::min(x2 - x1, y2 - y1);
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    // The outline is stroked twice as wide first; the fill then covers its inner half, so the visible
    // outline lies outside the shape and overlapping sub-paths show no seams.
    outlinePath(path, outline);

    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    // From here until the matching restore, painting stays inside the shape; the shifted copies
    // below would otherwise spill over the outline.
    cairo_clip(cr_);
    setColor(base.darker(palette::kShadowAmount));
    cairo_paint(cr_);
    // The body: the shape moved up-left, leaving the shadow band on the lower right.
    const double d = std::clamp(m * 0.12, 0.8, 10.0);
    // The shift is 12 % of the shorter side, held between 0.8 and 10 points: a side of 40 gives
    // 4.8, while one of 5 gives 0.8 instead of 0.6. Only the path is built under the shifted
    // matrix.
    cairo_save(cr_);
    cairo_translate(cr_, -d, -d);
    cairo_append_path(cr_, path);
    cairo_restore(cr_);
    setColor(base);
    cairo_fill(cr_);
    // The highlight: a crescent inside the upper left.
    const double e = std::clamp(m * 0.08, 0.6, 7.0);
    // The highlight is made on a temporary layer because the erasing step below would otherwise
    // cut through the body and shadow already painted.
    cairo_push_group(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    // Shrinks about the centre of the bounding box, not the origin: with cx = 50, a point at x =
    // 30 moves to 33.2. This leaves a margin between the highlight and the edge.
    cairo_scale(cr_, 0.84, 0.84);
    cairo_translate(cr_, -cx, -cy);
    cairo_append_path(cr_, path);
    cairo_restore(cr_);
    setColor(palette::kWhite);
    cairo_fill(cr_);
    // Erases a second copy of the same size, moved right and down by e, so that a sliver on the
    // upper left is left. For a shorter side of 40, e is 3.2.
    cairo_set_operator(cr_, CAIRO_OPERATOR_DEST_OUT);
    cairo_save(cr_);
    cairo_translate(cr_, cx + e, cy + e);
    cairo_scale(cr_, 0.84, 0.84);
    cairo_translate(cr_, -cx, -cy);
    cairo_append_path(cr_, path);
    cairo_restore(cr_);
    cairo_fill(cr_);
    // Ends the layer and brings back the state from before push_group, including the normal
    // operator, so the paint below blends again. Opacity is applied once to the finished crescent.
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, palette::kHighlightAlpha);
    cairo_restore(cr_);
    cairo_new_path(cr_);
    cairo_path_destroy(path);
}

// The fill has to be opaque to hide the inner half of the outline; a translucent colour would let
// it show through.
void Pen::flat(const Color& fill, double outline) {
    cairo_path_t* path = cairo_copy_path(cr_);
    outlinePath(path, outline);
    // Needed when outline is 0 or less: outlinePath then returns without clearing, and the append
    // would add the path a second time.
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    setColor(fill);
    cairo_fill(cr_);
    cairo_path_destroy(path);
}

void Pen::fill(const Color& fill) {
    setColor(fill);
    cairo_fill(cr_);
}

void Pen::stroke(const Color& c, double width, bool roundCaps) {
    setColor(c);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr_);
    // Puts back the round caps set in the constructor, which later strokes rely on. The line width
    // is not put back, so code that calls cairo_stroke directly must set its own.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

void Pen::strokeIcon(double width, const Color& fill, double outline) {
    cairo_path_t* path = cairo_copy_path(cr_);
    // The plum line goes underneath and shows on both sides: width 4 with outline 2 gives 8 points
    // of plum under 4 of fill. It clears the path, hence the copy.
    stroke(palette::kOutline, width + outline * 2);
    cairo_append_path(cr_, path);
    stroke(fill, width);
    cairo_path_destroy(path);
}

// Fills the current path with no outline. Beyond the two end points cairo carries on the end
// colours, so the gradient line may be shorter than the shape.
void Pen::linear(double x0, double y0, double x1, double y1, const Color& c0, const Color& c1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, c1.a);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(p);
}

// Both circles share a centre: c0 is solid inside r0, blends to c1 at r1, and c1 fills whatever
// lies further out.
void Pen::radial(double cx, double cy, double r0, double r1, const Color& c0, const Color& c1) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, c1.a);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

// ---------------------------------------------------------------- components

void Pen::eye(double cx, double cy, double r, double lookX, double lookY) {
    circle(cx, cy, r);
    // Small eyes get a thinner outline so it does not swallow them: r = 4 gives 1 point, and from
    // r = 8 on it is the full 2.
    flat(palette::kWhite, std::min(palette::kOutlineWidth, r * 0.25));
    const double pr = r * 0.55;
    // The pupil uses 80 % of the room it has. With r = 10 it measures 5.5, has 4.5 to move in and
    // shifts 3.6 at lookX = 1, leaving a rim of white.
    const double px = cx + lookX * (r - pr) * 0.8, py = cy + lookY * (r - pr) * 0.8;
    circle(px, py, pr);
    fill(palette::kOutline);
    circle(px - pr * 0.35, py - pr * 0.38, pr * 0.34);
    fill(palette::kWhite);
}

void Pen::happyEye(double cx, double cy, double r) {
    cairo_new_path(cr_);
    // Runs from 207 to 333 degrees, which passes over the top because y grows downward. The centre
    // is lowered so that the arc sits near the middle of the eye.
    cairo_arc(cr_, cx, cy + r * 0.35, r * 0.8, kPi * 1.15, kPi * 1.85);
    stroke(palette::kOutline, std::max(1.6, r * 0.4));
}

void Pen::crossEye(double cx, double cy, double r) {
    const double d = r * 0.7;
    cairo_new_path(cr_);
    cairo_move_to(cr_, cx - d, cy - d);
    cairo_line_to(cr_, cx + d, cy + d);
    cairo_move_to(cr_, cx + d, cy - d);
    cairo_line_to(cr_, cx - d, cy + d);
    // The stroke never drops below 1.6 points, so the cross stays readable on tiny faces; r = 4 is
    // where that limit ends.
    stroke(palette::kOutline, std::max(1.6, r * 0.4));
}

void Pen::smile(double cx, double cy, double w, double depth) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, cx - w / 2, cy);
    // The curve reaches only three quarters of depth: 8 gives a mouth 6 points deep. A negative
    // depth bends it upward into a frown.
    cairo_curve_to(cr_, cx - w / 4, cy + depth, cx + w / 4, cy + depth, cx + w / 2, cy);
    stroke(palette::kOutline, std::max(1.6, w * 0.12));
}

// Draws a darker copy 3 points lower, then the face over it, so only the lip shows below. For h =
// 40 the face body runs from y + 2 to y + 35 and the base to y + 38, whose outline ends at y + 40.
// The box must be more than 4 wide and 7 high.
void Pen::button(double x, double y, double w, double h, const Color& face, double radius) {
    const double o = palette::kOutlineWidth, lip = palette::kLip;
    const double bw = w - 2 * o, bh = h - 2 * o - lip;
    // A negative radius asks for the default, 35 % of the shorter side; 0 is a real value and
    // gives square corners.
    const double r = radius < 0 ? std::min(bh, bw) * 0.35 : radius;
    roundedRect(x + o, y + o + lip, bw, bh, r);
    flat(face.darker(0.35));
    roundedRect(x + o, y + o, bw, bh, r);
    shape(face);
}

void Pen::roundButton(double cx, double cy, double r, const Color& face) {
    const double o = palette::kOutlineWidth, lip = palette::kLip;
    const double rr = r - o - lip / 2 - 0.5;  // half a point clear of the canvas edge
    // The pair is centred on cy, the base 1.5 below and the face 1.5 above. With r = 30 both
    // circles have radius 26, and the base's outline ends 29.5 below cy.
    circle(cx, cy - lip / 2 + lip, rr);
    flat(face.darker(0.35));
    circle(cx, cy - lip / 2, rr);
    shape(face);
}

// The shadow is the panel's own shape moved down 3 points, and the body is 3 shorter to make room
// for it. For h = 100 the body spans y + 2 to y + 95 and the shadow ends at y + 98. The rim is a
// fifth of the inner height, at most 10 points: 7.2 for h = 40.
void Pen::panel(double x, double y, double w, double h, double radius, const Color& fillColor) {
    const double o = palette::kOutlineWidth;
    roundedRect(x + o, y + o + 3, w - 2 * o, h - 2 * o - 3, radius);
    fill(palette::kOutline.withAlpha(0.25));
    roundedRect(x + o, y + o, w - 2 * o, h - 2 * o - 3, radius);
    flat(fillColor);
    // A soft inner rim of light along the top edge.
    roundedRect(x + o + 3, y + o + 3, w - 2 * o - 6, std::min(10.0, (h - 2 * o) * 0.2), radius * 0.6);
    fill(palette::kWhite.withAlpha(0.35));
}

void Pen::ribbon(double x, double y, double w, double h, const Color& face) {
    const double o = palette::kOutlineWidth;
    const double n = h * 0.32;
    const double x0 = x + o, y0 = y + o, x1 = x + w - o, y1 = y + h - o;
    // Six corners, with the middle of either end pulled inward by n to form a notch; h = 30 gives
    // 9.6. The ribbon must be wide enough that the two notches do not meet.
    const double xy[] = {x0, y0, x1, y0, x1 - n, (y0 + y1) / 2, x1, y1, x0, y1, x0 + n, (y0 + y1) / 2};
    roundedPolygon(xy, 6, 2.0);
    shape(face);
}

// Layers go from the rim inward, and the inner disc and star are moved up and left so that the rim
// looks thicker on the lower right. For r = 20 the rim circle has radius 18, its outline reaches
// 20, and the inner disc is 12.96.
void Pen::coin(double cx, double cy, double r) {
    const double o = palette::kOutlineWidth;
    circle(cx, cy, r - o);
    shape(palette::kGoldEdge);
    circle(cx - r * 0.08, cy - r * 0.08, (r - o) * 0.72);
    fill(palette::kGold);
    star(cx - r * 0.08, cy - r * 0.06, r * 0.42, r * 0.2, 5);
    fill(palette::kGoldEdge.withAlpha(0.85));
    ellipse(cx - r * 0.38, cy - r * 0.4, r * 0.16, r * 0.1);
    fill(palette::kWhite.withAlpha(0.7));
}

void Pen::diamond(double cx, double cy, double w, double h) {
    const double o = palette::kOutlineWidth;
    const double hw = w / 2 - o, hh = h / 2 - o;
    // The widest line lies above the centre, by 35 % of the half height: h = 44 gives hh = 20 and
    // puts it 7 above cy.
    const double top = cy - hh, mid = cy - hh * 0.35, bottom = cy + hh;
    const double xy[] = {cx - hw * 0.55, top, cx + hw * 0.55, top, cx + hw, mid, cx, bottom, cx - hw, mid};
    roundedPolygon(xy, 5, 1.5);
    shape(palette::kDiamond);
    // Facets.
    cairo_new_path(cr_);
    cairo_move_to(cr_, cx - hw, mid);
    cairo_line_to(cr_, cx + hw, mid);
    cairo_move_to(cr_, cx - hw * 0.2, top);
    cairo_line_to(cr_, cx - hw * 0.45, mid);
    cairo_line_to(cr_, cx, bottom);
    cairo_line_to(cr_, cx + hw * 0.45, mid);
    cairo_line_to(cr_, cx + hw * 0.2, top);
    // The facet lines are one path and one stroke, so the translucent colour does not darken where
    // they meet.
    stroke(palette::kDiamondDark.withAlpha(0.8), std::max(1.0, w * 0.04));
    const double tri[] = {cx - hw * 0.5,   top + hh * 0.12, cx - hw * 0.22,
                          top + hh * 0.12, cx - hw * 0.5,   mid};
    roundedPolygon(tri, 3, 1.0);
    fill(palette::kWhite.withAlpha(0.6));
}

void Pen::title(const std::string& text, double cx, double baseline, double size, const Color& fillColor,
                double outline, const char* family) {
    cairo_select_font_face(cr_, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, text.c_str(), &ext);
    cairo_new_path(cr_);
    // Centres the visible ink, not the advance width. With cx = 100, ink 40 wide and a left
    // bearing of 2, the text starts at 78 and its ink spans 80 to 120. The height is not centred:
    // the caller gives the baseline.
    cairo_move_to(cr_, cx - ext.width / 2 - ext.x_bearing, baseline);
    cairo_text_path(cr_, text.c_str());
    flat(fillColor, outline);
}

// ---------------------------------------------------------------- icons

void Pen::iconCross(double cx, double cy, double s) {
    const double t = s * 0.15, l = s * 0.45;
    const double base[] = {-t, -l, t,  -l, t,  -t, l,  -t, l,  t,  t,  t,
                           t,  l,  -t, l,  -t, t,  -l, t,  -l, -t, -t, -t};
    double xy[24];
    const double c = std::cos(kPi / 4), sn = std::sin(kPi / 4);
    // Turns an upright plus by 45 degrees around the origin, then moves it to (cx, cy). The arm
    // corners end up about 0.42 s from the centre along either axis.
    for (int i = 0; i < 12; ++i) {
        xy[i * 2] = cx + base[i * 2] * c - base[i * 2 + 1] * sn;
        xy[i * 2 + 1] = cy + base[i * 2] * sn + base[i * 2 + 1] * c;
    }
    roundedPolygon(xy, 12, t * 0.7);
    flat(palette::kWhite);
}

void Pen::iconTick(double cx, double cy, double s) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, cx - s * 0.34, cy + s * 0.02);
    cairo_line_to(cr_, cx - s * 0.1, cy + s * 0.26);
    cairo_line_to(cr_, cx + s * 0.36, cy - s * 0.26);
    strokeIcon(s * 0.18);
}

void Pen::iconArrowLeft(double cx, double cy, double s) {
    const double xy[] = {cx - s * 0.45, cy,
                         cx - s * 0.02, cy - s * 0.4,
                         cx - s * 0.02, cy - s * 0.16,
                         cx + s * 0.42, cy - s * 0.16,
                         cx + s * 0.42, cy + s * 0.16,
                         cx - s * 0.02, cy + s * 0.16,
                         cx - s * 0.02, cy + s * 0.4};
    roundedPolygon(xy, 7, s * 0.07);
    flat(palette::kWhite);
}

void Pen::iconPlay(double cx, double cy, double s) {
    const double xy[] = {cx - s * 0.28, cy - s * 0.4, cx + s * 0.4, cy, cx - s * 0.28, cy + s * 0.4};
    roundedPolygon(xy, 3, s * 0.1);
    flat(palette::kWhite);
}

void Pen::iconPause(double cx, double cy, double s) {
    // Both bars go into one path and are painted together; the gap between them is 0.2 s, less the
    // outlines.
    roundedRect(cx - s * 0.32, cy - s * 0.38, s * 0.22, s * 0.76, s * 0.06);
    roundedRect(cx + s * 0.1, cy - s * 0.38, s * 0.22, s * 0.76, s * 0.06);
    flat(palette::kWhite);
}

void Pen::iconRetry(double cx, double cy, double s) {
    const double r = s * 0.3, w = s * 0.15;
    // That is from -54 to 216 degrees, a sweep of 270, leaving the gap at the top.
    const double a0 = -kPi * 0.3, a1 = kPi * 1.2;  // the arc runs clockwise from a0 to a1
    const double ex = cx + std::cos(a1) * r, ey = cy + std::sin(a1) * r;
    const double tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel at the end
    const double nx = std::cos(a1), ny = std::sin(a1);
    const double hl = s * 0.2, hw = s * 0.2;
    // The tip lies ahead of the arc's end along its direction of travel, and the two base corners
    // lie across the line, on either side of it.
    const double head[] = {ex + tx * hl, ey + ty * hl, ex + nx * hw,
                           ey + ny * hw, ex - nx * hw, ey - ny * hw};
    // Plum pass for both parts, then white, so the head joins the arc without a seam.
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, r, a0, a1);
    // The 4 here and at the head is twice a 2-point outline as a plain number; if kOutlineWidth
    // changes, these must follow.
    stroke(palette::kOutline, w + 4);
    roundedPolygon(head, 3, s * 0.03);
    cairo_set_line_width(cr_, 4);
    setColor(palette::kOutline);
    cairo_stroke(cr_);
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, r, a0, a1);
    stroke(palette::kWhite, w);
    roundedPolygon(head, 3, s * 0.03);
    fill(palette::kWhite);
}

void Pen::iconSpeaker(double cx, double cy, double s, bool muted) {
    const double x0 = cx - s * 0.42;
    const double xy[] = {x0,
                         cy - s * 0.14,
                         x0 + s * 0.16,
                         cy - s * 0.14,
                         x0 + s * 0.38,
                         cy - s * 0.36,
                         x0 + s * 0.38,
                         cy + s * 0.36,
                         x0 + s * 0.16,
                         cy + s * 0.14,
                         x0,
                         cy + s * 0.14};
    roundedPolygon(xy, 6, s * 0.05);
    flat(palette::kWhite);
    if (muted) {
        const double mx = cx + s * 0.24, d = s * 0.14;
        cairo_new_path(cr_);
        cairo_move_to(cr_, mx - d, cy - d);
        cairo_line_to(cr_, mx + d, cy + d);
        cairo_move_to(cr_, mx + d, cy - d);
        cairo_line_to(cr_, mx - d, cy + d);
        strokeIcon(s * 0.1);
    } else {
        for (int i = 0; i < 2; ++i) {
            cairo_new_path(cr_);
            // Two sound waves with radii 0.18 s and 0.35 s around the same centre, each opening
            // about 50 degrees above and below the horizontal.
            cairo_arc(cr_, cx + s * 0.02, cy, s * (0.18 + 0.17 * i), -kPi * 0.28, kPi * 0.28);
            strokeIcon(s * 0.09);
        }
    }
}

void Pen::iconGear(double cx, double cy, double s) {
    std::vector<double> xy;
    const int teeth = 8;
    const double ro = s * 0.46, ri = s * 0.34;
    for (int k = 0; k < teeth; ++k) {
        const double a = k * 2 * kPi / teeth;
        const double hw = kPi / teeth * 0.5;
        // Four vertices per tooth: valley, tip, tip, valley. With eight teeth hw is 11.25 degrees,
        // so the tip corners sit at about 8.4 and the valley corners at about 14.1 degrees either
        // side of the tooth's middle, which gives slanted flanks.
        for (double da : {-hw * 1.25, -hw * 0.75, hw * 0.75, hw * 1.25}) {
            const bool outer = std::abs(da) < hw;
            const double r = outer ? ro : ri;
            xy.push_back(cx + std::cos(a + da) * r);
            xy.push_back(cy + std::sin(a + da) * r);
        }
    }
    roundedPolygon(xy.data(), static_cast<int>(xy.size() / 2), s * 0.04);
    cairo_new_sub_path(cr_);
    // Drawn against the direction of the teeth, so cairo's default winding rule leaves a hole
    // instead of filling it. The outline also grows into the hole: for s = 40 its radius of 5.6
    // shows as 3.6.
    cairo_arc_negative(cr_, cx, cy, s * 0.14, 2 * kPi, 0);
    cairo_close_path(cr_);
    flat(palette::kWhite);
}

void Pen::iconTrophy(double cx, double cy, double s) {
    // Handles behind the cup.
    for (int side : {-1, 1}) {
        cairo_new_path(cr_);
        cairo_arc(cr_, cx + side * s * 0.26, cy - s * 0.16, s * 0.13, 0, 2 * kPi);
        strokeIcon(s * 0.07, palette::kGold);
    }
    // The cup is painted after the handles and covers their inner parts, so full circles are
    // enough there. Its right side is drawn downward and its left side back up as a mirror image.
    cairo_new_path(cr_);
    cairo_move_to(cr_, cx - s * 0.3, cy - s * 0.4);
    cairo_line_to(cr_, cx + s * 0.3, cy - s * 0.4);
    cairo_curve_to(cr_, cx + s * 0.3, cy + s * 0.02, cx + s * 0.16, cy + s * 0.1, cx + s * 0.06,
                   cy + s * 0.12);
    cairo_line_to(cr_, cx + s * 0.06, cy + s * 0.26);
    cairo_line_to(cr_, cx + s * 0.22, cy + s * 0.3);
    cairo_line_to(cr_, cx + s * 0.22, cy + s * 0.42);
    cairo_line_to(cr_, cx - s * 0.22, cy + s * 0.42);
    cairo_line_to(cr_, cx - s * 0.22, cy + s * 0.3);
    cairo_line_to(cr_, cx - s * 0.06, cy + s * 0.26);
    cairo_line_to(cr_, cx - s * 0.06, cy + s * 0.12);
    cairo_curve_to(cr_, cx - s * 0.16, cy + s * 0.1, cx - s * 0.3, cy + s * 0.02, cx - s * 0.3, cy - s * 0.4);
    cairo_close_path(cr_);
    shape(palette::kGold);
    star(cx, cy - s * 0.17, s * 0.12, s * 0.055, 5);
    fill(palette::kWhite.withAlpha(0.9));
}

void Pen::iconPlus(double cx, double cy, double s) {
    const double t = s * 0.16, l = s * 0.42;
    const double xy[] = {cx - t, cy - l, cx + t, cy - l, cx + t, cy - t, cx + l, cy - t,
                         cx + l, cy + t, cx + t, cy + t, cx + t, cy + l, cx - t, cy + l,
                         cx - t, cy + t, cx - l, cy + t, cx - l, cy - t, cx - t, cy - t};
    roundedPolygon(xy, 12, t * 0.6);
    flat(palette::kWhite);
}

void Pen::iconCart(double cx, double cy, double s) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, cx - s * 0.46, cy - s * 0.34);
    cairo_line_to(cr_, cx - s * 0.32, cy - s * 0.34);
    cairo_line_to(cr_, cx - s * 0.2, cy + s * 0.14);
    cairo_line_to(cr_, cx + s * 0.3, cy + s * 0.14);
    // The handle and frame line is painted first, so the basket covers the part that runs behind
    // it.
    strokeIcon(s * 0.08);
    const double basket[] = {cx - s * 0.28, cy - s * 0.24, cx + s * 0.44, cy - s * 0.24,
                             cx + s * 0.34, cy + s * 0.06, cx - s * 0.2,  cy + s * 0.06};
    roundedPolygon(basket, 4, s * 0.05);
    flat(palette::kWhite);
    circle(cx - s * 0.12, cy + s * 0.32, s * 0.09);
    circle(cx + s * 0.24, cy + s * 0.32, s * 0.09);
    flat(palette::kWhite);
}

void Pen::iconHome(double cx, double cy, double s) {
    const double xy[] = {cx,
                         cy - s * 0.44,
                         cx + s * 0.44,
                         cy - s * 0.02,
                         cx + s * 0.3,
                         cy - s * 0.02,
                         cx + s * 0.3,
                         cy + s * 0.4,
                         cx - s * 0.3,
                         cy + s * 0.4,
                         cx - s * 0.3,
                         cy - s * 0.02,
                         cx - s * 0.44,
                         cy - s * 0.02};
    roundedPolygon(xy, 7, s * 0.05);
    flat(palette::kWhite);
    roundedRect(cx - s * 0.09, cy + s * 0.1, s * 0.18, s * 0.3, s * 0.06);
    // The door has no outline, being in the outline colour already; its bottom edge is level with
    // the walls at cy + 0.4 s.
    fill(palette::kOutline);
}

void Pen::iconPodium(double cx, double cy, double s) {
    // The three steps have different heights: the middle top is at cy - 0.3 s, the right at cy -
    // 0.08 s and the left at cy + 0.04 s.
    const double xy[] = {cx - s * 0.15, cy - s * 0.3,  cx + s * 0.15, cy - s * 0.3,
                         cx + s * 0.15, cy - s * 0.08, cx + s * 0.45, cy - s * 0.08,
                         cx + s * 0.45, cy + s * 0.36, cx - s * 0.45, cy + s * 0.36,
                         cx - s * 0.45, cy + s * 0.04, cx - s * 0.15, cy + s * 0.04};
    roundedPolygon(xy, 8, s * 0.04);
    flat(palette::kWhite);
    star(cx, cy - s * 0.46 + s * 0.02, s * 0.13, s * 0.06, 5);
    flat(palette::kGold, 1.5);
}

void Pen::iconPerson(double cx, double cy, double s, const Color& fillColor) {
    circle(cx, cy - s * 0.18, s * 0.2);
    // Opens a new sub-path for the shoulders, so head and body are outlined and filled in one go.
    // Closing it draws the flat bottom.
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, cx - s * 0.38, cy + s * 0.42);
    cairo_curve_to(cr_, cx - s * 0.38, cy + s * 0.02, cx + s * 0.38, cy + s * 0.02, cx + s * 0.38,
                   cy + s * 0.42);
    cairo_close_path(cr_);
    flat(fillColor);
}

void Pen::iconLetterF(double cx, double cy, double s) {
    // title() centres only across, so the baseline is set 0.36 s below cy to bring the letter to
    // the middle.
    title("f", cx, cy + s * 0.36, s * 1.0, palette::kWhite, 2.0, "DejaVu Sans");
}

void Pen::iconBird(double cx, double cy, double s) {
    ellipse(cx - s * 0.04, cy + s * 0.06, s * 0.3, s * 0.22);
    circle(cx + s * 0.2, cy - s * 0.14, s * 0.15);
    const double beak[] = {cx + s * 0.32, cy - s * 0.2,  cx + s * 0.48,
                           cy - s * 0.14, cx + s * 0.32, cy - s * 0.07};
    roundedPolygon(beak, 3, s * 0.02);
    const double tail[] = {cx - s * 0.28, cy - s * 0.02, cx - s * 0.48,
                           cy - s * 0.22, cx - s * 0.42, cy + s * 0.14};
    roundedPolygon(tail, 3, s * 0.04);
    flat(palette::kWhite);
    // The eye follows the white body, as the fill would otherwise cover it.
    circle(cx + s * 0.23, cy - s * 0.16, s * 0.04);
    fill(palette::kOutline);
}

void Pen::iconFlag(double cx, double cy, double s) {
    roundedRect(cx - s * 0.34, cy - s * 0.44, s * 0.09, s * 0.88, s * 0.04);
    flat(palette::kWhite);
    cairo_new_path(cr_);
    cairo_move_to(cr_, cx - s * 0.25, cy - s * 0.4);
    cairo_curve_to(cr_, cx, cy - s * 0.5, cx + s * 0.1, cy - s * 0.3, cx + s * 0.38, cy - s * 0.38);
    cairo_line_to(cr_, cx + s * 0.38, cy + s * 0.02);
    // The lower edge is the upper curve moved down 0.4 s and drawn backwards, which keeps the
    // cloth equally tall along its wave. Move both together. The cloth starts at cx - 0.25 s,
    // exactly the right side of the pole.
    cairo_curve_to(cr_, cx + s * 0.1, cy + s * 0.1, cx, cy - s * 0.1, cx - s * 0.25, cy);
    cairo_close_path(cr_);
    shape(palette::kFlag);
}

}  // namespace zindo::tools
