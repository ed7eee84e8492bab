/*
 * Draws cartoon figures and scenery with cairo, sizing them from a position and a radius, height
 * or width passed in. Each drawing function builds a path with Pen shapes or raw cairo calls on
 * the same context, then hands it to a Pen paint call. Paint order is the layering, so later
 * pieces cover earlier ones and moving a block changes what shows. The functions share no state
 * beyond that context, so any transform or clip must be undone before the next piece.
 */
#include "baker/art/StoryFigures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zindo::tools {

namespace {
using namespace palette;
constexpr double kPi = std::numbers::pi;
constexpr Color kSkin = Color::hex(0xFFDDBF);
constexpr Color kDress = Color::hex(0xFF8FC8);
constexpr Color kHair = Color::hex(0xFFD23F);
constexpr Color kCloudGrey = Color::hex(0xB8B4D6);
constexpr Color kTrunk = Color::hex(0x9A6A45);
constexpr Color kTowerStone = Color::hex(0xF3E6CF);

// Rows are picked by world number and filled by position in Theme's field order. All the fields
// are Color, so swapping two of them in the struct would still compile and silently recolour every
// world.
const std::array<StoryFigures::Theme, 5> kThemes = {{
    // Home: the green house among green hills.
    {kSkyTop, kSkyBottom, kHillFar, kHillNear, kGrass, kGrassDark, Color::hex(0x5CC75B)},
    // The blue forest.
    {Color::hex(0x7FD0FF), Color::hex(0xE2F6FF), Color::hex(0xA8C8F0), Color::hex(0x6F9BE6),
     Color::hex(0x63B7C9), Color::hex(0x3E8CA8), Color::hex(0x4A7BE0)},
    // The violet mountain.
    {Color::hex(0xA3B4FF), Color::hex(0xF1E8FF), Color::hex(0xC9B6F2), Color::hex(0xA68AE6),
     Color::hex(0xAE92EC), Color::hex(0x7F62CC), Color::hex(0x8E5CF7)},
    // The sepia swamp.
    {Color::hex(0xF0D49E), Color::hex(0xFFF2D8), Color::hex(0xDCC194), Color::hex(0xB99566),
     Color::hex(0xA88250), Color::hex(0x7F5E38), Color::hex(0x98A85E)},
    // The ruby cave.
    {Color::hex(0x6B3358), Color::hex(0xA45578), Color::hex(0xB25A7C), Color::hex(0xC9486E),
     Color::hex(0x94405F), Color::hex(0x6E2A47), Color::hex(0xFF4F7A)},
}};
}  // namespace

const StoryFigures::Theme& StoryFigures::theme(int world) {
    // Out-of-range worlds fall back to the nearest end: -1 gives row 0 and 7 gives row 4. The
    // upper limit is written out, so it has to move with the array size. The reference points at
    // static data and stays valid.
    return kThemes[static_cast<std::size_t>(std::clamp(world, 0, 4))];
}

