// The checkpoint fortress (back and front cogs, walls, portcullis, gate tower, padlock) and its nine
// captives, happy and crying. The pieces are laid out for a wheel of radius 80: the tower's gate arch
// frames the captive, who stands at (4, 30) from the wheel's centre behind the portcullis.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
// Paints a gear-wheel prison scene as separate sprites on canvases supplied by Pen. The registrar
// at the end binds each sprite name to a painter; the two cogs share one painter and the captives
// another, through small lambdas that fix colour and tooth count, or table row and mood. Painters
// work from back to front, so later shapes hide the ends of earlier ones and reordering steps
// changes what shows. Coordinates have y growing downward and mix values derived from the canvas
// size with fixed numbers, so resizing a sprite means checking both kinds.
constexpr double kPi = std::numbers::pi;

// Each tooth adds four points around its axis: root, tip, tip, root, at 0.95 and 0.45 of half the
// tooth pitch. With 8 teeth the half pitch is 22.5 degrees, so the tip spans about 10 degrees to
// each side and the root about 21, which slopes the flanks. Half the width serves as the centre on
// both axes, so the canvas has to be square.
void cog(Pen& p, const Color& c, int teeth) {
    // The tips stop one outline width short of the canvas edge, which leaves room for the line
    // around them.
    const double m = p.width() / 2, ro = m - kOutlineWidth, ri = ro * 0.8;
    std::vector<double> xy;
    for (int k = 0; k < teeth; ++k) {
        const double a = k * 2 * kPi / teeth, hw = kPi / teeth;
        for (double d : {-hw * 0.95, -hw * 0.45, hw * 0.45, hw * 0.95}) {
            // The 0.6 only has to fall between 0.45 and 0.95: it sends the inner pair of points to
            // the tip radius and the outer pair to the root radius.
            const double r = std::abs(d) < hw * 0.6 ? ro : ri;
            xy.push_back(m + std::cos(a + d) * r);
            xy.push_back(m + std::sin(a + d) * r);
        }
    }
    // The vector holds x and y by turns, so the point count is half its size: 8 teeth give 64
    // numbers and 32 points.
    p.roundedPolygon(xy.data(), static_cast<int>(xy.size() / 2), 2.5);
    p.flat(c);
    // The house light, drawn by hand: the teeth make the toolkit's crescent patchy.
    cairo_new_path(p.cr());
    // With y pointing down, angles between kPi and 1.5 kPi lie in the upper left. The path is
    // cleared first because cairo_arc draws a line from any current point to the start of the arc.
    cairo_arc(p.cr(), m, m, ri * 0.82, kPi * 1.05, kPi * 1.45);
    p.stroke(kWhite.withAlpha(kHighlightAlpha), 3);
    cairo_new_path(p.cr());
    // The same arc turned by half a circle, so the shadow falls on the lower right, opposite the
    // light.
    cairo_arc(p.cr(), m, m, ri * 0.82, kPi * 0.05, kPi * 0.45);
    p.stroke(c.darker(kShadowAmount), 3);
    p.circle(m, m, ri * 0.6);
    p.flat(c.darker(0.2), 1.5);
    for (int k = 0; k < 4; ++k) {
        // The extra eighth of a turn puts the four bolts on the diagonals. They cover 0.3 to 0.5
        // of ri, clear of the hub at 0.18 and of the disc's edge at 0.6.
        const double a = k * kPi / 2 + kPi / 4;
        p.circle(m + std::cos(a) * ri * 0.4, m + std::sin(a) * ri * 0.4, ri * 0.1);
        p.fill(c.darker(0.4));
    }
    p.circle(m, m, ri * 0.18);
    p.flat(kBars, 1.5);
}

