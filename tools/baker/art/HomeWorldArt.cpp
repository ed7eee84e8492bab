// The home world ("the green house"): the parts the game composes into its backdrop planes (each
// plane 480 x 320, repeated side by side), the transparent swatch under them, and the wallpaper tile
// repeated behind everything. Parts stand free of the plane's left and right edges, so the planes
// repeat without a seam.
#include <cmath>
#include <numbers>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
// Paints the home world's pictures by building paths, partly with Pen's helpers and partly
// straight on its cairo context, and finishing them with a shape, flat, fill or stroke call. Work
// runs back to front, so later shapes hide the ends and joints of earlier ones, and reordering
// calls changes the picture. The small helpers for leaves, pots, flowers and windows take their
// position as arguments and are shared by the drawing functions. The registrar at the end ties
// those functions to picture names.
constexpr double kPi = std::numbers::pi;
const Color kLeaf = Color::hex(0x5FB85A);
const Color kLeafDark = Color::hex(0x3E8E46);
const Color kPot = Color::hex(0xE07A4F);
const Color kWall = Color::hex(0xD9F2C4);
const Color kFrame = Color::hex(0xFFF7E6);
const Color kCurtain = Color::hex(0x7CCB5B);

// Works in a local frame with the leaf's root at the origin and its tip at (len, 0). As y grows
// downward, negative angles lift the tip: -1.57 points straight up and 1.57 straight down. The
// blade is about 0.47 of its length across. The save and restore pair keeps the turned frame from
// reaching the caller's later drawing.
void leaf(Pen& p, double x, double y, double len, double angle, const Color& c) {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.32, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.32, 0, 0);
    cairo_close_path(cr);
    p.flat(c);
    cairo_new_path(cr);
    cairo_move_to(cr, len * 0.1, 0);
    cairo_line_to(cr, len * 0.8, 0);
    p.stroke(c.darker(0.25), 1.5);
    cairo_restore(cr);
}

// The sides taper to 0.76 of the top width, so a pot 70 wide stands on a base of 53.2. The rim
// comes second and covers the body's upper edge, sticking out 3 on both sides and 2 above `top`.
// Leave that room when placing a pot.
void pot(Pen& p, double cx, double top, double w, double h) {
    const double xy[] = {cx - w / 2, top, cx + w / 2, top, cx + w * 0.38, top + h, cx - w * 0.38, top + h};
    p.roundedPolygon(xy, 4, 4);
    p.shape(kPot);
    p.roundedRect(cx - w / 2 - 3, top - 2, w + 6, h * 0.22, 4);
    p.shape(kPot.lighter(0.15));
}

void flower(Pen& p, double x, double y, const Color& c) {
    // The five petals gather in one path before it is painted. Neighbouring centres are about 5.3
    // apart, less than a petal's width of 7.2, so they overlap into one blossom. They leave a
    // small gap in the middle, which the centre dot then covers.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * kPi / 5;
        p.circle(x + std::cos(a) * 4.5, y + std::sin(a) * 4.5, 3.6);
    }
    p.flat(c, 1.5);
    p.circle(x, y, 2.6);
    p.fill(kSpark);
}

// Near plane, bottom left: a long planter box full of flowers.
void drawHomeBg0101(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    for (int i = 0; i < 9; ++i) {
        // Nine stems are spread evenly from 24 to w - 24, which keeps the outermost petals inside
        // the picture.
        const double x = 24 + i * (w - 48) / 8;
        cairo_new_path(cr);
        cairo_move_to(cr, x, h - 40);
        // Odd stems lean right and even ones left, while i % 3 gives three heights. Stem 5 leans
        // right and ends at h - 86, and its flower, with the same offsets, sits 2 higher at h -
        // 88. Change both formulas together.
        cairo_line_to(cr, x + (i % 2 ? 4 : -4), h - 70 - (i % 3) * 8);
        p.strokeIcon(2.5, kLeafDark, 1.5);
        leaf(p, x, h - 56, 16, i % 2 ? -0.5 : -2.6, kLeaf);
        const Color colours[] = {kBumper, kWhite, kFlameRim, kWarpLight};
        flower(p, x + (i % 2 ? 4 : -4), h - 72 - (i % 3) * 8, colours[i % 4]);
    }
    // The box is painted after the stems because they start at h - 40, below its top edge at h -
    // 46, and their cut ends must be hidden.
    p.roundedRect(6, h - 46, w - 12, 44, 8);
    p.shape(kWood);
    for (int i = 1; i < 4; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 6 + i * (w - 12) / 4, h - 42);
        cairo_line_to(cr, 6 + i * (w - 12) / 4, h - 6);
        p.stroke(kWoodRing, 2);
    }
}

