#pragma once

#include "orvid/popup/UpgradePopup.h"

namespace zindo::orvid {

// The offer of the diamond upgrade between runs: logs "Popup_Diamond" when made; its shop button logs
// "Btn_Shop" with the screen "popup_diamond" and dispatches SHOP_REQUEST, its close button CLOSE_REQUEST. Its
// owner moves and removes it.
class DiamondPopup : public UpgradePopup {
public:
    static constexpr const char* SHOP_REQUEST = "DiamondPopup.shopRequest";
    static constexpr const char* CLOSE_REQUEST = "DiamondPopup.closeRequest";

    DiamondPopup();

    // The picture under the title ("diamond").
    fw::Image* diamondImage() const { return picture(); }
};

}  // namespace zindo::orvid