// The walls flanking the gate tower, centred on the wheel.
void drawFortressBg(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2, cy = p.height() / 2;
    // The walls are 172 wide whatever the canvas size; the grass adds 4 on each side, so the
    // sprite needs a width of at least 180.
    const double top = cy - 4, bottom = cy + 62, left = cx - 86, right = cx + 86;
    std::vector<double> xy{left, bottom, left, top};
    const int merlons = 7;
    const double step = (right - left) / (merlons * 2 - 1);
    // Seven merlons and the six gaps between them make 13 equal steps of about 13.2. Even steps
    // are raised by 12, so the wall starts and ends on a merlon. Each step adds both its ends,
    // which gives the upright sides.
    for (int i = 0; i < merlons * 2 - 1; ++i) {
        const double x0 = left + i * step, x1 = x0 + step;
        const double y = i % 2 == 0 ? top - 12 : top;
        xy.insert(xy.end(), {x0, y, x1, y});
    }
    xy.insert(xy.end(), {right, top, right, bottom});
    p.roundedPolygon(xy.data(), static_cast<int>(xy.size() / 2), 2.5);
    p.shape(kFortressStone);
    // Stone courses.
    for (int row = 0; row < 3; ++row) {
        const double y = top + 12 + row * 16;
        for (int i = 0; i < 8; ++i) {
            // Odd rows shift by 11, half the pitch of 22, so the joints are staggered like
            // brickwork.
            const double x = left + 6 + i * 22 + (row % 2) * 11;
            // Drops a stone that would reach the right edge. In the first row the eighth would end
            // at cx + 90, past the limit of cx + 82, while the seventh ends at cx + 68 and stays.
            if (x + 16 < right - 4) {
                p.roundedRect(x, y, 16, 8, 3);
                p.fill(kFortressStoneDark.withAlpha(0.55));
            }
        }
    }
    // The cell behind the gate: dark, so the captive reads in front of it.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 27, bottom - 4);
    cairo_line_to(cr, cx - 27, cy - 8);
    // Angles from kPi to 2 kPi run over the top, from the left jamb to the right one. The arc
    // starts where the previous line ended, so the outline has no kink. Painting the cell after
    // the stones covers those in the middle.
    cairo_arc(cr, cx, cy - 8, 27, kPi, 2 * kPi);
    cairo_line_to(cr, cx + 27, bottom - 4);
    cairo_close_path(cr);
    p.flat(kOutline.lighter(0.3), 1.5);
    // Grass at the foot of the walls.
    cairo_new_path(cr);
    cairo_move_to(cr, left - 4, bottom);
    for (int i = 0; i <= 12; ++i) {
        const double x = left - 4 + i * (right - left + 8) / 12;
        // The blades alternate between 4 and 9 above the wall's foot, 15 apart. Even the low
        // points reach bottom - 4, so the grass covers the lower edge of the cell painted before
        // it.
        cairo_line_to(cr, x, bottom - (i % 2 == 0 ? 4 : 9));
    }
    cairo_line_to(cr, right + 4, bottom + 10);
    cairo_line_to(cr, left - 4, bottom + 10);
    cairo_close_path(cr);
    p.flat(kGrass);
}