// Near plane, bottom right: a big leafy plant in a pot.
void drawHomeBg0102(Pen& p, int, int) {
    const double w = p.width(), h = p.height(), cx = w / 2;
    // The angles fan out around straight up and pair with the lengths by index, so both arrays
    // need the same seven entries. The middle leaf, at -1.57, is the longest and reaches h - 150.
    const double angles[] = {-2.7, -2.2, -1.85, -1.57, -1.3, -0.95, -0.45};
    const double lens[] = {52, 64, 74, 84, 74, 64, 52};
    for (int i = 0; i < 7; ++i) {
        leaf(p, cx, h - 66, lens[i], angles[i], i % 2 ? kLeaf : kLeafDark.lighter(0.1));
    }
    // Drawn last so that the rim, which starts at h - 72, covers the point at h - 66 where the
    // leaves meet.
    pot(p, cx, h - 70, 70, 66);
}

// Middle plane: a wooden table with little pots (bottom), a hanging basket (top right).
void drawHomeBg0301(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    for (int i : {0, 1}) {
        // The legs start at y = 70, inside the table top that spans 60 to 78 and is painted over
        // them, so no joint shows.
        p.roundedRect(i == 0 ? 30 : w - 44, 70, 14, h - 70, 5);
        p.shape(kWood.darker(0.1));
    }
    p.roundedRect(8, 60, w - 16, 18, 7);
    p.shape(kWood);
    const double xs[] = {56, 120, 190, 250};
    for (int i = 0; i < 4; ++i) {
        // The positions are laid out for a width of 300 and scaled to the real one. Only x scales:
        // the pots keep their size.
        const double x = xs[i] * w / 300;
        leaf(p, x, 30, 22, -2.4, kLeaf);
        leaf(p, x, 30, 22, -0.7, kLeafDark.lighter(0.1));
        leaf(p, x, 28, 26, -1.57, kLeaf);
        // A top of 34 and a height of 26 put the pot's foot at y = 60, exactly on the table. The
        // middle leaf already reaches y = 2, so there is little room to raise the plants.
        pot(p, x, 34, 30, 26);
    }
    cairo_new_path(cr);
}

void drawHomeBg0302(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), cx = w / 2;
    for (int s : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, 0);
        cairo_line_to(cr, cx + s * 26, 96);
        p.stroke(kOutline, 2);
    }
    // Trailing leaves.
    for (int i = 0; i < 6; ++i) {
        const double x = cx - 40 + i * 16, len = 50 + (i % 3) * 20;
        cairo_new_path(cr);
        cairo_move_to(cr, x, 110);
        // The two control points pull 8 left and then 8 right, which cancels out at the middle of
        // the strand. The leaf placed there can therefore use plain x and still touch the stem.
        cairo_curve_to(cr, x - 8, 110 + len * 0.4, x + 8, 110 + len * 0.7, x, 110 + len);
        p.strokeIcon(2.5, kLeafDark, 1.5);
        leaf(p, x, 110 + len * 0.5, 14, i % 2 ? 0.4 : 2.7, kLeaf);
        leaf(p, x, 110 + len, 14, 1.57, kLeaf);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 42, 96);
    cairo_line_to(cr, cx + 42, 96);
    cairo_curve_to(cr, cx + 38, 130, cx - 38, 130, cx - 42, 96);
    cairo_close_path(cr);
    p.shape(kWood);
}

