// The story mode's screens: title, world and level selection, popups, pause menu, level complete.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "baker/art/StoryFigures.h"
#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
using Mood = StoryFigures::Mood;
constexpr double kPi = std::numbers::pi;
constexpr Color kSocialBlue = Color::hex(0x4A6FC7);
constexpr Color kTwitterBlue = Color::hex(0x45B4F0);
constexpr Color kWeiboRed = Color::hex(0xF0574A);
// Bronze and silver exist just for the stopwatches here; the gold one uses the shared palette
// colour.
constexpr Color kBronze = Color::hex(0xD98A4E);
constexpr Color kSilver = Color::hex(0xC9D3E0);
// Shared by the small and the big unlit stars, so both sizes read as the same state.
constexpr Color kStarOff = Color::hex(0xC9C2D6);
// The border, top and bottom of the finish panel all use this colour; they have to match where the
// pieces meet.
constexpr Color kPanelOrange = Color::hex(0xFFB347);

// ---------------------------------------------------------------- title

void drawSplashBg(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // Theme 0 is the home world, the one that the `btn_world_home` card also uses.
    const auto& t = StoryFigures::theme(0);
    cairo_rectangle(cr, 0, 0, w, h);
    p.linear(0, 0, 0, h, t.skyTop, t.skyBottom);
    // Soft sun rays behind the logo.
    cairo_save(cr);
    // Moves the origin to the centre of the rays, so each wedge can start at (0, 0). The restore
    // after the loop brings back picture coordinates for the clouds and hills.
    cairo_translate(cr, w / 2, 40);
    for (int i = 0; i < 16; ++i) {
        // Sixteen wedges start every 22.5 degrees and are 11.25 degrees wide, so rays and gaps are
        // equally broad.
        const double a = i * kPi / 8;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, 420, a, a + kPi / 16);
        cairo_close_path(cr);
        p.fill(kWhite.withAlpha(0.12));
    }
    cairo_restore(cr);
    StoryFigures::cloud(p, 70, 60, 36, kWhite);
    StoryFigures::cloud(p, 500, 90, 30, kWhite);
    StoryFigures::cloud(p, 300, 150, 18, kWhite.withAlpha(0.9));
    // Fills the land below a sum of two sines. The second has 0.4 of the amplitude, so the line
    // strays from base by at most 1.4 times a: 19.6 for a = 14. The frequencies are per unit of x
    // and not tied to the width, so this outline does not repeat like a level backdrop. The sides
    // and bottom run 4 outside the picture to hide the outline there.
    auto hill = [&](double base, double a, double f, double ph, const Color& c, double o) {
        cairo_new_path(cr);
        cairo_move_to(cr, -4, h + 4);
        for (double x = -4; x <= w + 4; x += 3) {
            cairo_line_to(cr, x, base + a * std::sin(x * f + ph) + a * 0.4 * std::sin(x * f * 2.7 + ph));
        }
        cairo_line_to(cr, w + 4, h + 4);
        cairo_close_path(cr);
        p.flat(c, o);
    };
    // Hills are painted from back to front with a growing base, so each nearer one covers the
    // lower part of those behind it.
    hill(h * 0.66, 14, 0.012, 0.4, t.far, 0);
    hill(h * 0.74, 12, 0.016, 2.0, t.mid, 0);
    // The green house on the far right hill.
    const double hx = 512, hy = h * 0.74;
    // The house uses the same 0.74 of the height as the second hill, so the two must move
    // together. It is painted before the third and fourth hills, which therefore lie in front of
    // it.
    p.roundedRect(hx - 30, hy - 44, 60, 46, 5);
    p.shape(kCream);
    // The eaves lie 4 below the top of the wall and reach 10 past it on each side, so the roof
    // covers the upper corners of the wall.
    const double roof[] = {hx - 40, hy - 40, hx + 40, hy - 40, hx, hy - 76};
    p.roundedPolygon(roof, 3, 5);
    p.shape(kGreen);
    p.roundedRect(hx - 9, hy - 24, 18, 26, 8);
    p.flat(kEarth);
    p.roundedRect(hx + 14, hy - 34, 12, 12, 3);
    p.flat(kSkyTop);
    hill(h * 0.82, 9, 0.02, 1.1, t.ground, 2);
    hill(h * 0.92, 6, 0.025, 2.7, t.groundDark, 2);
    // Flowers along the front.
    for (int i = 0; i < 9; ++i) {
        const double x = 30 + i * 64, y = h * 0.9 + 5 * std::sin(i * 1.7);
        // The five petals are collected at 72 degree steps and painted in one go; the centre
        // follows so that it lies on top of them.
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * kPi / 5;
            p.circle(x + 4 * std::cos(a), y + 4 * std::sin(a), 3);
        }
        p.flat(i % 2 ? kBumper : kWhite, 1.2);
        p.circle(x, y, 2.2);
        p.fill(kSpark);
    }
}