// The gate tower: battlements, a flag, and an arched gate left open (transparent) so the captive and
// the portcullis show through it; it rises to free them.
void drawFortressTower(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height(), cx = w / 2;
    // Flag.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, 16);
    cairo_line_to(cr, cx, 2);
    p.stroke(kOutline, 2.5);
    const double flag[] = {cx + 1, 2, cx + 17, 6, cx + 1, 11};
    p.roundedPolygon(flag, 3, 1.5);
    p.shape(kFlag);
    // Body with battlements and the gate cut out.
    const double l = 6, r = w - 6, t = 22;
    std::vector<double> xy{l, h - 1, l, t - 8};
    const int merlons = 4;
    const double step = (r - l) / (merlons * 2 - 1);
    // The same battlement scheme as the back walls, here with 4 merlons over 7 steps: merlon tops
    // at y = 14, gaps at y = 22.
    for (int i = 0; i < merlons * 2 - 1; ++i) {
        const double x0 = l + i * step, x1 = x0 + step;
        const double y = i % 2 == 0 ? t - 8 : t;
        xy.insert(xy.end(), {x0, y, x1, y});
    }
    xy.insert(xy.end(), {r, t - 8, r, h - 1});
    p.roundedPolygon(xy.data(), static_cast<int>(xy.size() / 2), 2.0);
    const double gl = cx - 30, gr = cx + 30, gt = 70;
    // Starts a second outline in the same path, next to the body's. Clearing the path or painting
    // before this point would lose the hole, since both outlines must be filled together.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, gl, h + 2);
    cairo_line_to(cr, gr, h + 2);
    cairo_line_to(cr, gr, gt);
    // The negative direction takes the arc from the right jamb over the crown, at y = 40, to the
    // left one. A plain cairo_arc from 0 to kPi would bulge downward instead.
    cairo_arc_negative(cr, cx, gt, 30, 0, kPi);
    cairo_close_path(cr);
    // Under the even-odd rule the area inside both body and gate counts as outside, so it stays
    // transparent whichever way the outlines wind.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.flat(kFortressStone);
    // The fill rule stays set in the cairo context, so it goes back to the default before the next
    // shapes are filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Light on the upper left, shadow down the right side.
    p.roundedRect(l + 3, t + 2, 8, 56, 4);
    p.fill(kWhite.withAlpha(kHighlightAlpha));
    p.roundedRect(r - 9, t + 4, 6, h - t - 6, 3);
    p.fill(kFortressStone.darker(kShadowAmount));
    // Stones.
    const double sx[] = {12, 68, 14, 70, 10, 72};
    const double sy[] = {30, 34, 52, 56, 78, 84};
    for (int i = 0; i < 6; ++i) {
        p.roundedRect(sx[i], sy[i], 14, 8, 3);
        p.fill(kFortressStoneDark.withAlpha(0.6));
    }
    // Keystone ring around the arch.
    cairo_new_path(cr);
    // Radius 34 with a stroke of 3 covers 32.5 to 35.5, which leaves a 2.5 wide band of stone
    // between the ring and the gate's edge at 30.
    cairo_arc(cr, cx, gt, 34, kPi, 2 * kPi);
    p.stroke(kFortressStoneDark, 3);
}

// The portcullis: shrinks from the bottom up (scale 0.13) when open.
void drawFortressBar(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    for (int i = 0; i < 5; ++i) {
        // Spreads five uprights evenly from 8 to w - 8: a width of 56 would put them at 8, 18, 28,
        // 38 and 48.
        const double x = 8 + i * (w - 16) / 4;
        cairo_new_path(cr);
        cairo_move_to(cr, x, 6);
        cairo_line_to(cr, x, h - 4);
        p.strokeIcon(4, kBars, 1.5);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 5, h * 0.55);
    cairo_line_to(cr, w - 5, h * 0.55);
    p.strokeIcon(3.5, kBars, 1.5);
    // Painted last, the rail spans y = 2 to 9 and hides the upper ends of the uprights, which
    // start at 6.
    p.roundedRect(2, 2, w - 4, 7, 3);
    p.shape(kBars.lighter(0.15));
}

// Padlock, hung by the middle of its top edge.
void drawFortressLock(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), cx = w / 2;
    cairo_new_path(cr);
    // The shackle is one path in two pieces: the arc over the top with the right leg, then the
    // left leg after a move. Both legs end at y = 14, and the body painted next starts at 12 and
    // covers their ends.
    cairo_arc(cr, cx, 11, 6.5, kPi, 2 * kPi);
    cairo_line_to(cr, cx + 6.5, 14);
    cairo_move_to(cr, cx - 6.5, 14);
    cairo_line_to(cr, cx - 6.5, 11);
    p.strokeIcon(3, kStone, 1.5);
    p.roundedRect(3, 12, w - 6, p.height() - 14, 4);
    p.shape(kGold);
    p.circle(cx, 19.5, 2.4);
    p.fill(kOutline);
    // The slot starts at y = 20, inside the round hole that reaches down to 21.9, so the two fills
    // of one colour merge into a keyhole.
    const double slot[] = {cx - 1.2, 20, cx + 1.2, 20, cx + 1.6, 24.5, cx - 1.6, 24.5};
    p.roundedPolygon(slot, 4, 0.5);
    p.fill(kOutline);
}