// Paints three nested teardrops, then a tip clipped to the outer one, then the face chosen by
// mood. Lean moves only the tip: with r = 100 and lean 0.2 it sits 110 left of and 190 above the
// centre, while the round bottom stays put.
void StoryFigures::flame(Pen& p, double cx, double cy, double r, Mood mood, double lean) {
    cairo_t* cr = p.cr();
    // Builds the teardrop scaled by k about (cx, cy) and leaves the path for the caller to paint.
    // With y pointing down, the arc from 0 to pi runs through the bottom, from the right side to
    // the left.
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
    // The two translations add up, so the core ends 0.10r right and 0.42r down. Its lowest point
    // is then 0.42r + 0.45r = 0.87r below the centre, still inside the rim. The restore brings
    // back plain coordinates for the tip and face.
    cairo_translate(cr, r * 0.05, r * 0.12);
    body(0.78);
    p.fill(kFlameBody);
    cairo_translate(cr, r * 0.05, r * 0.3);
    body(0.45);
    p.fill(kFlameCore);
    cairo_restore(cr);
    // The red tip.
    cairo_save(cr);
    body(1.0);
    // The clip keeps the tip circle inside the flame's outline. It must be dropped by the restore,
    // or the face and whatever is drawn next would be cut to this shape as well.
    cairo_clip(cr);
    // This centre repeats the tip position that body(1.0) uses, so both must change together.
    p.circle(cx - r * (0.9 + lean), cy - r * 1.9, r * 0.5);
    p.fill(kFlameTip);
    cairo_restore(cr);
    // cairo's current path is not part of the saved state and survives the restore, so it is
    // cleared here before the face begins.
    cairo_new_path(cr);

    // The eyes sit at -0.30r and +0.36r, not evenly about cx, which shifts the face slightly
    // toward the right.
    const double ex1 = cx - r * 0.3, ex2 = cx + r * 0.36, ey = cy - r * 0.05, er = r * 0.3;
    const double ow = std::max(1.2, r * 0.09);
    // y0 is the left end and y1 the right end, and a smaller y is higher. Determined gives the
    // left eye 1.7 then 1.1, so the brow drops toward the nose; Sad gives 1.4 then 1.9, so it
    // rises there.
    auto brow = [&](double x, double y0, double y1) {
        cairo_new_path(cr);
        cairo_move_to(cr, x - er * 0.9, y0);
        cairo_line_to(cr, x + er * 0.9, y1);
        p.stroke(kOutline, ow);
    };
    // There is no default branch, so a mood added to the enum without a case here would leave the
    // flame without a face.
    switch (mood) {
        case Mood::Happy:
            p.eye(ex1, ey, er, 0.4, 0.1);
            p.eye(ex2, ey, er, 0.4, 0.1);
            p.smile(cx + r * 0.05, cy + r * 0.42, r * 0.45, r * 0.28);
            break;
        case Mood::Love:
            p.happyEye(ex1, ey, er * 0.9);
            p.happyEye(ex2, ey, er * 0.9);
            p.smile(cx + r * 0.05, cy + r * 0.4, r * 0.5, r * 0.34);
            p.ellipse(cx - r * 0.62, cy + r * 0.3, r * 0.16, r * 0.1);
            p.ellipse(cx + r * 0.72, cy + r * 0.3, r * 0.16, r * 0.1);
            p.fill(kBumper.withAlpha(0.6));
            break;
        case Mood::Surprised:
            p.eye(ex1, ey - r * 0.05, er * 1.1, 0.3, -0.3);
            p.eye(ex2, ey - r * 0.05, er * 1.1, 0.3, -0.3);
            brow(ex1, ey - er * 1.9, ey - er * 2.3);
            brow(ex2, ey - er * 2.3, ey - er * 1.9);
            p.ellipse(cx + r * 0.05, cy + r * 0.5, r * 0.14, r * 0.18);
            p.fill(kOutline);
            break;
        case Mood::Determined:
            p.eye(ex1, ey, er, 0.7, 0.0);
            p.eye(ex2, ey, er, 0.7, 0.0);
            brow(ex1, ey - er * 1.7, ey - er * 1.1);
            brow(ex2, ey - er * 1.1, ey - er * 1.7);
            cairo_new_path(cr);
            cairo_move_to(cr, cx - r * 0.12, cy + r * 0.46);
            cairo_curve_to(cr, cx, cy + r * 0.56, cx + r * 0.16, cy + r * 0.52, cx + r * 0.28, cy + r * 0.4);
            p.stroke(kOutline, std::max(1.6, r * 0.1));
            break;
        case Mood::Sad:
            p.eye(ex1, ey, er, 0.2, 0.4);
            p.eye(ex2, ey, er, 0.2, 0.4);
            brow(ex1, ey - er * 1.4, ey - er * 1.9);
            brow(ex2, ey - er * 1.9, ey - er * 1.4);
            cairo_new_path(cr);
            cairo_move_to(cr, cx - r * 0.16, cy + r * 0.56);
            cairo_curve_to(cr, cx - r * 0.05, cy + r * 0.42, cx + r * 0.15, cy + r * 0.42, cx + r * 0.26,
                           cy + r * 0.56);
            p.stroke(kOutline, std::max(1.6, r * 0.1));
            break;
    }
}

