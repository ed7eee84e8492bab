/*
 * Keeps the open alerts in panels_, oldest first, and connects each panel's answer to the caller's
 * functions. Every answer goes through close, which drops the panel from the list and the display
 * before the caller hears of it. The back key takes the same path by cancelling the last entry.
 */
#include "platform/ui/AlertPanelPresenter.h"

#include <algorithm>

#include "platform/display/Stage.h"

namespace fw {

namespace {

Rectangle areaOf(DisplayObjectContainer& root) {
    if (auto* stage = dynamic_cast<Stage*>(&root)) {
        return Rectangle(0, 0, stage->stageWidth(), stage->stageHeight());
    }
    if (auto* stage = root.stage()) {
        return Rectangle(0, 0, stage->stageWidth(), stage->stageHeight());
    }
    return root.getBounds(&root);
}

}  // namespace

AlertPanelPresenter::AlertPanelPresenter(std::shared_ptr<DisplayObjectContainer> root, PanelStyle style)
    : root_(root), style_(std::move(style)) {}

AlertPanelPresenter::~AlertPanelPresenter() {
    // The callbacks are cleared before removal because they capture this, and a panel kept alive
    // elsewhere could otherwise call into a destroyed presenter.
    const auto panels = std::move(panels_);
    for (const auto& panel : panels) {
        panel->onChosen = nullptr;
        panel->onCancelled = nullptr;
        panel->removeFromParent(true);
    }
}

void AlertPanelPresenter::presentAlert(const AlertRequest& request, std::function<void(int)> choose,
                                       std::function<void()> cancel) {
    auto root = root_.lock();
    if (!root) {
        // Nowhere to draw: the alert is answered as dismissed rather than left without an answer.
        if (cancel) {
            cancel();
        }
        return;
    }
    const Rectangle area = areaOf(*root);
    auto panel = std::make_shared<AlertPanel>(request, style_, area.width, area.height);
    panel->setX(area.x);
    panel->setY(area.y);
    AlertPanel* raw = panel.get();
    // Captures the raw pointer: a shared_ptr to the panel inside its own callback would form a
    // cycle and never be freed.
    panel->onChosen = [this, raw, choose](int index) {
        // Closing first lets choose present another alert without this one still in the stack.
        close(raw);
        if (choose) {
            choose(index);
        }
    };
    panel->onCancelled = [this, raw, cancel] {
        close(raw);
        if (cancel) {
            cancel();
        }
    };
    panels_.push_back(panel);
    root->addChild(panel);
}

void AlertPanelPresenter::close(AlertPanel* panel) {
    const auto it = std::find_if(panels_.begin(), panels_.end(),
                                 [panel](const std::shared_ptr<AlertPanel>& p) { return p.get() == panel; });
    if (it == panels_.end()) {
        return;
    }
    // Holds the panel through the removal, as erasing may drop the last other reference.
    const auto kept = *it;
    panels_.erase(it);
    kept->removeFromParent(true);
}

bool AlertPanelPresenter::handleBackKey() {
    if (panels_.empty()) {
        return false;
    }
    panels_.back()->cancel();
    return true;
}

}  // namespace fw