// --- captives -------------------------------------------------------------------------------------

enum class Ears { Long, Bumps, Tuft, Round, Pointy, None, Big, Floppy, Horns };

// Looks of one captive. The table fills the fields by position, so their order matters. If both
// flags were set, drawCaptive would draw the beak and leave out the snout.
struct Critter {
    Color body, belly;
    Ears ears;
    bool beak = false;
    bool snout = false;
};

// Row order is a contract with the registrar: character_01 uses row 0 and character_09 row 8.
// Moving a row changes which animal appears under a name.
const Critter kCritters[9] = {
    {Color::hex(0xFFFFFF), Color::hex(0xFFD6E8), Ears::Long},                 // bunny
    {Color::hex(0x7CCB5B), Color::hex(0xD8F2B8), Ears::Bumps},                // frog
    {Color::hex(0xFFE066), Color::hex(0xFFF3B0), Ears::Tuft, true},           // chick
    {Color::hex(0xB07A4F), Color::hex(0xE8C39E), Ears::Round},                // bear cub
    {Color::hex(0xFF9F43), Color::hex(0xFFE2C2), Ears::Pointy},               // kitten
    {Color::hex(0x4A6FC7), Color::hex(0xFFFFFF), Ears::None, true},           // penguin
    {Color::hex(0xB9B3C9), Color::hex(0xF0E8F5), Ears::Big},                  // mouse
    {Color::hex(0xFFA8C8), Color::hex(0xFFD6E8), Ears::Floppy, false, true},  // piglet
    {Color::hex(0x8E5CF7), Color::hex(0xC9A7FF), Ears::Horns},                // little dragon
};

// Draws the ears before the body, whose ellipse then hides their roots. The loops use s = -1 and 1
// to mirror one ear across cx. Mood affects the long ears alone.
void critterEars(Pen& p, const Critter& c, double cx, double top, bool happy) {
    cairo_t* cr = p.cr();
    switch (c.ears) {
        case Ears::Long:
            for (int s : {-1, 1}) {
                // Radians: about 9 degrees outward when happy, about 32 when crying.
                const double tilt = happy ? 0.15 : 0.55;
                cairo_save(cr);
                // Moves the origin to the ear's root so that it turns there. An upright tip would
                // lie 19 above the root, at y = 1 when top is 12, so this ear sets the headroom.
                // The save and restore keep one ear's turn from carrying over to the other.
                cairo_translate(cr, cx + s * 6, top + 8);
                cairo_rotate(cr, s * tilt);
                p.ellipse(0, -9, 4.2, 10);
                p.shape(c.body);
                p.ellipse(0, -8, 1.8, 6.5);
                p.fill(c.belly);
                cairo_restore(cr);
            }
            break;
        case Ears::Bumps:
            for (int s : {-1, 1}) {
                p.circle(cx + s * 7, top + 6, 6);
                p.shape(c.body);
            }
            break;
        case Ears::Tuft:
            cairo_new_path(cr);
            cairo_move_to(cr, cx, top + 5);
            cairo_curve_to(cr, cx - 2, top - 2, cx + 4, top - 3, cx + 3, top + 1);
            p.strokeIcon(2.2, c.body, 1.5);
            break;
        case Ears::Round:
            for (int s : {-1, 1}) {
                p.circle(cx + s * 10, top + 6, 5);
                p.shape(c.body);
                p.circle(cx + s * 10, top + 6, 2.3);
                p.fill(c.belly);
            }
            break;
        case Ears::Pointy:
            for (int s : {-1, 1}) {
                const double xy[] = {cx + s * 4, top + 6, cx + s * 12, top - 3, cx + s * 13, top + 10};
                p.roundedPolygon(xy, 3, 2);
                p.shape(c.body);
            }
            break;
        case Ears::Big:
            for (int s : {-1, 1}) {
                p.circle(cx + s * 11, top + 5, 7);
                p.shape(c.body);
                p.circle(cx + s * 11, top + 5, 4);
                p.fill(Color::hex(0xFFB8D0));
            }
            break;
        case Ears::Floppy:
            for (int s : {-1, 1}) {
                const double xy[] = {cx + s * 4, top + 5, cx + s * 12, top + 1, cx + s * 11, top + 11};
                p.roundedPolygon(xy, 3, 2.5);
                p.shape(c.body.darker(0.08));
            }
            break;
        case Ears::Horns:
            for (int s : {-1, 1}) {
                const double xy[] = {cx + s * 3, top + 6, cx + s * 7, top - 3, cx + s * 10, top + 7};
                p.roundedPolygon(xy, 3, 2.5);
                p.shape(kCream);
            }
            break;
        // Listed although it draws nothing: with no default case, compiler warnings can point out
        // an ear kind that was added but not handled.
        case Ears::None:
            break;
    }
}