// Works in units of k, one hundredth of h, measured from the head centre hy or from bottom. Layers
// go dress, hair, head, fringe, arms, crown, face. Mood changes only the face.
void StoryFigures::princess(Pen& p, double cx, double bottom, double h, Mood mood, bool armsUp) {
    cairo_t* cr = p.cr();
    const double k = h / 100.0;             // drawn on a 100-point figure
    const double hy = bottom - h + 24 * k;  // head centre
    const double hr = 18 * k;
    // Dress: a bell with a round hem.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 11 * k, hy + 20 * k);
    cairo_line_to(cr, cx + 11 * k, hy + 20 * k);
    cairo_curve_to(cr, cx + 16 * k, hy + 40 * k, cx + 30 * k, bottom - 14 * k, cx + 30 * k, bottom - 6 * k);
    cairo_curve_to(cr, cx + 20 * k, bottom, cx - 20 * k, bottom, cx - 30 * k, bottom - 6 * k);
    cairo_curve_to(cr, cx - 30 * k, bottom - 14 * k, cx - 16 * k, hy + 40 * k, cx - 11 * k, hy + 20 * k);
    cairo_close_path(cr);
    p.shape(kDress, std::max(1.2, 2 * k));
    // A sash and a little heart on the dress.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 14 * k, hy + 34 * k);
    cairo_curve_to(cr, cx - 5 * k, hy + 37 * k, cx + 5 * k, hy + 37 * k, cx + 14 * k, hy + 34 * k);
    p.stroke(kWhite.withAlpha(0.8), 3 * k);
    p.heart(cx, hy + 36 * k, 8 * k);
    p.fill(kRed);
    // Long hair behind the head.
    p.roundedRect(cx - hr * 1.2, hy - hr * 0.6, hr * 2.4, hr * 2.3, hr * 1.0);
    // The hair reaches down to hy + 30.6k, so it covers the dress's top edge at hy + 20k but ends
    // above the sash, which starts at hy + 34k.
    p.flat(kHair, std::max(1.2, 2 * k));
    p.circle(cx, hy, hr);
    p.flat(kSkin, std::max(1.2, 2 * k));
    cairo_new_path(cr);
    // Angles between pi and 2 pi pass over the top of the head, from left to right. The curve then
    // returns across the forehead to close the fringe, and the extra 0.3 of radius lets it overlap
    // the head's edge.
    cairo_arc(cr, cx, hy - 1 * k, hr + 0.3, kPi * 1.03, kPi * 1.97);
    cairo_curve_to(cr, cx + hr * 0.5, hy - hr * 0.35, cx - hr * 0.5, hy - hr * 0.35, cx - hr, hy - 1 * k);
    cairo_close_path(cr);
    p.fill(kHair);
    // Side is -1 or 1 and mirrors the x offsets. With h = 100 and bottom = 100, hy is 24, so a
    // raised hand is at y 18 and a lowered one at y 70.
    auto arm = [&](double side, bool up) {
        const double sx = cx + side * 10 * k, sy = hy + 24 * k;
        const double hx = cx + side * (up ? 24 : 19) * k, hy2 = up ? hy - 6 * k : hy + 46 * k;
        cairo_new_path(cr);
        cairo_move_to(cr, sx, sy);
        if (up) {
            cairo_curve_to(cr, sx + side * 9 * k, sy - 2 * k, cx + side * 22 * k, hy + 12 * k, hx, hy2);
        } else {
            cairo_curve_to(cr, sx + side * 6 * k, sy + 6 * k, cx + side * 18 * k, hy + 36 * k, hx, hy2);
        }
        p.strokeIcon(5.5 * k, kDress.lighter(0.25), std::max(1.2, 1.6 * k));
        p.circle(hx, hy2, 3.6 * k);
        p.flat(kSkin, std::max(1.0, 1.4 * k));
    };
    arm(-1, armsUp);
    arm(1, armsUp);
    // Crown.
    const double ct = hy - hr - 10 * k, cb = hy - hr + 4 * k;
    // Seven x, y pairs, matching the count passed below. The base lies 4k under the top of the
    // head so no gap shows, and the middle spike is set 107k above bottom, so leave room above h.
    const double crown[] = {cx - 10 * k, cb,         cx - 11 * k, ct,          cx - 5 * k, ct + 6 * k,  cx,
                            ct - 3 * k,  cx + 5 * k, ct + 6 * k,  cx + 11 * k, ct,         cx + 10 * k, cb};
    p.roundedPolygon(crown, 7, 1.5 * k);
    p.shape(kGold, std::max(1.2, 2 * k));
    p.circle(cx, ct + 5 * k, 2 * k);
    p.fill(kRed);
    // Face.
    const double er = 4.6 * k, ey = hy + 2 * k;
    // Surprised, Sad and Determined share the open round mouth. Only Sad passes a different last
    // value to the eyes, so the other two look the same.
    switch (mood) {
        case Mood::Love:
        case Mood::Happy:
            if (mood == Mood::Love) {
                p.happyEye(cx - 7 * k, ey, er * 0.8);
                p.happyEye(cx + 7 * k, ey, er * 0.8);
            } else {
                p.eye(cx - 7 * k, ey, er, -0.1, 0.2);
                p.eye(cx + 7 * k, ey, er, -0.1, 0.2);
            }
            p.smile(cx, hy + 10 * k, 9 * k, 4 * k);
            break;
        case Mood::Surprised:
        case Mood::Sad:
        case Mood::Determined:
            p.eye(cx - 7 * k, ey, er * 1.05, 0, mood == Mood::Sad ? 0.4 : -0.3);
            p.eye(cx + 7 * k, ey, er * 1.05, 0, mood == Mood::Sad ? 0.4 : -0.3);
            p.ellipse(cx, hy + 11 * k, 2.4 * k, 3 * k);
            p.fill(kOutline);
            break;
    }
    p.ellipse(cx - 12 * k, hy + 8 * k, 3 * k, 2 * k);
    p.fill(kBumper.withAlpha(0.5));
    p.ellipse(cx + 12 * k, hy + 8 * k, 3 * k, 2 * k);
    p.fill(kBumper.withAlpha(0.5));
}

