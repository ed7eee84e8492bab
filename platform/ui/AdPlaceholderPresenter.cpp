/*
 * Sizes a placeholder to the stage, or to the root's bounds when there is no stage, and keeps at
 * most one attached.
 */
#include "platform/ui/AdPlaceholderPresenter.h"

#include "platform/display/Stage.h"

namespace fw {

AdPlaceholderPresenter::AdPlaceholderPresenter(std::shared_ptr<DisplayObjectContainer> root, PanelStyle style)
    : root_(root), style_(std::move(style)) {}

AdPlaceholderPresenter::~AdPlaceholderPresenter() {
    hideAd();
}

void AdPlaceholderPresenter::showAd(const AdPlaceholder& ad) {
    hideAd();
    auto root = root_.lock();
    if (!root) {
        return;
    }
    // The root may itself be the stage, so that is tried before asking which stage it sits on.
    const Stage* stage = dynamic_cast<Stage*>(root.get());
    if (!stage) {
        stage = root->stage();
    }
    const Rectangle area =
        stage ? Rectangle(0, 0, stage->stageWidth(), stage->stageHeight()) : root->getBounds(root.get());
    view_ = std::make_shared<AdPlaceholderView>(ad, style_, area.width, area.height);
    root->addChild(view_);
}

void AdPlaceholderPresenter::hideAd() {
    if (!view_) {
        return;
    }
    const auto view = std::move(view_);
    // view_ is empty before the removal starts, so a nested hideAd returns early.
    view_.reset();
    view->removeFromParent(true);
}

}  // namespace fw