// Fits the given text into a fixed area by measuring it, then paints glow, letters, flame and
// ribbon in that order. The text must have visible ink, because its measured width is a divisor.
// The font is asked for by name, so each script needs a family that contains its letters.
void logo(Pen& p, const char* text, const char* family) {
    cairo_t* cr = p.cr();
    const double w = p.width();
    p.ellipse(w / 2, 64, 146, 52);
    p.fill(kSpark.withAlpha(0.3));
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // The left margin of 58 leaves room for the flame drawn at x = 32.
    const double left = 58, right = w - 12;
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Text width grows nearly in proportion to the font size, so one measurement at 100 gives the
    // size that fills the room. With 270 units of room, text 400 wide gets size 67.5, while text
    // 300 wide would get 90 and is held at 82.
    const double size = std::min(82.0, 100.0 * (right - left) / ext.width);
    cairo_set_font_size(cr, size);
    // The text is measured again because the extents belong to the font size that was set when
    // they were taken.
    cairo_text_extents(cr, text, &ext);
    // y_bearing is negative for ink above the baseline. With -60 the baseline is 96 and the ink
    // starts at 36, so letters without descenders are centred on 66.
    const double base = 66 - ext.y_bearing / 2;
    cairo_new_path(cr);
    // Subtracting x_bearing centres the visible ink rather than the pen origin, which can lie a
    // little to one side of it.
    cairo_move_to(cr, left + (right - left - ext.width) / 2 - ext.x_bearing, base);
    cairo_text_path(cr, text);
    // The outline of the letters is kept so that it can be used twice: first for the stroke, then
    // for the fill. Filling last covers the inner half of the 7 wide stroke and leaves about 3.5
    // outside the letters.
    cairo_path_t* letters = cairo_copy_path(cr);
    p.stroke(kOutline, 7.0);
    cairo_append_path(cr, letters);
    const double top = base + ext.y_bearing;
    p.linear(0, top, 0, top + ext.height, kFlameCore, kFlameRim);
    // The path copy belongs to the caller and has to be released here.
    cairo_path_destroy(letters);
    StoryFigures::flame(p, 32, 86, 20, Mood::Happy, 0.2);
    // A pink ribbon under the name: the story edition.
    p.ribbon(w / 2 - 60, 104, 120, 22, kBumper);
    StoryFigures::heart(p, w / 2, 115, 14);
    StoryFigures::sparkle(p, w - 22, 22, 7);
    StoryFigures::sparkle(p, w - 40, 40, 4);
}

void drawSplashZindo(Pen& p, int, int) {
    StoryFigures::flame(p, 64, 78, 36, Mood::Love, 0.25);
}

void drawSplashHeart(Pen& p, int, int) {
    StoryFigures::heart(p, p.width() / 2, p.height() / 2 + 1, p.width() - 8);
    p.ellipse(p.width() * 0.32, p.height() * 0.32, 5, 3.5);
    p.fill(kWhite.withAlpha(0.7));
}

void drawSplashPrincess(Pen& p, int, int) {
    StoryFigures::princess(p, p.width() / 2, p.height() - 3, p.height() - 16, Mood::Love);
}

// The base of the round buttons. Half the width serves as both centre and radius, so the picture
// should be square.
void roundIcon(Pen& p, const Color& c) {
    const double r = p.width() / 2;
    p.roundButton(r, r, r, c);
}

// Icons on `roundIcon` buttons sit 1.5 above the middle. Taking the height from here keeps them
// level with each other; the translucent in-game buttons use the exact middle instead.
double iconCy(const Pen& p) {
    return p.height() / 2 - 1.5;
}

void drawBtnPlay(Pen& p, int, int) {
    roundIcon(p, kGreen);
    p.iconPlay(p.width() / 2 + 4, iconCy(p), p.width() * 0.46);
}

void drawLinkZindo(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    // The plate starts at y = 76 and leaves 30 free below it, so the picture must be taller than
    // 106. The disc painted next reaches down to 80 and overlaps the plate by 4.
    p.button(2, 76, w - 4, h - 76 - 30, kHeader, 10);
    p.circle(w / 2, 42, 38);
    p.shape(kSkyTop);
    p.circle(w / 2, 42, 30);
    p.fill(kSkyBottom);
    StoryFigures::flame(p, w / 2 + 4, 54, 14, Mood::Happy, 0.1);
    StoryFigures::sparkle(p, w / 2 - 22, 20, 6);
    StoryFigures::sparkle(p, w / 2 + 26, 16, 4);
}

void drawBtnTwitter(Pen& p, int, int) {
    roundIcon(p, kTwitterBlue);
    p.iconBird(p.width() / 2, iconCy(p), p.width() * 0.5);
}

void drawBtnWeibo(Pen& p, int, int) {
    roundIcon(p, kWeiboRed);
    // A speech bubble with three dots.
    const double cx = p.width() / 2, cy = iconCy(p), s = p.width() * 0.5;
    // The bubble and its tail are gathered into one path and painted white together, so no line
    // separates them.
    p.ellipse(cx, cy - s * 0.06, s * 0.5, s * 0.36);
    const double tail[] = {cx - s * 0.3,  cy + s * 0.1, cx - s * 0.05,
                           cy + s * 0.25, cx - s * 0.4, cy + s * 0.46};
    p.roundedPolygon(tail, 3, 1);
    p.flat(kWhite);
    for (int i = -1; i <= 1; ++i) {
        p.circle(cx + i * s * 0.22, cy - s * 0.06, s * 0.07);
        // The dots take the colour of the button, which makes them look like holes in the bubble.
        p.fill(kWeiboRed);
    }
}

