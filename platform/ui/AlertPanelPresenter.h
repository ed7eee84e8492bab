#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/services/DialogPresenter.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/PanelStyle.h"

namespace fw {

// Shows native alerts as in-game modal panels on top of a root container (the stage; held weakly).
// Several alerts stack, the newest on top. A pressed button takes its panel away and then answers with
// the button's index; the back key (handleBackKey) cancels the newest one. Panels still shown when the
// presenter goes are taken away unanswered.
class AlertPanelPresenter : public DialogPresenter {
public:
    explicit AlertPanelPresenter(std::shared_ptr<DisplayObjectContainer> root, PanelStyle style = {});
    ~AlertPanelPresenter() override;
    AlertPanelPresenter(const AlertPanelPresenter&) = delete;
    AlertPanelPresenter& operator=(const AlertPanelPresenter&) = delete;

    void presentAlert(const AlertRequest& request, std::function<void(int)> choose,
                      std::function<void()> cancel) override;

    // Cancels the newest alert; false when none is shown.
    bool handleBackKey();

    const PanelStyle& style() const { return style_; }
    void setStyle(PanelStyle style) { style_ = std::move(style); }
    int numPanels() const { return static_cast<int>(panels_.size()); }
    // The newest panel, nullptr when none is shown.
    AlertPanel* topPanel() const { return panels_.empty() ? nullptr : panels_.back().get(); }

private:
    void close(AlertPanel* panel);

    std::weak_ptr<DisplayObjectContainer> root_;
    PanelStyle style_;
    std::vector<std::shared_ptr<AlertPanel>> panels_;
};

}  // namespace fw
