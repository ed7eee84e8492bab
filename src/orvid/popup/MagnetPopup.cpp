/*
 * Hands UpgradePopup the magnet's event, title key, picture, screen and request names.
 */
#include "orvid/popup/MagnetPopup.h"

namespace zindo::orvid {

MagnetPopup::MagnetPopup()
    : UpgradePopup({"Popup_Magnet", "POPUP_MAGNET_TITLE", "popup_magnet", "popup_magnet", SHOP_REQUEST,
                    CLOSE_REQUEST}) {}

}  // namespace zindo::orvid
