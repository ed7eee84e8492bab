#pragma once

#include "orvid/popup/UpgradePopup.h"

namespace zindo::orvid {

// The offer of the magnet upgrade between runs: logs "Popup_Magnet" when made; its shop button logs
// "Btn_Shop" with the screen "popup_magnet" and dispatches SHOP_REQUEST, its close button CLOSE_REQUEST. Its
// owner moves and removes it.
class MagnetPopup : public UpgradePopup {
public:
    static constexpr const char* SHOP_REQUEST = "MagnetPopup.shopRequest";
    static constexpr const char* CLOSE_REQUEST = "MagnetPopup.closeRequest";

    MagnetPopup();

    // The picture under the title ("popup_magnet").
    fw::Image* magnetImage() const { return picture(); }
};

}  // namespace zindo::orvid
