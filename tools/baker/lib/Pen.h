#pragma once

#include <cairo.h>

#include <string>

#include "baker/lib/Color.h"
#include "baker/lib/Palette.h"

namespace zindo::tools {

// The house drawing style over a cairo context. Coordinates are points: the context is scaled by the
// texture scale, so the same code draws the 1x and the 2x art. Path helpers add to the current path;
// the paint helpers (shape, flat, outline) consume it.
class Pen {
public:
    Pen(cairo_t* cr, double widthPt, double heightPt, double scale);

    cairo_t* cr() const { return cr_; }
    double width() const { return width_; }
    double height() const { return height_; }
    double scale() const { return scale_; }

    // --- paths ---
    void roundedRect(double x, double y, double w, double h, double radius);
    void circle(double cx, double cy, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    // A star with rounded points; rotation in radians, 0 = first point straight up.
    void star(double cx, double cy, double outer, double inner, int points, double rotation = 0.0);
    // A disc of radius `base` ringed by `count` soft triangular spikes reaching `tip`; phase in radians.
    void spikedDisc(double cx, double cy, double base, double tip, int count, double phase = 0.0);
    // A closed polygon with each corner rounded by `radius` (points given as x0,y0,x1,y1,...).
    void roundedPolygon(const double* xy, int count, double radius);
    // A heart whose bounding box is centred on (cx, cy) with width w.
    void heart(double cx, double cy, double w);

    // --- painting (consumes the current path) ---
    // The house look: base colour, shadow band on the lower right (25 % darker), a highlight crescent
    // on the upper left (white 35 %), a 2-point plum outline with round joins.
    void shape(const Color& base, double outline = palette::kOutlineWidth);
    // Like shape() but without the light (icons, flat details).
    void flat(const Color& fill, double outline = palette::kOutlineWidth);
    void fill(const Color& fill);
    void stroke(const Color& c, double width, bool roundCaps = true);
    // Strokes the current path in `fill` `width` wide, with the plum outline around the stroke.
    void strokeIcon(double width, const Color& fill = palette::kWhite,
                    double outline = palette::kOutlineWidth);
    void linear(double x0, double y0, double x1, double y1, const Color& c0, const Color& c1);
    void radial(double cx, double cy, double r0, double r1, const Color& c0, const Color& c1);

    // --- components ---
    // A big friendly eye: white, outlined, plum pupil looking toward (lookX, lookY) in -1..1, white glint.
    void eye(double cx, double cy, double r, double lookX = 0.0, double lookY = 0.0);
    // A closed happy eye (an arc) and a cross eye (dead look).
    void happyEye(double cx, double cy, double r);
    void crossEye(double cx, double cy, double r);
    void smile(double cx, double cy, double w, double depth);
    // A rounded button with a 3-point darker lip under it; the face is h - 3 high.
    void button(double x, double y, double w, double h, const Color& face, double radius = -1.0);
    void roundButton(double cx, double cy, double r, const Color& face);
    // A cream panel with a plum outline and a soft shadow.
    void panel(double x, double y, double w, double h, double radius, const Color& fill = palette::kCream);
    // A ribbon banner with folded ends.
    void ribbon(double x, double y, double w, double h, const Color& face);
    // A gold coin seen from the front.
    void coin(double cx, double cy, double r);
    // A faceted diamond filling a box w x h centred on (cx, cy).
    void diamond(double cx, double cy, double w, double h);
    // Text in the house display face (logos only: labels come from text fields).
    void title(const std::string& text, double cx, double baseline, double size, const Color& fill,
               double outline = 3.0, const char* family = "Dosis");

    // --- icons: white with the plum outline, centred, fitting a box of size s ---
    void iconCross(double cx, double cy, double s);
    void iconTick(double cx, double cy, double s);
    void iconArrowLeft(double cx, double cy, double s);
    void iconPlay(double cx, double cy, double s);
    void iconPause(double cx, double cy, double s);
    void iconRetry(double cx, double cy, double s);
    void iconSpeaker(double cx, double cy, double s, bool muted);
    void iconGear(double cx, double cy, double s);
    void iconTrophy(double cx, double cy, double s);
    void iconPlus(double cx, double cy, double s);
    void iconCart(double cx, double cy, double s);
    void iconHome(double cx, double cy, double s);
    void iconPodium(double cx, double cy, double s);
    void iconPerson(double cx, double cy, double s, const Color& fill = palette::kWhite);
    void iconLetterF(double cx, double cy, double s);
    void iconBird(double cx, double cy, double s);
    void iconFlag(double cx, double cy, double s);

    // Saves and restores the cairo state around a block.
    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }

private:
    void setColor(const Color& c);
    void outlinePath(cairo_path_t* path, double width);

    cairo_t* cr_;
    double width_;
    double height_;
    double scale_;
};

}  // namespace zindo::tools
