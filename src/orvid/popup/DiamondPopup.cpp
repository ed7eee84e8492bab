/*
 * Fixes the names, texts and two request events that UpgradePopup uses here.
 */
#include "orvid/popup/DiamondPopup.h"

namespace zindo::orvid {

DiamondPopup::DiamondPopup()
    : UpgradePopup({"Popup_Diamond", "POPUP_DIAMOND_TITLE", "diamond", "popup_diamond", SHOP_REQUEST,
                    CLOSE_REQUEST}) {}

}  // namespace zindo::orvid
