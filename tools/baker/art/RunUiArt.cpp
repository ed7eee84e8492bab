// Run screens: HUD buttons, revive and checkpoint offers, pause column, end-of-run panels.
#include <cmath>
#include <numbers>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;
constexpr Color kSocialBlue = Color::hex(0x4A6FC7);

// Vertical centre of a button's face, leaving out the kLip strip at the bottom. Icons placed at
// height / 2 would sit too low on the face.
double faceMid(const Pen& p) {
    return (p.height() - kLip) / 2;
}

void drawBtnPause(Pen& p, int, int) {
    const double r = p.width() / 2;
    p.roundButton(r, r, r, kBlue);
    p.iconPause(r, r - 1.5, r * 0.85);
}

void drawIconCheckpoint(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    // A little fortress tower with its flag.
    const double xy[] = {w * 0.22, h * 0.36, w * 0.22, h * 0.22, w * 0.34, h * 0.22, w * 0.34, h * 0.3,
                         w * 0.45, h * 0.3,  w * 0.45, h * 0.22, w * 0.56, h * 0.22, w * 0.56, h * 0.3,
                         w * 0.67, h * 0.3,  w * 0.67, h * 0.22, w * 0.78, h * 0.22, w * 0.78, h * 0.36,
                         w * 0.74, h * 0.36, w * 0.74, h * 0.94, w * 0.26, h * 0.94, w * 0.26, h * 0.36};
    // 16 counts points, not array entries: the outline holds 32 doubles as x, y pairs. Adding a
    // corner means raising this number too.
    p.roundedPolygon(xy, 16, 1.2);
    p.shape(kFortressStone);
    // The corner radius is half the door's width, so its top is a full arch.
    p.roundedRect(w * 0.4, h * 0.62, w * 0.2, h * 0.32, w * 0.1);
    p.fill(kBars);
    cairo_new_path(p.cr());
    // The pole rises from the middle battlement, and the flag below shares its x so the two stay
    // attached.
    cairo_move_to(p.cr(), w * 0.5, h * 0.22);
    cairo_line_to(p.cr(), w * 0.5, h * 0.04);
    p.stroke(kOutline, 2);
    const double flag[] = {w * 0.5, h * 0.04, w * 0.8, h * 0.1, w * 0.5, h * 0.17};
    p.roundedPolygon(flag, 3, 1);
    p.flat(kFlag, 1.5);
}

// Moves the origin to (x, y) before rotating, so the piece turns about its own centre. The other
// order would swing its position around the canvas corner. The save and restore keep the transform
// from leaking into the next piece.
void confetti(Pen& p, double x, double y, double a, const Color& c) {
    cairo_save(p.cr());
    cairo_translate(p.cr(), x, y);
    cairo_rotate(p.cr(), a);
    p.roundedRect(-4, -2, 8, 4, 1.5);
    p.flat(c, 1);
    cairo_restore(p.cr());
}

void drawEndScreen(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    p.panel(0, 14, w, h - 14, 22);
    // The header plate spans y 2 to 46 while the panel starts at 14, so it must come after the
    // panel to overlap its top edge.
    p.roundedRect(40, 2, w - 80, 44, 14);
    p.shape(kHeader);
    for (int side : {-1, 1}) {
        p.star(w / 2 + side * 120, 24, 16, 7, 5, side * 0.2);
        p.shape(kGold);
    }
    // The larger middle star comes last, upright between the two tilted ones.
    p.star(w / 2, 22, 20, 9, 5);
    p.shape(kGold);
    const Color colors[] = {kRed, kBlue, kGreen, kBumper, kGold, kWarp};
    for (int i = 0; i < 14; ++i) {
        // A fixed scatter instead of random numbers, so each bake gives the same picture. The
        // remainder keeps x between 24 and w - 24, which needs a panel wider than 48.
        const double x = 24 + std::fmod(i * 97.0, w - 48);
        // Even pieces go under the header and odd ones along the bottom, leaving the middle free:
        // i = 2 gives 64 + 26 % 20 = 70, i = 3 gives h - 29.
        const double y = (i % 2 == 0) ? 64 + (i * 13) % 20 : h - 22 - (i * 7) % 14;
        confetti(p, x, y, i * 0.7, colors[i % 6]);
    }
}

