/*
 * Turns byte offsets into line numbers and attribute text into doubles; neither function keeps any
 * state.
 */
#include "platform/assets/XmlText.h"

#include <charconv>
#include <cmath>

namespace fw {

int XmlText::lineOfOffset(std::string_view text, std::ptrdiff_t offset) {
    int line = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i) {
        if (text[static_cast<std::size_t>(i)] == '\n') {
            ++line;
        }
    }
    return line;
}

std::optional<double> XmlText::number(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) {
        v.remove_prefix(1);
    }
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) {
        v.remove_suffix(1);
    }
    if (!v.empty() && v.front() == '+') {
        v.remove_prefix(1);
    }
    double out = 0.0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // Requiring the parse to reach the end rejects "12px"; isfinite rejects "inf" and "nan".
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace fw
