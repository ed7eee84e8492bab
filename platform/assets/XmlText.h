#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace fw {

// Small readers shared by the XML asset formats (atlases, bitmap fonts, particle configurations).
class XmlText {
public:
    // The 1-based line of a byte offset in the text (for error messages).
    static int lineOfOffset(std::string_view text, std::ptrdiff_t offset);
    // A finite number written in an attribute (blanks around it and a leading '+' allowed), else nothing.
    static std::optional<double> number(std::string_view text);
};

}  // namespace fw