// The story's own copies of the shared round buttons: the story screens load no edition atlas.
void drawStoryTrophy(Pen& p, int, int) {
    roundIcon(p, kBlue);
    p.iconTrophy(p.width() / 2, iconCy(p), p.width() * 0.52);
}

void drawStoryGoogle(Pen& p, int, int) {
    roundIcon(p, kGreen);
    const double cx = p.width() / 2, cy = iconCy(p), s = p.width() * 0.5;
    // A game pad.
    p.roundedRect(cx - s * 0.5, cy - s * 0.26, s, s * 0.52, s * 0.24);
    p.flat(kWhite);
    // The two bars of the direction cross share the centre (cx - 0.23 s, cy): one spans -0.36 to
    // -0.10, the other -0.27 to -0.19. To move the cross, shift both by the same amount.
    p.roundedRect(cx - s * 0.36, cy - s * 0.04, s * 0.26, s * 0.08, 1);
    p.roundedRect(cx - s * 0.27, cy - s * 0.13, s * 0.08, s * 0.26, 1);
    p.fill(kOutline);
    p.circle(cx + s * 0.2, cy - s * 0.06, s * 0.06);
    p.fill(kRed);
    p.circle(cx + s * 0.32, cy + s * 0.07, s * 0.06);
    p.fill(kBlue);
}

void drawStoryFacebook(Pen& p, int, int) {
    roundIcon(p, kSocialBlue);
    p.iconLetterF(p.width() / 2, iconCy(p), p.width() * 0.56);
}

void drawStorySound(Pen& p, bool muted) {
    roundIcon(p, muted ? kStone : kHeader);
    p.iconSpeaker(p.width() / 2 + 1, iconCy(p), p.width() * 0.48, muted);
}

void drawStoryPageDot(Pen& p, bool on) {
    const double c = p.width() / 2;
    // The radius is reduced by the outline width so that the line is not cut at the picture's
    // edge.
    p.circle(c, c, c - 1.2);
    p.flat(on ? kHeader : kWhite.withAlpha(0.9), 1.2);
}

void padButton(Pen& p, const Color& c, const char* letter) {
    const double r = p.width() / 2;
    p.circle(r, r, r - 1.2);
    p.shape(c, 1.5);
    p.title(letter, r, r + 5, 14, kWhite, 1.4, "DejaVu Sans");
}

void drawBtnBack(Pen& p, int, int) {
    roundIcon(p, kHeader);
    p.iconArrowLeft(p.width() / 2 - 1, iconCy(p), p.width() * 0.48);
}

void drawBtnNext(Pen& p, int, int) {
    roundIcon(p, kGreen);
    cairo_t* cr = p.cr();
    cairo_save(cr);
    // Translating by the width and then scaling by -1 maps x to width - x, which turns the left
    // arrow into a right one. Its centre at w / 2 - 1 lands at w / 2 + 1. The button face is
    // painted before this and is therefore not mirrored.
    cairo_translate(cr, p.width(), 0);
    cairo_scale(cr, -1, 1);
    p.iconArrowLeft(p.width() / 2 - 1, iconCy(p), p.width() * 0.48);
    cairo_restore(cr);
}

// ---------------------------------------------------------------- world and level selection

void drawWorldTransition(Pen& p, int, int) {
    // A column of puffy clouds between two world panels.
    const double w = p.width(), h = p.height();
    cairo_t* cr = p.cr();
    cairo_rectangle(cr, w * 0.3, 0, w * 0.4, h);
    p.fill(kWhite.withAlpha(0.55));
    // Seven steps each add a large puff of radius 17, 20 or 23 and a small one 20 lower on the
    // opposite side. All fourteen circles are painted by the one call after the loop, so they
    // merge into a single white column.
    for (int i = 0; i < 7; ++i) {
        const double y = 20 + i * 47, dx = (i % 2 ? 5 : -5);
        p.circle(w / 2 + dx, y, 17 + (i % 3) * 3);
        p.circle(w / 2 - dx * 1.5, y + 20, 13);
    }
    p.flat(kWhite, 0);
}

