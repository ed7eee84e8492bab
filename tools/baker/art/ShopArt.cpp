// Shop, coin counter and upgrade popups: awning, ribbons, buy buttons, card icons, counters.
#include <cmath>
#include <numbers>

#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;
constexpr Color kSkin = Color::hex(0xFFD9B8);
constexpr Color kHair = Color::hex(0xF08A3C);
constexpr Color kSilver = Color::hex(0xE4E8F0);

void drawPixelOrangeLight(Pen& p, int, int) {
    cairo_rectangle(p.cr(), 0, 0, p.width(), p.height());
    p.fill(Color::hex(0xFFD9A8));
}

void drawStoreGreen(Pen& p, int, int) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const double top = 4, band = h * 0.58, stripes = 10;
    // Margins of 4 on both sides, the rest shared by ten stripes: a width of 328 gives 32 each.
    // The flaps hang half a stripe below the band, so a wide and very short canvas would cut them
    // off.
    const double sw = (w - 8) / stripes;
    // The scalloped awning: stripes, each ending in a round flap.
    auto awning = [&] {
        // Built as a lambda because the outline is needed three times, for the white base, the
        // clip and the final stroke, and cairo_clip consumes the current path.
        cairo_new_path(cr);
        cairo_move_to(cr, 4, top + 6);
        cairo_line_to(cr, 4, top + band);
        for (int i = 0; i < stripes; ++i) {
            // Going from pi down to 0 passes through pi / 2, which points down on screen, so each
            // flap bulges downward. It ends where the next one starts.
            cairo_arc_negative(cr, 4 + sw * (i + 0.5), top + band, sw / 2, kPi, 0);
        }
        cairo_line_to(cr, w - 4, top + 6);
        cairo_arc_negative(cr, w - 10, top + 6, 6, 0, -kPi / 2);
        cairo_line_to(cr, 10, top);
        cairo_arc_negative(cr, 10, top + 6, 6, -kPi / 2, -kPi);
        cairo_close_path(cr);
    };
    awning();
    p.flat(kWhite);
    cairo_save(cr);
    awning();
    cairo_clip(cr);
    // Every second stripe is painted over the white base. The rectangles run the full height and
    // rely on the clip for their round ends.
    for (int i = 0; i < stripes; i += 2) {
        cairo_rectangle(cr, 4 + sw * i, 0, sw, h);
    }
    p.fill(kGreen);
    for (int i = 0; i < stripes; i += 2) {
        // A darker fold on the right 30% of each green stripe: for a stripe of 32, the last 9.6
        // units.
        cairo_rectangle(cr, 4 + sw * i + sw * 0.7, 0, sw * 0.3, h);
    }
    p.fill(kGreenDark.withAlpha(0.6));
    cairo_rectangle(cr, 0, top, w, 7);
    p.fill(kWhite.withAlpha(0.35));
    cairo_restore(cr);
    // Stroked after the restore, because the clip would hide the outer half of the line.
    awning();
    cairo_set_line_width(cr, 2);
    p.stroke(kOutline, 2);
    // The rod along the top.
    p.roundedRect(2, 1, w - 4, 8, 4);
    p.shape(kGreenDark);
}

void drawBannerGreen(Pen& p, int, int) {
    p.ribbon(0, 0, p.width(), p.height(), kGreen);
}

void drawBtnGreen(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kGreen);
}

// The inner radius is only 35% of the outer one, which gives thin, pointed rays.
void sparkle(Pen& p, double x, double y, double s) {
    p.star(x, y, s, s * 0.35, 4);
    p.flat(kWhite, 1.5);
}

void drawShopPrincess(Pen& p, int, int) {
    // The centre is shifted 6 down to make room for the crown, whose tip is 42 above it.
    // Everything is drawn back to front: coins, hair, face, fringe, then crown.
    const double cx = p.width() / 2, cy = p.height() / 2 + 6;
    // Coins behind her.
    p.coin(cx + 34, cy + 22, 13);
    p.coin(cx - 36, cy + 24, 11);
    // Hair, face, crown.
    p.ellipse(cx, cy + 2, 30, 32);
    p.shape(kHair);
    p.circle(cx, cy + 4, 22);
    p.shape(kSkin);
    cairo_new_path(p.cr());
    // The arc passes over the top of the head and closes with a straight chord, leaving a cap of
    // hair. The chord lies about 8 above cy, so the eyes at cy + 4 stay clear.
    cairo_arc(p.cr(), cx, cy - 4, 23, kPi * 1.05, kPi * 1.95);
    cairo_close_path(p.cr());
    p.flat(kHair);
    const double crown[] = {cx - 16, cy - 20, cx - 18, cy - 38, cx - 8,  cy - 28, cx,
                            cy - 42, cx + 8,  cy - 28, cx + 18, cy - 38, cx + 16, cy - 20};
    // Seven points make three peaks, the middle one tallest. The count must match the pairs in the
    // array.
    p.roundedPolygon(crown, 7, 2);
    p.shape(kGold);
    p.circle(cx, cy - 26, 3);
    p.flat(kRed, 1);
    p.eye(cx - 8, cy + 4, 5.5, 0.2, 0.1);
    p.eye(cx + 8, cy + 4, 5.5, 0.2, 0.1);
    p.ellipse(cx - 14, cy + 13, 4, 2.5);
    p.fill(kBumper.withAlpha(0.5));
    p.ellipse(cx + 14, cy + 13, 4, 2.5);
    p.fill(kBumper.withAlpha(0.5));
    p.smile(cx, cy + 14, 10, 5);
    sparkle(p, cx - 40, cy - 22, 7);
}

