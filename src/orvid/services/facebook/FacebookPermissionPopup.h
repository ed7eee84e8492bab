#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/BasePopup.h"

namespace fw {
class Button;
}

namespace zindo::orvid {

// The score-publishing permission popup: the login popup's panel with the network's picture at the top, a
// network login button (its label laid inside the button beside the network's mark) and a close button at
// the top right, which takes the popup away and calls `closeCallback` only.
class FacebookPermissionPopup : public BasePopup {
public:
    static std::shared_ptr<FacebookPermissionPopup> create(std::string title, std::string description,
                                                           std::optional<std::string> btnLbl,
                                                           Callback btnCallback, Callback closeCallback = {});
    FacebookPermissionPopup(std::string title, std::string description, std::optional<std::string> btnLbl,
                            Callback btnCallback, Callback closeCallback);

    void updateDescription(const std::string& text);
    fw::Button* closeButton() const { return closeButton_.get(); }
    // The back key closes it as its close button does (never as a press of the login button).
    bool closeOnBackKey() override;
    void dispose() override;

protected:
    void setBgSize() override;

private:
    void decorate();
    void closeTriggered();

    Callback closeCallback_;
    std::shared_ptr<fw::Button> closeButton_;
};

}  // namespace zindo::orvid