// Emblem of each world on its card, centred on (cx, cy).
void worldEmblem(Pen& p, int world, double cx, double cy) {
    // World numbers are 0 to 4 as in the card table; any number other than 0 to 3 gets the
    // crystals of the default case.
    const auto& t = StoryFigures::theme(world);
    switch (world) {
        case 0: {
            p.roundedRect(cx - 30, cy - 16, 60, 42, 5);
            p.shape(kCream);
            const double roof[] = {cx - 40, cy - 12, cx + 40, cy - 12, cx, cy - 46};
            p.roundedPolygon(roof, 3, 5);
            p.shape(kGreen);
            p.roundedRect(cx - 9, cy + 2, 18, 24, 8);
            p.flat(kEarth);
            p.roundedRect(cx + 14, cy - 6, 11, 11, 3);
            p.flat(kSkyTop);
            p.roundedRect(cx - 25, cy - 6, 11, 11, 3);
            p.flat(kSkyTop);
            break;
        }
        case 1:
            // The outer pines come first, so the tallest one stands in front, with its foot 2
            // lower.
            StoryFigures::pine(p, cx - 24, cy + 26, 58, t.mid);
            StoryFigures::pine(p, cx + 22, cy + 26, 64, t.accent);
            StoryFigures::pine(p, cx, cy + 28, 76, t.mid.lighter(0.15));
            break;
        case 2: {
            const double m[] = {cx - 48, cy + 26, cx - 6, cy - 44, cx + 48, cy + 26};
            p.roundedPolygon(m, 3, 6);
            p.shape(t.mid);
            // The cap shares the mountain's peak, but its side corners stay 4 to 5 inside the
            // slopes, so a rim of the mountain colour remains. The small mountain is painted
            // afterwards and overlaps the right foot.
            const double snow[] = {cx - 20, cy - 14, cx - 6,  cy - 44, cx + 9,
                                   cy - 18, cx,      cy - 10, cx - 10, cy - 18};
            p.roundedPolygon(snow, 5, 3);
            p.flat(kWhite, 1.5);
            const double m2[] = {cx + 8, cy + 26, cx + 30, cy - 14, cx + 54, cy + 26};
            p.roundedPolygon(m2, 3, 5);
            p.shape(t.accent);
            break;
        }
        case 3: {
            p.ellipse(cx, cy + 20, 46, 10);
            p.flat(t.accent.darker(0.1));
            for (int i = 0; i < 4; ++i) {
                // Every second reed is 14 taller. The stem stops 12 below the top of the head,
                // which is 20 tall and painted later, so the head covers the stem's end.
                const double x = cx - 30 + i * 20, top = cy - 20 - (i % 2) * 14;
                cairo_new_path(p.cr());
                cairo_move_to(p.cr(), x, cy + 20);
                cairo_line_to(p.cr(), x, top + 12);
                p.strokeIcon(3, t.accent, 1.5);
                p.roundedRect(x - 5, top, 10, 20, 5);
                p.shape(kEarth);
            }
            p.ellipse(cx + 20, cy + 16, 14, 6);
            p.shape(kGrass);
            break;
        }
        default: {
            for (int i = -1; i <= 1; ++i) {
                // Each crystal is 26 wide and the centres are 26 apart, so neighbours just touch.
                // The middle one is 70 tall, the outer ones 48.
                const double x = cx + i * 26, hh = i == 0 ? 70 : 48;
                const double g[] = {x - 13, cy + 26,      x - 13, cy + 26 - hh * 0.7,
                                    x,      cy + 26 - hh, x + 13, cy + 26 - hh * 0.7,
                                    x + 13, cy + 26};
                p.roundedPolygon(g, 5, 3);
                p.shape(i == 0 ? t.accent : t.mid);
                cairo_new_path(p.cr());
                cairo_move_to(p.cr(), x, cy + 22);
                cairo_line_to(p.cr(), x, cy + 30 - hh);
                p.stroke(kWhite.withAlpha(0.5), 2);
            }
            break;
        }
    }
}

void drawWorldCard(Pen& p, int world) {
    cairo_t* cr = p.cr();
    const auto& t = StoryFigures::theme(world);
    // The radius is fixed and does not follow the picture size: the picture must have room for a
    // disc 200 across, its outline and the shadow 4 lower.
    const double cx = p.width() / 2, cy = p.height() / 2, r = 100;
    p.circle(cx, cy + 4, r);
    p.fill(kOutline.withAlpha(0.3));
    p.circle(cx, cy, r);
    p.flat(kCream, 3);
    p.circle(cx, cy, r - 8);
    cairo_save(cr);
    // Clipping keeps the circle as the current path, so the gradient on the next line fills the
    // disc. The ground ellipses are much wider than the disc and rely on this clip to stay inside
    // the rim.
    cairo_clip_preserve(cr);
    p.linear(0, cy - r, 0, cy + r, t.skyTop, t.skyBottom);
    // Ground in the lower part, under the name and the completion.
    p.ellipse(cx, cy + r * 1.05, r * 1.4, r * 0.9);
    p.fill(t.ground);
    p.ellipse(cx + 30, cy + r * 1.35, r * 1.3, r * 0.8);
    p.fill(t.groundDark);
    p.circle(cx - 54, cy - 60, 10);
    p.fill(kWhite.withAlpha(0.6));
    cairo_restore(cr);
    cairo_new_path(cr);
    p.circle(cx, cy, r - 8);
    // The inner outline is stroked after the clip is lifted; under it, the outer half of the line
    // would be cut away.
    p.stroke(kOutline, 2);
    // The emblem hangs at a fixed height of 46, not relative to cy, so a taller picture moves the
    // disc but not the emblem.
    worldEmblem(p, world, cx, 46);
    // Highlight on the rim, top left.
    cairo_new_path(cr);
    // A radius of 96 is the middle of the cream rim, which runs from 92 to 100. With y pointing
    // down, the angles 189 to 261 degrees cover the upper left.
    cairo_arc(cr, cx, cy, r - 4, kPi * 1.05, kPi * 1.45);
    p.stroke(kWhite.withAlpha(0.8), 3);
}