void drawTvIcon(Pen& p, int, int) {
    const double cx = p.width() / 2, cy = p.height() / 2 + 4;
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), cx - 4, cy - 28);
    cairo_line_to(p.cr(), cx - 18, cy - 42);
    // A new move_to starts the second antenna, so the two are not joined. Both begin at cy - 28,
    // below the cabinet's top edge at cy - 30, so the cabinet drawn later hides their ends; the
    // feet are tucked in the same way.
    cairo_move_to(p.cr(), cx + 4, cy - 28);
    cairo_line_to(p.cr(), cx + 20, cy - 40);
    p.strokeIcon(3, kStone);
    p.circle(cx - 18, cy - 42, 3);
    p.circle(cx + 20, cy - 40, 3);
    p.flat(kRed, 1.5);
    p.roundedRect(cx - 12, cy + 26, 6, 10, 2);
    p.roundedRect(cx + 6, cy + 26, 6, 10, 2);
    p.flat(kPowerDark);
    p.roundedRect(cx - 44, cy - 30, 88, 60, 14);
    p.shape(kBlue);
    p.roundedRect(cx - 36, cy - 22, 58, 44, 9);
    p.flat(kSkyBottom);
    p.roundedRect(cx - 36, cy - 22, 58, 16, 8);
    p.fill(kWhite.withAlpha(0.5));
    // The screen runs from cx - 36 to cx + 22, so its middle is cx - 7. The strip to its right is
    // left for the knobs.
    p.iconPlay(cx - 7, cy, 24);
    p.circle(cx + 32, cy - 10, 4);
    p.circle(cx + 32, cy + 4, 4);
    p.flat(kGold, 1.5);
}

// Horseshoe with the poles down, all sizes in shares of s. The point (cx, cy) is the centre of the
// arch, not of the picture: the shape reaches 0.42 s above it and, with the sparks, 0.58 s below,
// so callers pass a point above the canvas middle.
void magnetShape(Pen& p, double cx, double cy, double s) {
    cairo_t* cr = p.cr();
    const double ro = s * 0.42, ri = s * 0.2;
    cairo_new_path(cr);
    // The outer arch runs left to right over the top, then the path goes down and up the right
    // leg.
    cairo_arc(cr, cx, cy, ro, kPi, 2 * kPi);
    cairo_line_to(cr, cx + ro, cy + s * 0.4);
    cairo_line_to(cr, cx + ri, cy + s * 0.4);
    cairo_line_to(cr, cx + ri, cy);
    // The inner arch has to run backwards, right to left, so that the outline does not cross
    // itself. With s = 72 the radii are 30.24 and 14.4, making each leg 15.84 wide.
    cairo_arc_negative(cr, cx, cy, ri, 2 * kPi, kPi);
    cairo_line_to(cr, cx - ri, cy + s * 0.4);
    cairo_line_to(cr, cx - ro, cy + s * 0.4);
    cairo_close_path(cr);
    p.shape(kRed);
    for (int side : {-1, 1}) {
        // The left tip starts at the outer edge and the right one at the inner edge, because both
        // rectangles extend rightward by the leg width.
        const double x0 = side < 0 ? cx - ro : cx + ri;
        cairo_rectangle(cr, x0, cy + s * 0.22, ro - ri, s * 0.18);
        p.flat(kSilver);
    }
    // The pull: three little outlined sparks under the poles.
    for (int i = -1; i <= 1; ++i) {
        cairo_new_path(cr);
        // 0.31 s is halfway between the two radii, so the outer sparks sit under the middle of the
        // legs. Multiplying by i makes them lean outward while the centre one stays vertical.
        const double x = cx + i * s * 0.31;
        cairo_move_to(cr, x - i * s * 0.02, cy + s * 0.49);
        cairo_line_to(cr, x + i * s * 0.04, cy + s * 0.58);
        p.strokeIcon(s * 0.05, kSpark, 1.5);
    }
}

