/*
 * Decides which names are numbered frames of a prefix and sorts names so that digit runs count as
 * numbers. Both functions work on the characters alone and keep no state, and less() is a strict
 * ordering fit for std::sort.
 */
#include "platform/assets/NameOrder.h"

namespace fw {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

bool NameOrder::isFrameOf(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size() || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    std::string_view rest = name.substr(prefix.size());
    std::size_t i = 0;
    // Each round takes an optional underscore and at least one digit, or returns false, so the
    // loop always advances. "_01_02" passes in two rounds; "_2_" fails in the second, where no
    // digit follows.
    while (i < rest.size()) {
        if (rest[i] == '_') {
            ++i;
        }
        std::size_t digits = i;
        while (i < rest.size() && isDigit(rest[i])) {
            ++i;
        }
        if (i == digits) {
            return false;  // an underscore not followed by digits, or another character
        }
    }
    return true;
}

bool NameOrder::less(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && isDigit(a[ei])) {
                ++ei;
            }
            while (ej < b.size() && isDigit(b[ej])) {
                ++ej;
            }
            // Compare the numbers without leading zeros: longer is larger, then digit by digit.
            std::size_t si = i;
            std::size_t sj = j;
            // Stops before the last digit, so "000" is reduced to "0" and not to nothing.
            while (si + 1 < ei && a[si] == '0') {
                ++si;
            }
            while (sj + 1 < ej && b[sj] == '0') {
                ++sj;
            }
            std::string_view na = a.substr(si, ei - si);
            std::string_view nb = b.substr(sj, ej - sj);
            // Comparing lengths first avoids converting to an integer, so long digit runs cannot
            // overflow: "010" against "9" becomes "10" against "9", and the longer one is larger.
            if (na.size() != nb.size()) {
                return na.size() < nb.size();
            }
            if (na != nb) {
                return na < nb;
            }
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) {
                // Unsigned comparison puts bytes above 0x7F after ASCII, whether or not char is
                // signed.
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            }
            ++i;
            ++j;
        }
    }
    // At least one name is used up here, so the one with nothing left comes first: "coin" before
    // "coin1".
    if ((a.size() - i) != (b.size() - j)) {
        return (a.size() - i) < (b.size() - j);
    }
    return a < b;
}

}  // namespace fw