void levelTile(Pen& p, const Color& c) {
    p.button(0, 0, p.width(), p.height(), c, 16);
}

void drawBtnLevel(Pen& p, int, int) {
    levelTile(p, kBlue);
}

void drawBtnLevelBonus(Pen& p, int, int) {
    levelTile(p, kWarp);
    StoryFigures::sparkle(p, 12, 50, 4);
    StoryFigures::sparkle(p, 66, 14, 3.5);
}

void drawBtnLevelSoon(Pen& p, int, int) {
    levelTile(p, kStone);
}

void padlock(Pen& p, const Color& body, const Color& shackle) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_new_path(cr);
    // With y pointing down, the arc from pi to 2 pi passes over the top from left to right, and
    // the line continues down the right leg. The left leg is at the start of that path, so it gets
    // a stroke of its own.
    cairo_arc(cr, w / 2, h * 0.42, w * 0.27, kPi, 2 * kPi);
    cairo_line_to(cr, w / 2 + w * 0.27, h * 0.5);
    p.strokeIcon(4, shackle, 1.5);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - w * 0.27, h * 0.42);
    cairo_line_to(cr, w / 2 - w * 0.27, h * 0.5);
    p.strokeIcon(4, shackle, 1.5);
    // The body starts at 0.44 of the height and the legs end at 0.5, so painting it last hides
    // their ends.
    p.roundedRect(3, h * 0.44, w - 6, h * 0.52, 5);
    p.shape(body);
    p.circle(w / 2, h * 0.65, 3);
    p.fill(kOutline);
    p.roundedRect(w / 2 - 1.2, h * 0.66, 2.4, 5, 1);
    p.fill(kOutline);
}

// Lights stars from the left: 0 leaves all three grey, and 3 or more lights them all. The
// positions are fixed at x = 10, 30 and 50, with the middle star 1 higher.
void starsMini(Pen& p, int lit) {
    for (int i = 0; i < 3; ++i) {
        const double cx = 10 + i * 20, cy = i == 1 ? 9.5 : 10.5;
        p.star(cx, cy, 8.6, 4.2, 5);
        if (i < lit) {
            p.shape(kGold, 1.5);
        } else {
            p.flat(kStarOff, 1.5);
        }
    }
}

void chrono(Pen& p, const Color& c) {
    cairo_t* cr = p.cr();
    const double cx = 15, cy = 16.5, r = 11.5;
    // The crown is painted before the case, whose upper edge at y = 5 covers the crown's last 0.7
    // and closes the joint.
    p.roundedRect(cx - 3, 1.2, 6, 4.5, 1.5);
    p.flat(c.darker(0.15), 1.4);
    p.circle(cx, cy, r);
    p.shape(c, 1.6);
    p.circle(cx, cy, r - 3.2);
    p.flat(kWhite, 1.2);
    cairo_new_path(cr);
    // Both hands start at the centre and share one path, so a single stroke draws them.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - 5.5);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 4, cy + 1.5);
    p.stroke(kOutline, 1.6);
}

void drawChronoZindo(Pen& p, int, int) {
    chrono(p, kFlameRim);
    p.circle(24.5, 7, 4.2);
    p.flat(kFlameBody, 1.2);
    p.circle(24.5, 7, 1.8);
    p.fill(kFlameCore);
}

void drawSmallBanner(Pen& p, int, int) {
    p.ribbon(0, 0, p.width(), p.height(), kHeader);
    p.star(15, p.height() / 2, 7.5, 3.6, 5);
    p.shape(kGold, 1.5);
}

void drawBannerComingSoon(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    // The ribbon goes first; the plate on top is inset by 14 on each side, so the ribbon's ends
    // stick out left and right.
    p.ribbon(0, 8, w, h - 10, kBumper.darker(0.1));
    p.roundedRect(14, 4, w - 28, h - 10, 10);
    p.shape(kBumper);
    StoryFigures::sparkle(p, 26, 12, 5);
    StoryFigures::sparkle(p, w - 24, h - 18, 4);
}

// ---------------------------------------------------------------- popups and buttons

void drawPopup(Pen& p, int, int) {
    // 50-point borders: everything that varies stays in the corners; the edges run uniformly.
    const double w = p.width(), h = p.height();
    p.panel(4, 4, w - 8, h - 8, 40);
    // The inner frame starts at 20 and its corners take 26, so the curve ends at 46, still inside
    // the 50 unit border. A larger radius or inset would bring the curve into the uniform edges.
    p.roundedRect(20, 20, w - 40, h - 46, 26);
    p.stroke(kHeader.withAlpha(0.7), 4);
    for (auto [x, y] : {std::pair{22.0, 22.0}, std::pair{w - 22.0, 22.0}}) {
        StoryFigures::sparkle(p, x, y, 7);
    }
}