void drawMagnet(Pen& p, int, int) {
    magnetShape(p, p.width() / 2, p.height() / 2 - 4, 72);
    sparkle(p, p.width() / 2 + 40, 16, 7);
}

void drawPopupMagnet(Pen& p, int, int) {
    // The halo goes down first so that the magnet covers its middle.
    p.circle(p.width() / 2, p.height() / 2, 52);
    p.fill(kSpark.withAlpha(0.35));
    magnetShape(p, p.width() / 2, p.height() / 2 - 10, 96);
    sparkle(p, p.width() / 2 + 50, 18, 8);
    sparkle(p, p.width() / 2 - 52, 30, 6);
}

void drawDiamond(Pen& p, int, int) {
    p.circle(p.width() / 2, p.height() / 2, 40);
    p.fill(kDiamond.withAlpha(0.25));
    p.diamond(p.width() / 2, p.height() / 2 + 2, 84, 70);
    sparkle(p, p.width() / 2 + 40, 14, 7);
    sparkle(p, p.width() / 2 - 44, 58, 5);
}

void drawShopMonnubo(Pen& p, int, int) {
    const double cx = p.width() / 2, cy = p.height() / 2 + 8;
    // Gift box with a bow.
    for (int side : {-1, 1}) {
        p.ellipse(cx + side * 14, cy - 30, 14, 9);
        p.shape(kGold);
    }
    // The bow loops are already drawn, so the lid covers their lower part. The lid is 4 wider than
    // the box on each side and overlaps it by 4, leaving no gap; the ribbon and knot then cross
    // both.
    p.roundedRect(cx - 38, cy - 10, 76, 42, 6);
    p.shape(kBumper);
    p.roundedRect(cx - 42, cy - 24, 84, 18, 6);
    p.shape(kBumper.lighter(0.15));
    p.roundedRect(cx - 8, cy - 24, 16, 56, 3);
    p.shape(kGold);
    p.circle(cx, cy - 28, 7);
    p.shape(kGold);
    sparkle(p, cx + 44, cy - 34, 6);
    sparkle(p, cx - 46, cy - 20, 5);
}

// A pill inside a pill, with the coin last to cover the left end. At h = 40 the rim is 34 high,
// the field 26, and the coin is centred at 20, reaching past the rim's left edge at 14.
void counter(Pen& p, const Color& field, const Color& rim) {
    const double w = p.width(), h = p.height();
    p.roundedRect(14, 3, w - 16, h - 6, (h - 6) / 2);
    p.flat(rim);
    p.roundedRect(22, 7, w - 30, h - 14, (h - 14) / 2);
    p.fill(field);
    p.coin(h / 2, h / 2, h / 2);
}

void drawBgMoneyIngame(Pen& p, int, int) {
    counter(p, kWhite, kCream);
}
void drawBgMoney(Pen& p, int, int) {
    // The field is translucent and painted over the rim, so the header colour shows through it.
    counter(p, kOutline.withAlpha(0.35), kHeader);
}

void drawMoneyPlus(Pen& p, int, int) {
    const double r = p.width() / 2;
    p.roundButton(r, r, r, kGreen);
    p.iconPlus(r, r - 1.5, r * 1.05);
}

void drawBtnShop(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kHeader);
    p.iconCart(31, (p.height() - kLip) / 2, 34);
}

void drawShopMini(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kHeader);
    // Centred and scaled from the face height, since this button holds only the cart; the full
    // shop button pins its cart at the left.
    p.iconCart(p.width() / 2, (p.height() - kLip) / 2, (p.height() - kLip) * 0.62);
}

void drawNotification(Pen& p, int, int) {
    // Fixed size and position, not scaled to the canvas: the disc covers 2 to 18 on both axes,
    // with a small margin for the outline.
    p.circle(10, 10, 8);
    p.shape(kRed);
}

const ArtRegistry::Registrar registrar({
    {"pixel_orange_light", drawPixelOrangeLight},
    {"store_green", drawStoreGreen},
    {"store_banner_green", drawBannerGreen},
    {"btn_green", drawBtnGreen},
    {"shop_princess", drawShopPrincess},
    {"tv_icon", drawTvIcon},
    {"magnet", drawMagnet},
    {"diamond", drawDiamond},
    {"shop_monnubo", drawShopMonnubo},
    {"bg_money_ingame", drawBgMoneyIngame},
    {"bg_money", drawBgMoney},
    {"btn_money_plus", drawMoneyPlus},
    {"btn_shop", drawBtnShop},
    {"btn_shop_mini_pause", drawShopMini},
    {"notification", drawNotification},
    {"popup_magnet", drawPopupMagnet},
});

}  // namespace
}  // namespace zindo::tools