void StoryFigures::cloud(Pen& p, double cx, double cy, double s, const Color& c) {
    // All the lower pieces end at cy + 0.46s, or just above it for the middle puff, which gives
    // the cloud its flat base. They are gathered into one path before painting.
    p.circle(cx - s * 0.5, cy + s * 0.08, s * 0.38);
    p.circle(cx, cy - s * 0.12, s * 0.54);
    p.circle(cx + s * 0.55, cy + s * 0.1, s * 0.36);
    p.roundedRect(cx - s * 0.88, cy, s * 1.76, s * 0.46, s * 0.23);
    // The outline follows the size only between 1.2 and 2.0: s = 30 gives 1.8, while s = 10 stays
    // at 1.2.
    p.flat(c, std::max(1.2, std::min(2.0, s * 0.06)));
}

// Curls go first so the body is painted over them where they meet. Mood sets the face and also the
// body colour, and the longest curl reaches about cx + 1.76s, so a blowing cloud needs room on its
// right.
void StoryFigures::windCloud(Pen& p, double cx, double cy, double s, bool blow, Mood mood) {
    cairo_t* cr = p.cr();
    if (blow) {
        for (int i = 0; i < 3; ++i) {
            windCurl(p, cx + s * 0.95, cy - s * 0.15 + i * s * 0.28, s * (0.9 - i * 0.15));
        }
    }
    p.circle(cx - s * 0.55, cy + s * 0.05, s * 0.42);
    p.circle(cx - s * 0.05, cy - s * 0.22, s * 0.58);
    p.circle(cx + s * 0.55, cy + s * 0.02, s * 0.44);
    p.roundedRect(cx - s * 0.95, cy - s * 0.05, s * 1.9, s * 0.55, s * 0.27);
    p.shape(mood == Mood::Happy || mood == Mood::Love ? kWhite.mix(kCloudGrey, 0.35) : kCloudGrey);
    const double ey = cy - s * 0.1, er = s * 0.16, lw = std::max(1.5, s * 0.06);
    const double ex1 = cx - s * 0.22, ex2 = cx + s * 0.18;
    // Both values are heights above the eye centre in units of er. Sad passes 1.9 inner and 1.3
    // outer, lifting the inner ends; the grumpy face passes 1.3 and 1.9, pulling them down.
    auto brows = [&](double inner, double outer) {
        for (int side : {-1, 1}) {
            const double x = side < 0 ? ex1 : ex2;
            cairo_new_path(cr);
            // From the inner end (toward the face's middle) to the outer end.
            cairo_move_to(cr, x - er * side * 1.0, ey - er * inner);
            cairo_line_to(cr, x + er * side * 1.0, ey - er * outer);
            p.stroke(kOutline, lw);
        }
    };
    // A positive bend pushes the middle down into a smile and a negative one lifts it into a
    // frown. The curve reaches three quarters of bend, so 0.14s moves the middle by 0.105s.
    auto mouthArc = [&](double y, double bend) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.14, y);
        cairo_curve_to(cr, cx - s * 0.04, y + bend, cx + s * 0.08, y + bend, cx + s * 0.18, y);
        p.stroke(kOutline, lw);
    };
    switch (mood) {
        case Mood::Happy:
        case Mood::Love:
            p.happyEye(ex1, ey, er * 0.9);
            p.happyEye(ex2, ey, er * 0.9);
            mouthArc(cy + s * 0.2, s * 0.14);
            break;
        case Mood::Sad:
            p.eye(ex1, ey, er, 0.0, 0.5);
            p.eye(ex2, ey, er, 0.0, 0.5);
            brows(1.9, 1.3);
            mouthArc(cy + s * 0.3, -s * 0.1);
            // A raindrop tear.
            cairo_new_path(cr);
            cairo_move_to(cr, ex1 - er * 0.4, ey + er * 1.2);
            // The curve ends where it started, so this one segment closes the drop, with its point
            // at the top.
            cairo_curve_to(cr, ex1 - er * 1.2, ey + er * 2.4, ex1 + er * 0.4, ey + er * 2.6, ex1 - er * 0.4,
                           ey + er * 1.2);
            p.flat(kSkyTop, 1.2);
            break;
        case Mood::Surprised:
        case Mood::Determined:
            p.eye(ex1, ey, er, 0.5, 0.2);
            p.eye(ex2, ey, er, 0.5, 0.2);
            brows(1.3, 1.9);
            // Blow changes the mouth only for these two moods. The others keep their own mouth
            // even though the curls are still drawn.
            if (blow) {
                p.circle(cx + s * 0.42, cy + s * 0.22, s * 0.09);
                p.flat(kOutline.lighter(0.2), 1.2);
            } else {
                mouthArc(cy + s * 0.3, -s * 0.08);
            }
            break;
    }
    p.ellipse(cx - s * 0.5, cy + s * 0.2, s * 0.1, s * 0.06);
    p.fill(kBumper.withAlpha(0.45));
}

