/*
 * Builds a full-stage panel once and then moves only its bar and countdown. Each frame event
 * carries its seconds to advance, which adds them to elapsed_ and calls refresh; progress and the
 * countdown are both derived from that one sum. Reaching the end fires nothing: the bar stays full
 * and the text stays at 0 until the owner removes the view.
 */
#include "platform/ui/AdPlaceholderView.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fw {

AdPlaceholderView::AdPlaceholderView(const AdPlaceholder& ad, const PanelStyle& style, double stageWidth,
                                     double stageHeight)
    : ad_(ad) {
    setName("adPlaceholder");
    background_ = std::make_shared<Quad>(stageWidth, stageHeight, style.adBackgroundColor);
    background_->setName("adBackground");
    addChild(background_);

    const double centreY = stageHeight / 2;
    const bool video = ad.kind == AdPlaceholder::Kind::RewardedVideo;
    label_ = std::make_shared<TextField>(stageWidth - 40, 44,
                                         video ? style.rewardedVideoLabel : style.interstitialLabel,
                                         style.fontName, style.titleSize + 8, 0xFFFFFF);
    label_->setHAlign(TextField::HAlign::Center);
    label_->setVAlign(TextField::VAlign::Center);
    label_->setAutoScale(true);
    label_->setTouchable(false);
    label_->setX(20);
    label_->setY(std::round(centreY - 70));
    addChild(label_);

    tag_ = std::make_shared<TextField>(stageWidth - 40, 26, ad.tag, style.fontName, style.messageSize,
                                       style.adAccentColor);
    tag_->setHAlign(TextField::HAlign::Center);
    tag_->setVAlign(TextField::VAlign::Center);
    tag_->setAutoScale(true);
    tag_->setTouchable(false);
    tag_->setX(20);
    tag_->setY(std::round(centreY - 24));
    addChild(tag_);

    const double barX = std::round((stageWidth - BAR_WIDTH) / 2);
    const double barY = std::round(centreY + 14);
    // The track is 2 units larger on each side than the area inside it, 244 by 16 around 240 by
    // 12, so a white frame shows. Order matters: the inside covers the track and the fill covers
    // the inside.
    auto track = std::make_shared<Quad>(BAR_WIDTH + 4, BAR_HEIGHT + 4, 0xFFFFFF);
    track->setX(barX - 2);
    track->setY(barY - 2);
    track->setTouchable(false);
    addChild(track);
    auto trackInside = std::make_shared<Quad>(BAR_WIDTH, BAR_HEIGHT, style.adBackgroundColor);
    trackInside->setX(barX);
    trackInside->setY(barY);
    trackInside->setTouchable(false);
    addChild(trackInside);
    barFill_ = std::make_shared<Quad>(BAR_WIDTH, BAR_HEIGHT, style.adAccentColor);
    barFill_->setX(barX);
    barFill_->setY(barY);
    barFill_->setTouchable(false);
    barFill_->setName("adProgress");
    addChild(barFill_);

    seconds_ = std::make_shared<TextField>(80, 26, "", style.fontName, style.messageSize, 0xFFFFFF);
    seconds_->setHAlign(TextField::HAlign::Center);
    seconds_->setVAlign(TextField::VAlign::Center);
    seconds_->setTouchable(false);
    seconds_->setX(std::round((stageWidth - 80) / 2));
    seconds_->setY(barY + BAR_HEIGHT + 10);
    addChild(seconds_);

    addEventListener(Event::ENTER_FRAME, ListenerKey(this, "frame"),
                     [this](Event& e) { advance(e.dataOr<double>(0.0)); });
    // Sets the empty bar and the full countdown before the first frame event arrives.
    refresh();
}

AdPlaceholderView::~AdPlaceholderView() = default;

double AdPlaceholderView::progress() const {
    // A zero or negative duration counts as finished, which also avoids dividing by zero.
    if (ad_.durationMs <= 0) {
        return 1.0;
    }
    // With 5000 ms and 1.25 s elapsed this gives 0.25, a bar 60 wide; frames past the end stay at
    // 1.
    return std::clamp(elapsed_ * 1000.0 / static_cast<double>(ad_.durationMs), 0.0, 1.0);
}

void AdPlaceholderView::advance(double seconds) {
    if (seconds > 0) {
        elapsed_ += seconds;
        refresh();
    }
}

void AdPlaceholderView::refresh() {
    const double share = progress();
    barFill_->setSize(std::max(0.0, BAR_WIDTH * share), BAR_HEIGHT);
    barFill_->setVisible(share > 0);
    const double leftMs = static_cast<double>(ad_.durationMs) - elapsed_ * 1000.0;
    // Rounded up, so 3750 ms left reads 4, and 0 appears only once the time is over.
    const long secondsLeft = leftMs > 0 ? static_cast<long>(std::ceil(leftMs / 1000.0)) : 0;
    seconds_->setText(std::to_string(secondsLeft));
}

}  // namespace fw
