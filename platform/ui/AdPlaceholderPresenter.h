#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/services/AdPresenter.h"
#include "platform/ui/AdPlaceholderView.h"
#include "platform/ui/PanelStyle.h"

namespace fw {

// Draws the local advertising's placeholder on top of a root container (the stage; held weakly): one at
// a time, a new ad replacing the one shown. The placeholder goes when the service hides it, or with the
// presenter.
class AdPlaceholderPresenter : public AdPresenter {
public:
    explicit AdPlaceholderPresenter(std::shared_ptr<DisplayObjectContainer> root, PanelStyle style = {});
    ~AdPlaceholderPresenter() override;
    AdPlaceholderPresenter(const AdPlaceholderPresenter&) = delete;
    AdPlaceholderPresenter& operator=(const AdPlaceholderPresenter&) = delete;

    void showAd(const AdPlaceholder& ad) override;
    void hideAd() override;

    void setStyle(PanelStyle style) { style_ = std::move(style); }
    // The placeholder on show, nullptr when none.
    AdPlaceholderView* view() const { return view_.get(); }

private:
    std::weak_ptr<DisplayObjectContainer> root_;
    PanelStyle style_;
    std::shared_ptr<AdPlaceholderView> view_;
};

}  // namespace fw