void StoryFigures::windCurl(Pen& p, double x, double y, double len) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + len * 0.3, y - len * 0.08, x + len * 0.6, y + len * 0.08, x + len * 0.8, y);
    // The arc starts at its lowest point, exactly where the curve ended, so cairo adds no joining
    // line. It turns 306 degrees and reaches x + 0.9 len.
    cairo_arc(cr, x + len * 0.8, y - len * 0.1, len * 0.1, kPi / 2, kPi * 2.2);
    p.strokeIcon(std::max(2.0, len * 0.06), kWhite, 1.5);
}

void StoryFigures::wheel(Pen& p, double cx, double cy, double r, const Color& face) {
    p.circle(cx, cy, r);
    p.shape(face);
    // Two darker rings inside the rim: for r = 26 their radii are about 18.7 and 12. The face
    // comes afterwards so it lies over them.
    for (double k : {0.72, 0.46}) {
        p.circle(cx, cy, r * k);
        p.stroke(face.darker(0.15), std::max(1.5, r * 0.06));
    }
    p.eye(cx - r * 0.3, cy - r * 0.1, r * 0.2, 0.3, -0.2);
    p.eye(cx + r * 0.3, cy - r * 0.1, r * 0.2, 0.3, -0.2);
    p.smile(cx, cy + r * 0.28, r * 0.5, r * 0.25);
}