void drawBtnGreenStory(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kGreen, 22);
}

void drawBtnRetry(Pen& p, int, int) {
    roundIcon(p, kHeader);
    p.iconRetry(p.width() / 2, iconCy(p), p.width() * 0.5);
}

void drawBtnMenu(Pen& p, int, int) {
    roundIcon(p, kBlue);
    const double cx = p.width() / 2, cy = iconCy(p), s = p.width() * 0.15;
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row, with a gap of 3 around the centre. At a width
        // of 40, s is 6, so the left squares run from -7.5 to -1.5 and the right ones from 1.5 to
        // 7.5.
        p.roundedRect(cx + (i % 2 ? 1.5 : -1.5 - s), cy + (i / 2 ? 1.5 : -1.5 - s), s, s, 2.5);
    }
    p.flat(kWhite);
}

void drawBtnNextLevel(Pen& p, int, int) {
    roundIcon(p, kGreen);
    const double cx = p.width() / 2, cy = iconCy(p), s = p.width() * 0.34;
    // The triangle is moved left to make room for the bar, so the pair looks centred as one
    // symbol.
    p.iconPlay(cx - s * 0.12, cy, s);
    p.roundedRect(cx + s * 0.42, cy - s * 0.45, s * 0.2, s * 0.9, 2);
    p.flat(kWhite);
}

void hudButton(Pen& p) {
    const double r = p.width() / 2;
    p.circle(r, r, r - 2);
    // Both the disc and its rim are translucent, so the game stays visible behind the button.
    p.fill(kOutline.withAlpha(0.35));
    p.circle(r, r, r - 2);
    p.stroke(kWhite.withAlpha(0.8), 2);
}

void drawBtnRetryOpacity(Pen& p, int, int) {
    hudButton(p);
    p.iconRetry(p.width() / 2, p.height() / 2, p.width() * 0.5);
}

void drawBtnPauseOpacity(Pen& p, int, int) {
    hudButton(p);
    p.iconPause(p.width() / 2, p.height() / 2, p.width() * 0.46);
}

void drawCoinBlack(Pen& p, int, int) {
    const double c = p.width() / 2;
    p.circle(c, c, c - 1.5);
    p.shape(kOutline.lighter(0.15), 1.5);
    p.circle(c, c, c * 0.55);
    p.stroke(kWhite.withAlpha(0.4), 1.6);
    p.circle(c - c * 0.35, c - c * 0.35, c * 0.14);
    p.fill(kWhite.withAlpha(0.7));
}

void drawPopUpPause(Pen& p, int, int) {
    // The left 80 points hang beyond the stage: only the right side is rounded.
    const double w = p.width(), h = p.height();
    // Starting at -30 with a corner radius of 28 puts the left rounding wholly outside the
    // picture. Adding 30 back to the width keeps the right edge at w - 2, which is 2 beyond the
    // panel, so the shadow shows there.
    p.roundedRect(-30, 4, w - 2 + 30, h - 11, 28);
    p.fill(kOutline.withAlpha(0.25));
    p.roundedRect(-30, 2, w - 4 + 30, h - 10, 28);
    p.flat(kCream);
    p.roundedRect(-30, 12, w - 16 + 30, h - 30, 20);
    p.stroke(kHeader.withAlpha(0.7), 3);
}

void levelCompleteBg(Pen& p, const Color& top, const Color& bottom, bool rays) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_rectangle(cr, 0, 0, w, h);
    p.linear(0, 0, 0, h, top, bottom);
    if (rays) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.45);
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            // The radius is the full width, so from (w / 2, 0.45 h) the rays reach the corners as
            // long as the height is below about 1.5 widths. Twelve wedges of 15 degrees alternate
            // with equal gaps.
            cairo_arc(cr, 0, 0, w, a, a + kPi / 12);
            cairo_close_path(cr);
            p.fill(kWhite.withAlpha(0.2));
        }
        cairo_restore(cr);
    }
    // Confetti dots or soft bubbles.
    const double xs[] = {30, 90, 150, 250, 320, 370, 60, 200, 340, 120, 280};
    const double ys[] = {40, 220, 70, 30, 200, 90, 140, 250, 260, 180, 130};
    // The bound must match the eleven entries of both arrays. With rays the dots alternate between
    // pink and white; without them they are faint white bubbles.
    for (int i = 0; i < 11; ++i) {
        p.circle(xs[i], ys[i], 4 + (i % 3) * 2);
        p.fill(rays ? (i % 2 ? kBumper : kWhite).withAlpha(0.7) : kWhite.withAlpha(0.25));
    }
}

void drawBgLose(Pen& p, int, int) {
    levelCompleteBg(p, kBlue.lighter(0.2), kSkyBottom, false);
}

void drawBgWin(Pen& p, int, int) {
    levelCompleteBg(p, kSpark, kFlameBody.lighter(0.4), true);
}