// Far plane: a tall window with curtains (left) and a big arched window on the garden (right).
void windowPane(Pen& p, double x, double y, double w, double h, bool arched) {
    cairo_t* cr = p.cr();
    auto path = [&](double in) {
        cairo_new_path(cr);
        if (arched) {
            // The inset cancels out of the arch's centre, which stays at y + w / 2 while the
            // radius shrinks. For w = 100, insets 2 and 12 give radii 48 and 38 around the same
            // point, so the frame is equally thick all round. The window must be taller than half
            // its width, or the straight sides would fold back.
            const double r = w / 2 - in;
            cairo_move_to(cr, x + in, y + h - in);
            cairo_line_to(cr, x + in, y + r + in);
            cairo_arc(cr, x + w / 2, y + r + in, r, kPi, 2 * kPi);
            cairo_line_to(cr, x + w - in, y + h - in);
            cairo_close_path(cr);
        } else {
            p.roundedRect(x + in, y + in, w - 2 * in, h - 2 * in, 10);
        }
    };
    path(2);
    p.shape(kFrame);
    path(12);
    p.linear(0, y, 0, y + h, kSkyTop, kSkyBottom);
    // Hills beyond the glass.
    cairo_save(cr);
    // The hills are ellipses centred on the window's bottom edge and wider than the glass, so they
    // are clipped to the pane. The glass path has been used up by the gradient and is built again.
    // Restoring afterwards lifts the clip for the glazing bars.
    path(12);
    cairo_clip(cr);
    p.ellipse(x + w * 0.3, y + h, w * 0.5, h * 0.25);
    p.fill(kGrass.mix(kHillNear, 0.3));
    p.ellipse(x + w * 0.8, y + h, w * 0.45, h * 0.18);
    p.fill(kGrass);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x + w / 2, y + 12);
    cairo_line_to(cr, x + w / 2, y + h - 12);
    cairo_move_to(cr, x + 12, y + h * 0.55);
    cairo_line_to(cr, x + w - 12, y + h * 0.55);
    p.strokeIcon(5, kFrame, 2);
}

void drawHomeBg0401(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    windowPane(p, 22, 20, w - 44, h - 60, false);
    for (int s : {0, 1}) {
        // Both curtains use the same outline moved sideways, not mirrored. They hang over the
        // window's outer edges, and the rail painted last hides their tops at y = 8.
        const double x0 = s == 0 ? 6 : w - 40;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, 8);
        cairo_line_to(cr, x0 + 34, 8);
        cairo_curve_to(cr, x0 + 24, h * 0.4, x0 + 34, h * 0.7, x0 + 30, h - 6);
        cairo_line_to(cr, x0 + 4, h - 6);
        cairo_curve_to(cr, x0, h * 0.7, x0 + 10, h * 0.4, x0, 8);
        cairo_close_path(cr);
        p.shape(kCurtain);
    }
    p.roundedRect(2, 2, w - 4, 10, 5);
    p.shape(kWood);
}

void drawHomeBg0402(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    windowPane(p, 20, 6, w - 40, h - 26, true);
    // The sill begins 4 above the window's lower edge at h - 20 and is drawn over it, closing the
    // joint.
    p.roundedRect(8, h - 24, w - 16, 16, 6);
    p.shape(kFrame.darker(0.08));
}

// The transparent swatch stretched under the composites.
void drawHiddenPixel(Pen&, int, int) {}

// The wallpaper tile, repeated 6 x 8 over the screen: pale green with small leaves, nothing
// crossing its edges.
void drawHomeBg05(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // The background is a plain full rectangle, since rounded corners or a margin would show as a
    // grid once the tile repeats.
    cairo_rectangle(cr, 0, 0, w, h);
    p.fill(kWall);
    // Shifting the roots by 6 and 3 roughly centres each tilted leaf on its quarter point.
    leaf(p, w * 0.25 - 6, h * 0.5 + 3, 12, -0.6, kWall.darker(0.08));
    leaf(p, w * 0.75 - 6, h * 0.5 - 3, 12, 0.6, kWall.darker(0.08));
    p.circle(w * 0.5, h * 0.5, 1.6);
    p.fill(kWhite.withAlpha(0.6));
}

// Being a namespace-scope object, this registers the functions during program start-up, before
// they are needed. They share one signature, which is why the unused int parameters stay. The
// empty hidden_pixel function still needs its entry to have a name.
const ArtRegistry::Registrar registrar({
    {"homeBg01_01", drawHomeBg0101},
    {"homeBg01_02", drawHomeBg0102},
    {"homeBg03_01", drawHomeBg0301},
    {"homeBg03_02", drawHomeBg0302},
    {"homeBg04_01", drawHomeBg0401},
    {"homeBg04_02", drawHomeBg0402},
    {"hidden_pixel", drawHiddenPixel},
    {"homeBg05", drawHomeBg05},
});

}  // namespace
}  // namespace zindo::tools