// Paints arms, ears, body, belly, feet and face in that order. The index goes straight into
// kCritters without a check, so it must be 0 to 8.
void drawCaptive(Pen& p, int index, bool happy) {
    cairo_t* cr = p.cr();
    const Critter& c = kCritters[index];
    const double w = p.width(), h = p.height(), cx = w / 2;
    const double bottom = h - 2, top = 12;
    // The body's height follows the canvas while its width is fixed. For h = 60, bottom is 58, cy
    // is 36 and ry is 23, so the body spans y = 13 to 59.
    const double cy = (top + bottom) / 2 + 1, ry = (bottom - top) / 2, rx = 13;
    // Arms: up in joy, or rubbing the eyes.
    for (int s : {-1, 1}) {
        cairo_new_path(cr);
        if (happy) {
            // The inner ends lie under the body painted later, so the arms seem to grow out of it.
            // Joy lifts the hands 11 above the shoulders; crying puts them 6 below.
            cairo_move_to(cr, cx + s * 10, cy + 2);
            cairo_line_to(cr, cx + s * 17, cy - 9);
        } else {
            cairo_move_to(cr, cx + s * 11, cy + 4);
            cairo_line_to(cr, cx + s * 15, cy + 10);
        }
        p.strokeIcon(4, c.body, 1.5);
    }
    critterEars(p, c, cx, top, happy);
    p.ellipse(cx, cy, rx, ry);
    p.shape(c.body);
    // The patch runs from cy down to 0.9 of ry, so it stays inside the body's outline.
    p.ellipse(cx, cy + ry * 0.45, rx * 0.6, ry * 0.45);
    p.fill(c.belly);
    // Feet.
    for (int s : {-1, 1}) {
        p.ellipse(cx + s * 6, bottom - 1.5, 4.5, 2.5);
        p.flat(c.body.darker(0.15), 1.5);
    }
    const double ey = cy - ry * 0.32;
    if (happy) {
        p.happyEye(cx - 5, ey, 3.2);
        p.happyEye(cx + 5, ey, 3.2);
    } else {
        // Eyes squeezed shut, tears running.
        for (int s : {-1, 1}) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx + s * 2.5, ey - 0.5);
            cairo_line_to(cr, cx + s * 7.5, ey + 1.2);
            p.stroke(kOutline, 1.6);
            cairo_new_path(cr);
            // The brow's inner end is 1.3 higher than its outer end, which gives the sorrowful
            // slant.
            cairo_move_to(cr, cx + s * 3.5, ey - 4.5);
            cairo_line_to(cr, cx + s * 7.5, ey - 3.2);
            p.stroke(kOutline, 1.3);
            p.ellipse(cx + s * 8.5, ey + 5.5, 1.8, 3);
            p.flat(kSkyTop, 1.0);
        }
    }
    const double my = ey + 7;
    if (c.beak) {
        const double xy[] = {cx - 3.5, my - 2.5, cx + 3.5, my - 2.5, cx, my + 2};
        p.roundedPolygon(xy, 3, 1);
        p.flat(kFlameRim, 1.2);
    } else if (c.snout) {
        p.ellipse(cx, my - 1, 4, 3);
        p.flat(c.body.darker(0.1), 1.2);
        p.circle(cx - 1.4, my - 1, 0.8);
        p.circle(cx + 1.4, my - 1, 0.8);
        p.fill(kOutline);
    }
    // Beak and snout both end at my + 2. Lowering the mouth by 3.5 puts the top of a happy mouth
    // at my + 2.5, just below them.
    const double my2 = my + (c.beak || c.snout ? 3.5 : 0);
    if (happy) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 4, my2 - 1);
        cairo_curve_to(cr, cx - 3, my2 + 4, cx + 3, my2 + 4, cx + 4, my2 - 1);
        cairo_close_path(cr);
        p.flat(kOutline.lighter(0.15), 1.0);
    } else {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 3.5, my2 + 2);
        // The control points lie above the end points, so the line arches upward into a frown.
        cairo_curve_to(cr, cx - 2, my2 - 1, cx + 2, my2 - 1, cx + 3.5, my2 + 2);
        p.stroke(kOutline, 1.5);
    }
    // On a crying face the cheeks overlap the tears. They are painted last at partial opacity, so
    // the tears still show through.
    p.circle(cx - 9, ey + 3.5, 1.9);
    p.circle(cx + 9, ey + 3.5, 1.9);
    p.fill(kBumper.withAlpha(0.45));
}

