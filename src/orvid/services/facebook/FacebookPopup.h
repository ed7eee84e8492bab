#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/BasePopup.h"

namespace zindo::orvid {

// The login's message popup: a 300 x 200 panel ("bg_popup") with a white title, a description and, when a
// label is given, one blue button that closes it and calls back. Without a label the player cannot close
// it: the login flow takes it away.
class FacebookPopup : public BasePopup {
public:
    static std::shared_ptr<FacebookPopup> create(std::string title = "", std::string description = "",
                                                 std::optional<std::string> btnLbl = std::string("OK"),
                                                 Callback btnCallback = {});
    FacebookPopup(std::string title, std::string description, std::optional<std::string> btnLbl,
                  Callback btnCallback);

    void updateDescription(const std::string& text);

protected:
    void setBgSize() override;
    void style();
};

}  // namespace zindo::orvid