void drawSunray(Pen& p, int, int) {
    // One quarter of the ray sprite: the centre of the whole is this picture's bottom-right corner.
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    for (int i = 0; i < 4; ++i) {
        // The four rays lie between 180 and 270 degrees, each 11.25 wide with a lead-in of about
        // 2.8. The gap left at the end is about 8.4, so when the picture is turned in quarter
        // steps the two add up to 11.25 and all gaps are equal.
        const double a = kPi + i * kPi / 8 + kPi / 64;
        cairo_new_path(cr);
        cairo_move_to(cr, w, h);
        cairo_arc(cr, w, h, w * 1.0, a, a + kPi / 16);
        cairo_close_path(cr);
        // The light fades to nothing at radius w, so the curved end of a ray has no visible edge.
        // Cairo keeps its own reference after set_source, which is why the pattern can be
        // destroyed once the wedge is filled.
        cairo_pattern_t* g = cairo_pattern_create_radial(w, h, 0, w, h, w);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 0.8);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.85, 0.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

void drawFinishBorder(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    // The upper and lower ends lie 10 outside the picture, so the strip is cut straight and copies
    // can be stacked.
    p.roundedRect(2, -10, w - 4, h + 20, 6);
    p.shape(kPanelOrange);
    // Dots start at 20 and repeat every 40, so the rhythm carries on across stacked copies if the
    // height is a multiple of 40: at 80 they are at 20 and 60, and the next copy starts at 100.
    for (double y = 20; y < h; y += 40) {
        p.circle(w / 2 - 1, y, 3);
        p.fill(kWhite.withAlpha(0.6));
    }
}

void drawFinishTop(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    // The lower line falls at h + 12, outside the picture, so there is no outline where the panel
    // continues.
    p.roundedRect(2, 2, w - 4, h + 10, 24);
    p.shape(kPanelOrange);
    p.roundedRect(70, 10, w - 140, h - 20, 14);
    p.flat(kHeader.darker(0.1), 2);
    StoryFigures::sparkle(p, 40, 24, 8);
    StoryFigures::sparkle(p, w - 40, 24, 8);
}

void drawFinishBottom(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    // The counterpart of the top piece: its upper corners, with radius 16, start 20 above the
    // picture and stay hidden, while the lower ones show.
    p.roundedRect(2, -20, w - 4, h + 18, 16);
    p.shape(kPanelOrange);
}

void drawCoinsBig(Pen& p, int, int) {
    p.coin(p.width() / 2, p.height() / 2, p.width() / 2 - 2);
}

void drawGaugeBg(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    p.roundedRect(1.5, 1.5, w - 3, h - 3, h / 2 - 1.5);
    p.flat(kOutline.lighter(0.25));
    // The trough is inset by 5 on all sides and its radius shrinks with it, so both capsules keep
    // the same centres at their round ends.
    p.roundedRect(5, 5, w - 10, h - 10, h / 2 - 5);
    p.fill(kOutline.darker(0.2));
}

void drawGaugeCharge(Pen& p, int, int) {
    // Cut from the right by texture coordinates: uniform along its length.
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    p.roundedRect(0, 0, w, h, h / 2);
    p.linear(0, 0, 0, h, kSpark, kGoldEdge);
    // The highlight spans only the straight part between the round ends, so the width must exceed
    // the height.
    cairo_rectangle(cr, h / 2, 2.5, w - h, 3);
    p.fill(kWhite.withAlpha(0.5));
}

void bigStar(Pen& p, int n, bool on) {
    // Star 2 stands upright, and 1 and 3 lean by 0.12 radians, about 7 degrees, to either side.
    // Lit and unlit versions share the same outline and tilt, so one can replace the other in
    // place.
    const double tilt = (n - 2) * 0.12;
    p.star(p.width() / 2, p.height() / 2 + 2, 22, 11, 5, tilt);
    if (on) {
        p.shape(kGold);
        StoryFigures::sparkle(p, p.width() - 7, 7, 4.5);
    } else {
        p.flat(kStarOff);
        p.star(p.width() / 2, p.height() / 2 + 2, 14, 7, 5, tilt);
        p.fill(kOutline.withAlpha(0.12));
    }
}

// This table, handed to the registry during static initialisation, is the way into all the drawing
// functions above. A function with the expected parameters is listed directly; one that needs a
// colour, state, world or text is wrapped in a lambda without captures that fixes it. Variants
// such as lit and unlit stars therefore differ only in the values given here.
const ArtRegistry::Registrar registrar({
    {"splash_bg", drawSplashBg},
    {"splash_logo", [](Pen& p, int, int) { logo(p, "Zindo Hop", "Dosis"); }},
    {"splash_logo_ru", [](Pen& p, int, int) { logo(p, "Зиндо Хоп", "Comfortaa"); }},
    {"splash_logo_ko", [](Pen& p, int, int) { logo(p, "진도 홉", "WenQuanYi Micro Hei"); }},
    {"splash_logo_ja", [](Pen& p, int, int) { logo(p, "ジンドホップ", "WenQuanYi Micro Hei"); }},
    {"splash_logo_cn", [](Pen& p, int, int) { logo(p, "津多跳跳", "WenQuanYi Micro Hei"); }},
    {"splash_logo_pl", [](Pen& p, int, int) { logo(p, "Zindo Hop", "Comfortaa"); }},
    {"link_zindo", drawLinkZindo},
    {"splash_zindo", drawSplashZindo},
    {"splash_heart", drawSplashHeart},
    {"splash_princess", drawSplashPrincess},
    {"btn_play_story", drawBtnPlay},
    {"btn_twitter", drawBtnTwitter},
    {"btn_trophy_story", drawStoryTrophy},
    {"btn_google_story", drawStoryGoogle},
    {"btn_facebook_story", drawStoryFacebook},
    {"btn_sound_on_story", [](Pen& p, int, int) { drawStorySound(p, false); }},
    {"btn_sound_off_story", [](Pen& p, int, int) { drawStorySound(p, true); }},
    {"btn_page_on_story", [](Pen& p, int, int) { drawStoryPageDot(p, true); }},
    {"btn_page_off_story", [](Pen& p, int, int) { drawStoryPageDot(p, false); }},
    {"btn_weibo", drawBtnWeibo},
    {"button_A", [](Pen& p, int, int) { padButton(p, kGreen, "A"); }},
    {"button_B", [](Pen& p, int, int) { padButton(p, kRed, "B"); }},
    {"button_X", [](Pen& p, int, int) { padButton(p, kBlue, "X"); }},
    {"button_Y", [](Pen& p, int, int) { padButton(p, kStopRing, "Y"); }},
    {"btn_back", drawBtnBack},
    {"btn_next", drawBtnNext},
    {"bg_world_transition", drawWorldTransition},
    {"btn_world_home", [](Pen& p, int, int) { drawWorldCard(p, 0); }},
    {"btn_world_forest", [](Pen& p, int, int) { drawWorldCard(p, 1); }},
    {"btn_world_mountain", [](Pen& p, int, int) { drawWorldCard(p, 2); }},
    {"btn_world_swamp", [](Pen& p, int, int) { drawWorldCard(p, 3); }},
    {"btn_world_cave", [](Pen& p, int, int) { drawWorldCard(p, 4); }},
    {"btnLevel", drawBtnLevel},
    {"btnLevelBonus", drawBtnLevelBonus},
    {"btnLevelSoon", drawBtnLevelSoon},
    {"lock", [](Pen& p, int, int) { padlock(p, kGold, kStone); }},
    {"lock_black", [](Pen& p, int, int) { padlock(p, Color::hex(0xE8E4F0), Color::hex(0xFFFFFF)); }},
    {"stars_mini_0", [](Pen& p, int, int) { starsMini(p, 0); }},
    {"stars_mini_1", [](Pen& p, int, int) { starsMini(p, 1); }},
    {"stars_mini_2", [](Pen& p, int, int) { starsMini(p, 2); }},
    {"stars_mini_3", [](Pen& p, int, int) { starsMini(p, 3); }},
    {"chronoZindo", drawChronoZindo},
    {"chronoBronze", [](Pen& p, int, int) { chrono(p, kBronze); }},
    {"chronoSilver", [](Pen& p, int, int) { chrono(p, kSilver); }},
    {"chronoGold", [](Pen& p, int, int) { chrono(p, kGold); }},
    {"smallBanner", drawSmallBanner},
    {"banner_coming_soon", drawBannerComingSoon},
    {"popup", drawPopup},
    {"btn_green_story", drawBtnGreenStory},
    {"btn_retry", drawBtnRetry},
    {"btn_menu", drawBtnMenu},
    {"btn_next_level", drawBtnNextLevel},
    {"btn_retry_opacity", drawBtnRetryOpacity},
    {"btn_pause_opacity", drawBtnPauseOpacity},
    {"coin_black", drawCoinBlack},
    {"pop_up_pause", drawPopUpPause},
    {"bg_lose", drawBgLose},
    {"bg_win", drawBgWin},
    {"sunray", drawSunray},
    {"pop_up_finish_border", drawFinishBorder},
    {"pop_up_finish_bottom", drawFinishBottom},
    {"pop_up_finish_top", drawFinishTop},
    {"coins_big", drawCoinsBig},
    {"gauge_bg", drawGaugeBg},
    {"gauge_charge", drawGaugeCharge},
    {"star_big_1_off", [](Pen& p, int, int) { bigStar(p, 1, false); }},
    {"star_big_2_off", [](Pen& p, int, int) { bigStar(p, 2, false); }},
    {"star_big_3_off", [](Pen& p, int, int) { bigStar(p, 3, false); }},
    {"star_big_1_on", [](Pen& p, int, int) { bigStar(p, 1, true); }},
    {"star_big_2_on", [](Pen& p, int, int) { bigStar(p, 2, true); }},
    {"star_big_3_on", [](Pen& p, int, int) { bigStar(p, 3, true); }},
});

}  // namespace
}  // namespace zindo::tools
