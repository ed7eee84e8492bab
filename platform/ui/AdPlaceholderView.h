#pragma once

#include <memory>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/services/AdPlaceholder.h"
#include "platform/ui/PanelStyle.h"

namespace fw {

// What the local advertising shows in place of an ad: a full-screen panel that takes every touch, with
// the kind of ad, its placement tag, the seconds left and a bar that fills over the ad's duration. It
// only counts the frames it is shown; the advertising service takes it away.
class AdPlaceholderView : public Sprite {
public:
    AdPlaceholderView(const AdPlaceholder& ad, const PanelStyle& style, double stageWidth,
                      double stageHeight);
    ~AdPlaceholderView() override;

    const AdPlaceholder& ad() const { return ad_; }
    // Seconds shown so far (frame time).
    double elapsed() const { return elapsed_; }
    // The bar's share, 0 to 1.
    double progress() const;
    TextField& labelField() const { return *label_; }
    TextField& secondsField() const { return *seconds_; }

    static constexpr double BAR_WIDTH = 240;
    static constexpr double BAR_HEIGHT = 12;

private:
    void advance(double seconds);
    void refresh();

    AdPlaceholder ad_;
    std::shared_ptr<Quad> background_;
    std::shared_ptr<TextField> label_;
    std::shared_ptr<TextField> tag_;
    std::shared_ptr<TextField> seconds_;
    std::shared_ptr<Quad> barFill_;
    double elapsed_ = 0;
};

}  // namespace fw
