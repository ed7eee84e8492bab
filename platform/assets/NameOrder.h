#pragma once

#include <string>
#include <string_view>

namespace fw {

// How texture lists are picked and ordered by name.
//
// A name belongs to the list of a prefix when it starts with the prefix and the rest is a frame suffix:
// empty, or digits, or "_" followed by digits, repeated ("0001", "_3", "_01_02"). So "coin_explode10"
// belongs to "coin_explode", while "character_01_cry0001" does not belong to "character_01" (it belongs to
// "character_01_cry").
//
// Lists are sorted in natural order: runs of digits compare as numbers ("coin_explode2" before
// "coin_explode10"), other characters byte by byte; names equal as numbers ("f01", "f1") fall back to
// plain byte order, so the order is total.
class NameOrder {
public:
    static bool isFrameOf(std::string_view name, std::string_view prefix);
    static bool less(std::string_view a, std::string_view b);
};

}  // namespace fw