void drawBtnDarkGreen(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kGreenDark);
    const double m = faceMid(p);
    p.roundedRect(10, m - 13, 34, 26, 6);
    p.flat(kWhite);
    p.iconPlay(28, m, 16);
}

void drawBtnLightGreen(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kGreen.lighter(0.2));
}

void drawTimerBanner(Pen& p, int, int) {
    p.ribbon(0, 0, p.width(), p.height(), kHeader);
}

void drawTimerJauge(Pen& p, int, int) {
    // The 1-unit inset leaves room for the outline, and a radius of half the inner height makes
    // both ends semicircles.
    p.roundedRect(1, 1, p.width() - 2, p.height() - 2, (p.height() - 2) / 2);
    p.shape(kGold, 1.0);
}

void drawBtnCheckpoint(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kHeader);
    p.iconFlag(32, faceMid(p), 36);
}

// Shared face of the pause column. Callers draw their icon afterwards, since the face would cover
// it, and size it from faceMid so it follows the button height.
void pauseButton(Pen& p, const Color& c) {
    p.button(0, 0, p.width(), p.height(), c);
}

void drawBtnPlayMini(Pen& p, int, int) {
    pauseButton(p, kGreen);
    p.iconPlay(p.width() / 2 + 2, faceMid(p), faceMid(p) * 1.2);
}

void drawBtnRetryPause(Pen& p, int, int) {
    pauseButton(p, kBlue);
    p.iconRetry(p.width() / 2, faceMid(p), faceMid(p) * 1.25);
}

void drawBtnRankingPause(Pen& p, int, int) {
    pauseButton(p, kBlue);
    p.iconPodium(p.width() / 2, faceMid(p) + 2, faceMid(p) * 1.15);
}

void drawBtnExit(Pen& p, int, int) {
    pauseButton(p, kRed);
    p.iconHome(p.width() / 2, faceMid(p), faceMid(p) * 1.2);
}

void drawBgScore(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    p.roundedRect(2, 2, w - 4, h - 4, 16);
    p.flat(kOutline.lighter(0.12));
    // A translucent strip over the top 30% of the height, inset further than the plate so it never
    // touches the outline.
    p.roundedRect(8, 7, w - 16, h * 0.3, 10);
    p.fill(kWhite.withAlpha(0.12));
}

void drawFacebookMini(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kSocialBlue);
    // The icon is pinned 22 units from the left whatever the width, unlike the pause buttons,
    // which centre theirs.
    p.iconLetterF(22, faceMid(p), faceMid(p) * 1.3);
}

void drawTwitterMini(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kBlue);
    p.iconBird(22, faceMid(p), faceMid(p) * 1.3);
}

void drawBtnReplay(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kGreen);
    p.iconRetry(26, faceMid(p), 28);
}

// The draw functions are local to this file, so this table is the only way to reach them: a new
// picture needs an entry here as well as a function.
const ArtRegistry::Registrar registrar({
    {"btn_pause", drawBtnPause},
    {"icon_checkpoint", drawIconCheckpoint},
    {"end_screen", drawEndScreen},
    {"btn_dark_green", drawBtnDarkGreen},
    {"btn_light_green", drawBtnLightGreen},
    {"timer_banner", drawTimerBanner},
    {"timer_jauge", drawTimerJauge},
    {"btn_checkpoint", drawBtnCheckpoint},
    {"btn_play_mini", drawBtnPlayMini},
    {"btn_retry_pause", drawBtnRetryPause},
    {"btn_ranking_pause", drawBtnRankingPause},
    {"btn_exit", drawBtnExit},
    {"bg_score", drawBgScore},
    {"btn_facebook_mini", drawFacebookMini},
    {"btn_twitter_mini", drawTwitterMini},
    {"btn_replay", drawBtnReplay},
});

}  // namespace
}  // namespace zindo::tools
