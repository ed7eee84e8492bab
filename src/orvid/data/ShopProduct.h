#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zindo::orvid {

// One row of the shop table. The shop popup finds a row's card by the row object itself, so the shop
// never replaces its rows.
struct ShopProduct {
    std::string productID;
    std::string title;   // a translation key; the shop-video row holds its translated, filled text
    std::string banner;  // a translation key of the ribbon
    std::string price;   // coin price in digits, a translation key (timed rows) or a fixed label
    bool coins = false;  // paid in coins
    std::string icon;    // the texture name of the card's picture
    std::optional<std::int64_t> lastFreeCoinsTime;  // free-coins row only
    std::optional<std::int64_t> lastFreeVideoTime;  // shop-video row only
};

}  // namespace zindo::orvid
