#pragma once

#include "baker/lib/Color.h"
#include "baker/lib/Pen.h"

namespace zindo::tools {

// The story mode's cast and scenery pieces, drawn the same way on the title, the cards and the comics
// pages: the flame Zindo, the princess, the grumpy wind cloud that carries her off, wheels, trees.
class StoryFigures {
public:
    enum class Mood { Happy, Surprised, Determined, Sad, Love };

    // The colours of one story world (0 home, 1 forest, 2 mountain, 3 swamp, 4 cave).
    struct Theme {
        Color skyTop;
        Color skyBottom;
        Color far;
        Color mid;
        Color ground;
        Color groundDark;
        Color accent;
    };
    static const Theme& theme(int world);

    // Zindo facing right, its round body of radius r centred on (cx, cy), its tip leaning back by `lean`.
    static void flame(Pen& p, double cx, double cy, double r, Mood mood = Mood::Happy, double lean = 0.2);
    // The princess standing with her feet on (cx, bottom), `h` tall; `armsUp` raises both hands.
    static void princess(Pen& p, double cx, double bottom, double h, Mood mood = Mood::Happy,
                         bool armsUp = false);
    // The puffy wind cloud, `s` its half width: grumpy and silly (Determined), sorry (Sad, a raindrop
    // tear) or friendly (Happy); `blow` puffs its cheeks and adds wind curls.
    static void windCloud(Pen& p, double cx, double cy, double s, bool blow, Mood mood = Mood::Determined);
    // A plain white cloud.
    static void cloud(Pen& p, double cx, double cy, double s, const Color& c);
    // A wooden wheel with a friendly face.
    static void wheel(Pen& p, double cx, double cy, double r, const Color& face);
    // A round tree (leafy ball on a trunk) and a soft pine; both stand on (cx, bottom).
    static void roundTree(Pen& p, double cx, double bottom, double h, const Color& leaves);
    static void pine(Pen& p, double cx, double bottom, double h, const Color& leaves);
    // The princess's little tower with a pointed roof, standing on (cx, bottom).
    static void tower(Pen& p, double cx, double bottom, double h, const Color& roof);
    // A four-point sparkle and a red heart.
    static void sparkle(Pen& p, double cx, double cy, double s);
    static void heart(Pen& p, double cx, double cy, double w);
    // Gentle curly wind strokes toward +x from (x, y), `len` long.
    static void windCurl(Pen& p, double x, double y, double len);
};

}  // namespace zindo::tools
