// Frame and common UI: panels, popups, close/page/sound buttons, spinners, coin icon, avatar frame.
#include <cmath>
#include <numbers>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
// Paints the shared interface sprites, from stretchable panels to buttons, spinners and badges,
// mostly by sizing Pen's ready-made shapes and icons to the canvas. Variants such as sound on and
// off share one painter, and the registrar's lambdas choose the state. Several painters take the
// centre of both axes from the width alone and so need a square canvas. No painter depends on
// another having run first.
constexpr double kPi = std::numbers::pi;

void drawBlackPixel(Pen& p, int, int) {
    cairo_rectangle(p.cr(), 0, 0, p.width(), p.height());
    p.fill(kBlack);
}

void drawBg9Scale(Pen& p, int, int) {
    p.panel(0, 0, p.width(), p.height(), 7);
}

void drawSoundToggle(Pen& p, bool muted) {
    // The smaller side sets the radius, so the button stays round and fits a canvas that is not
    // square.
    const double r = std::min(p.width(), p.height()) / 2;
    p.roundButton(p.width() / 2, p.height() / 2, r, muted ? kStone : kBlue);
    p.iconSpeaker(p.width() / 2 + 1, p.height() / 2 - 1.5, r * 0.95, muted);
}

void drawPauseSound(Pen& p, bool muted) {
    p.button(0, 0, p.width(), p.height(), muted ? kStone : kBlue);
    // The icon is centred and sized on the height without kLip, so it sits on the button's face
    // and not on the lip below it.
    p.iconSpeaker(p.width() / 2 + 1, (p.height() - kLip) / 2, (p.height() - kLip) * 0.6, muted);
}

void drawConnectionSearching(Pen& p, int, int) {
    const double c = p.width() / 2;
    for (int i = 0; i < 8; ++i) {
        // Starts at the top and goes clockwise in steps of 45 degrees, growing from 2.2 to 4.16.
        // The largest dot ends c - 2.34 from the centre, which leaves room for its outline.
        const double a = -kPi / 2 + i * kPi / 4;
        const double r = 2.2 + i * 0.28;
        p.circle(c + std::cos(a) * (c - 6.5), c + std::sin(a) * (c - 6.5), r);
        // The divisor is a double on purpose: integer division would give 0 for the first seven
        // dots. The weight falls from 1 at the first dot to 0 at the last.
        p.flat(kWhite.mix(kBlue, 1.0 - i / 7.0), 1.5);
    }
}

void drawConnectionOk(Pen& p, int, int) {
    const double c = p.width() / 2;
    p.circle(c, c, c - 2);
    p.shape(kGreen);
    p.iconTick(c, c + 0.5, c * 1.2);
}

void drawClose(Pen& p, int, int) {
    const double r = p.width() / 2;
    p.roundButton(r, r, r, kRed);
    p.iconCross(r, r - 1.5, r * 0.95);
}

void drawPageDot(Pen& p, bool on) {
    const double c = p.width() / 2;
    p.circle(c, c, c - 1.2);
    p.flat(on ? kHeader : kWhite.withAlpha(0.9), 1.2);
}

void drawBgPopup(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    p.panel(0, 0, w, h, 26);
    // A soft inner border that stretches well.
    p.roundedRect(12, 12, w - 24, h - 27, 18);
    p.stroke(kHeader.withAlpha(0.35), 3);
}

void drawBgSunshine(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const double cx = w / 2, cy = h * 0.45;
    // The rays go to a temporary group first, so one mask can fade them all together.
    cairo_push_group(cr);
    const int rays = 16;
    for (int i = 0; i < rays; ++i) {
        // Each ray fills half of its 22.5 degree share, so rays and gaps are equally wide.
        const double a0 = i * 2 * kPi / rays, a1 = a0 + kPi / rays;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, w, a0, a1);
        cairo_close_path(cr);
    }
    p.fill(kSpark.lighter(0.2));
    cairo_pop_group_to_source(cr);
    // Only the mask's alpha counts: 0.7 at the centre, falling to 0 at 0.55 of the width. The rays
    // reach a full width out, so their ends are never seen.
    cairo_pattern_t* mask = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w * 0.55);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 0.7);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0.0);
    cairo_mask(cr, mask);
    // Releases the reference obtained on creation; without it each call would leak a pattern.
    cairo_pattern_destroy(mask);
}

void drawIconCoin(Pen& p, int, int) {
    p.coin(p.width() / 2, p.height() / 2, p.width() / 2);
}

void drawLoadingWheel(Pen& p, int, int) {
    const double c = p.width() / 2;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 10;
        // Dots grow from 2.0 to 5.78, so the ring's inset of 9 keeps the largest inside the
        // canvas.
        const double r = 2.0 + i * 0.42;
        p.circle(c + std::cos(a) * (c - 9), c + std::sin(a) * (c - 9), r);
        p.flat(kWhite.mix(kHeader, i / 9.0));
    }
}

void drawProfilePicture(Pen& p, int, int) {
    const double w = p.width();
    p.roundedRect(1, 1, w - 2, w - 2, 7);
    p.shape(kGold);
    p.roundedRect(4, 4, w - 8, w - 8, 4);
    p.fill(kSkyBottom);
    cairo_save(p.cr());
    // Lays the inner square again as a clip, so the figure cannot spill onto the gold rim. The
    // restore lifts the clip, which cairo could otherwise only shrink.
    p.roundedRect(4, 4, w - 8, w - 8, 4);
    cairo_clip(p.cr());
    p.iconPerson(w / 2, w / 2 + 4, w * 0.62, kSkyTop);
    cairo_restore(p.cr());
}

void drawBtnArrow(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kGreen);
    p.iconArrowLeft(p.width() / 2, (p.height() - kLip) / 2, (p.height() - kLip) * 0.62);
}

// The flag means muted for the sound buttons, so the "off" names pass true, while for page dots it
// means on and "off" passes false.
const ArtRegistry::Registrar registrar({
    {"black_pixel", drawBlackPixel},
    {"bg_9scale", drawBg9Scale},
    {"btn_sound_on", [](Pen& p, int, int) { drawSoundToggle(p, false); }},
    {"btn_sound_off", [](Pen& p, int, int) { drawSoundToggle(p, true); }},
    {"btn_sound_on_pause", [](Pen& p, int, int) { drawPauseSound(p, false); }},
    {"btn_sound_off_pause", [](Pen& p, int, int) { drawPauseSound(p, true); }},
    {"connection_searching", drawConnectionSearching},
    {"connection_ok", drawConnectionOk},
    {"btn_close", drawClose},
    {"btn_page_off", [](Pen& p, int, int) { drawPageDot(p, false); }},
    {"btn_page_on", [](Pen& p, int, int) { drawPageDot(p, true); }},
    {"bg_popup", drawBgPopup},
    {"bg_sunshine", drawBgSunshine},
    {"icon_coin", drawIconCoin},
    {"loading_wheel", drawLoadingWheel},
    {"profile_picture", drawProfilePicture},
    {"btn_arrow", drawBtnArrow},
});

}  // namespace
}  // namespace zindo::tools
