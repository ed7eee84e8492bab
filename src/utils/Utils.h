#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zindo {

// Small helpers on plain data objects.
class Utils {
public:
    Utils() = delete;

    // A deep copy of a data object (nested objects and arrays of numbers, texts and booleans): the copy
    // shares nothing with the source. A missing value (null) gives a missing value.
    static nlohmann::json clone(const nlohmann::json& source);
    // The text upper-cased: ASCII letters and the accented Latin letters of UTF-8 ("é" -> "É"); every other
    // character is kept as it is.
    static std::string toUpperCase(const std::string& text);
};

}  // namespace zindo
