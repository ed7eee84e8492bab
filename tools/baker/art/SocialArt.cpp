// Social network and ranking: message-popup button, permission picture, podium, ranking board and rows.
#include "baker/lib/ArtRegistry.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {
namespace {

using namespace palette;
constexpr Color kSocialBlue = Color::hex(0x4A6FC7);

// The two unnamed ints are the frame and frame count that animated pictures read; this one is a
// still, so it ignores them.
void drawBtnBlue(Pen& p, int, int) {
    p.button(0, 0, p.width(), p.height(), kBlue);
}

void drawBgPopupFacebook(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    p.roundedRect(2, 2, w - 4, h - 4, 16);
    p.shape(kSocialBlue);
    // Friends around a podium star: the player's score shared with them.
    const double xs[] = {w * 0.2, w * 0.5, w * 0.8};
    const Color cs[] = {kGreen, kHeader, kBumper};
    for (int i = 0; i < 3; ++i) {
        // The middle friend gets a disc of radius 30 and a 40 icon, the outer two 24 and 32. Each
        // disc is painted before its icon, which would otherwise be covered.
        p.circle(xs[i], h * 0.52, i == 1 ? 30 : 24);
        p.shape(kWhite);
        p.iconPerson(xs[i], h * 0.56, i == 1 ? 40 : 32, cs[i]);
    }
    p.star(w * 0.5, h * 0.16, 12, 5, 5);
    p.shape(kGold);
}

void drawRankingPodium(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    struct Step {
        double x, top;
        Color c;
        int rank;
    };
    // Steps are listed left to right, so rank is stored rather than taken from the index. A
    // smaller top means a taller step, as y grows downward.
    const Step s[] = {{w * 0.05, h * 0.5, Color::hex(0xD9DDE6), 2},
                      {w * 0.35, h * 0.3, kGold, 1},
                      {w * 0.65, h * 0.62, Color::hex(0xE0A070), 3}};
    for (const Step& st : s) {
        // Subtracting st.top makes all three steps end at h - 2, whatever their height.
        p.roundedRect(st.x, st.top, w * 0.3, h - st.top - 2, 5);
        p.shape(st.c);
        // Better ranks get bigger stars: rank 1 has radii 7 and 3, rank 3 has 5 and 1.8.
        p.star(st.x + w * 0.15, st.top + (h - st.top) * 0.45, 8 - st.rank, 3.6 - st.rank * 0.6, 5);
        p.flat(kWhite, 1.5);
    }
    p.iconTrophy(w * 0.5, h * 0.15, 24);
}

void drawBgRanking(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    p.roundedRect(2, 2, w - 4, h - 4, 14);
    p.flat(kHeader.lighter(0.55));
    p.roundedRect(8, 8, w - 16, h - 16, 10);
    p.fill(kWhite.withAlpha(0.5));
}

void rankingRow(Pen& p, const Color& fill, const Color& edge) {
    // A corner radius of half the row's height rounds the ends into a capsule.
    p.roundedRect(1, 1, p.width() - 2, p.height() - 2, (p.height() - 2) / 2);
    p.flat(fill, 1.0);
    p.roundedRect(4, 3, p.width() - 8, 5, 2.5);
    p.fill(edge);
}

void drawBtnRed(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    // Both plates are h - 7 tall, but this dark one sits 3 lower, so a strip of it shows beneath
    // the red one painted over it.
    p.roundedRect(2, 5, w - 4, h - 7, 14);
    p.flat(kRedDark);
    p.roundedRect(2, 2, w - 4, h - 7, 14);
    p.shape(kRed);
}

void drawBtnRanking(Pen& p, int, int) {
    const double w = p.width(), h = p.height();
    p.button(0, 0, w, h, kBlue, 16);
    // The panel runs from y = 30 to h - 14, so the button must be taller than 44.
    p.roundedRect(10, 30, w - 20, h - 44, 10);
    p.fill(kBlueDark.withAlpha(0.55));
    p.iconPodium(w - 26, 17, 20);
}

void drawLoginFacebook(Pen& p, int, int) {
    const double h = p.height();
    p.button(0, 0, p.width(), h, kSocialBlue);
    // Centre of the face above the bottom lip; badge, letter and coin are all placed from it.
    const double m = (h - kLip) / 2;
    p.roundedRect(10, m - 15, 30, 30, 7);
    p.flat(kWhite);
    p.title("f", 25, m + 11, 30, kSocialBlue, 0.0, "DejaVu Sans");
    p.coin(p.width() - 22, m, 12);
}

// Constructed during static initialization, so nothing here calls it. The two row entries share
// rankingRow and differ only in colours.
const ArtRegistry::Registrar registrar({
    {"btn_blue", drawBtnBlue},
    {"bg_popup_facebook", drawBgPopupFacebook},
    {"ranking_podium", drawRankingPodium},
    {"bg_ranking", drawBgRanking},
    {"bg_ranking_me", [](Pen& p, int, int) { rankingRow(p, kSpark.lighter(0.3), kWhite.withAlpha(0.5)); }},
    {"bg_ranking_player", [](Pen& p, int, int) { rankingRow(p, kWhite, kSkyBottom.withAlpha(0.6)); }},
    {"btn_red", drawBtnRed},
    {"btn_ranking", drawBtnRanking},
    {"btn_login_facebook", drawLoginFacebook},
});

}  // namespace
}  // namespace zindo::tools