// Registers the painters while static objects are constructed, before main in a normal build.
// Nothing else refers to this object, so a linker may drop it if the code sits in a static
// library. The two ints are the frame and frame count that animated painters use; these still
// images ignore them.
const ArtRegistry::Registrar registrar({
    {"wheel_fortress_back", [](Pen& p, int, int) { cog(p, kFortressStoneDark, 10); }},
    {"wheel_fortress_front", [](Pen& p, int, int) { cog(p, kFortressStone, 8); }},
    {"wheel_fortress_bg", drawFortressBg},
    {"wheel_fortress_bar", drawFortressBar},
    {"wheel_fortress_tower", drawFortressTower},
    {"wheel_fortress_lock", drawFortressLock},
    {"character_01", [](Pen& p, int, int) { drawCaptive(p, 0, true); }},
    {"character_02", [](Pen& p, int, int) { drawCaptive(p, 1, true); }},
    {"character_03", [](Pen& p, int, int) { drawCaptive(p, 2, true); }},
    {"character_04", [](Pen& p, int, int) { drawCaptive(p, 3, true); }},
    {"character_05", [](Pen& p, int, int) { drawCaptive(p, 4, true); }},
    {"character_06", [](Pen& p, int, int) { drawCaptive(p, 5, true); }},
    {"character_07", [](Pen& p, int, int) { drawCaptive(p, 6, true); }},
    {"character_08", [](Pen& p, int, int) { drawCaptive(p, 7, true); }},
    {"character_09", [](Pen& p, int, int) { drawCaptive(p, 8, true); }},
    {"character_01_cry", [](Pen& p, int, int) { drawCaptive(p, 0, false); }},
    {"character_02_cry", [](Pen& p, int, int) { drawCaptive(p, 1, false); }},
    {"character_03_cry", [](Pen& p, int, int) { drawCaptive(p, 2, false); }},
    {"character_04_cry", [](Pen& p, int, int) { drawCaptive(p, 3, false); }},
    {"character_05_cry", [](Pen& p, int, int) { drawCaptive(p, 4, false); }},
    {"character_06_cry", [](Pen& p, int, int) { drawCaptive(p, 5, false); }},
    {"character_07_cry", [](Pen& p, int, int) { drawCaptive(p, 6, false); }},
    {"character_08_cry", [](Pen& p, int, int) { drawCaptive(p, 7, false); }},
    {"character_09_cry", [](Pen& p, int, int) { drawCaptive(p, 8, false); }},
});

}  // namespace
}  // namespace zindo::tools