// The trunk rises to 0.5h and the leaves begin at 0.34h, so painting the leaves second hides its
// top. The three circles share one path and one paint call.
void StoryFigures::roundTree(Pen& p, double cx, double bottom, double h, const Color& leaves) {
    const double o = std::max(1.2, std::min(2.0, h * 0.03));
    p.roundedRect(cx - h * 0.07, bottom - h * 0.5, h * 0.14, h * 0.5, h * 0.04);
    p.shape(kTrunk, o);
    p.circle(cx - h * 0.14, bottom - h * 0.56, h * 0.22);
    p.circle(cx + h * 0.15, bottom - h * 0.6, h * 0.24);
    p.circle(cx, bottom - h * 0.76, h * 0.26);
    p.shape(leaves, o);
}

void StoryFigures::pine(Pen& p, double cx, double bottom, double h, const Color& leaves) {
    const double o = std::max(1.2, std::min(2.0, h * 0.03));
    p.roundedRect(cx - h * 0.06, bottom - h * 0.22, h * 0.12, h * 0.22, h * 0.03);
    p.shape(kTrunk, o);
    for (int i = 0; i < 3; ++i) {
        // Tiers go from the bottom up, each narrower. Their bases are at 0.16h, 0.40h and 0.64h
        // and their tips at 0.52h, 0.76h and 1.00h, so each tier covers the tip of the one below
        // and the last ends at full height.
        const double w = h * (0.42 - i * 0.1), yb = bottom - h * (0.16 + i * 0.24), yt = yb - h * 0.36;
        const double tri[] = {cx - w, yb, cx + w, yb, cx, yt};
        p.roundedPolygon(tri, 3, h * 0.06);
        p.shape(leaves, o);
    }
}

void StoryFigures::tower(Pen& p, double cx, double bottom, double h, const Color& roof) {
    const double w = h * 0.34;
    p.roundedRect(cx - w / 2, bottom - h * 0.66, w, h * 0.66, 4);
    p.shape(kTowerStone);
    // The eaves sit at 0.62h, below the wall top at 0.66h, so the roof overlaps the wall and hides
    // its upper corners.
    const double tri[] = {cx - w * 0.68, bottom - h * 0.62, cx + w * 0.68, bottom - h * 0.62, cx, bottom - h};
    p.roundedPolygon(tri, 3, 4);
    p.shape(roof);
    p.roundedRect(cx - w * 0.2, bottom - h * 0.5, w * 0.4, h * 0.16, w * 0.2);
    p.flat(kOutline.lighter(0.15));
    p.roundedRect(cx - w * 0.24, bottom - h * 0.2, w * 0.48, h * 0.2, w * 0.24);
    p.flat(kEarth);
    p.circle(cx, bottom - h * 0.98, h * 0.03);
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), cx, bottom - h);
    cairo_line_to(p.cr(), cx, bottom - h * 1.12);
    p.stroke(kOutline, 2);
    // The flag hangs from the top of the pole and points right. Pole and flag go up to 1.12h, so a
    // tower with h = 100 takes 112 above bottom.
    const double flag[] = {cx, bottom - h * 1.12, cx + h * 0.12, bottom - h * 1.08, cx, bottom - h * 1.04};
    p.roundedPolygon(flag, 3, 1);
    p.flat(kFlag, 1.5);
}

void StoryFigures::sparkle(Pen& p, double cx, double cy, double s) {
    p.star(cx, cy, s, s * 0.35, 4);
    p.flat(kWhite, std::max(1.0, std::min(1.5, s * 0.2)));
}

void StoryFigures::heart(Pen& p, double cx, double cy, double w) {
    p.heart(cx, cy, w);
    // The outline is held between 1.2 and 2.0, so a small heart keeps a visible edge: w = 14 would
    // give 0.84 and gets 1.2.
    p.shape(kRed, std::max(1.2, std::min(2.0, w * 0.06)));
}

}  // namespace zindo::tools
