/*
 * Upper-cases UTF-8 text one code point at a time: utf8ToUpper decodes a sequence, maps it with
 * toUpperCodePoint and encodes the result again. The mapping uses ranges and offsets instead of a
 * table and depends on no locale. Bytes that fail to decode bypass the mapping.
 */
#include "platform/core/Utf8.h"

namespace fw {

char32_t toUpperCodePoint(char32_t c) {
    if (c < 0x80) {
        return (c >= U'a' && c <= U'z') ? c - 0x20 : c;
    }
    // Latin-1 Supplement
    if (c == 0xB5) {
        return 0x39C;  // micro sign -> Greek capital mu
    }
    // Capitals sit 0x20 below their small letters here. 0xF7 is the division sign, which has no
    // case.
    if ((c >= 0xE0 && c <= 0xFE) && c != 0xF7) {
        return c - 0x20;
    }
    if (c == 0xFF) {
        // The capital of this letter lies outside Latin-1, so the fixed offset does not apply.
        return 0x178;
    }
    // Latin Extended-A
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) {
            return U'I';  // dotless i
        }
        if (c == 0x17F) {
            return U'S';  // long s
        }
        // In these runs capitals are even and small letters odd, so 0x153 becomes 0x152 and 0x152
        // stays.
        if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
            return (c % 2 == 1) ? c - 1 : c;
        }
        // Here the parity is the other way round: 0x17E becomes 0x17D. Mixing up the two groups
        // would turn letters into their neighbours.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
            return (c % 2 == 0) ? c - 1 : c;
        }
        return c;
    }
    // Greek
    if (c >= 0x3B1 && c <= 0x3C9) {
        return c == 0x3C2 ? 0x3A3 : c - 0x20;  // final sigma -> capital sigma
    }
    if (c == 0x3AC) {
        return 0x386;
    }
    if (c >= 0x3AD && c <= 0x3AF) {
        // The accented Greek letters have offsets of their own: 0x3AD becomes 0x388.
        return c - 0x25;
    }
    if (c == 0x3CA || c == 0x3CB) {
        return c - 0x20;
    }
    if (c == 0x3CC) {
        return 0x38C;
    }
    if (c == 0x3CD || c == 0x3CE) {
        return c - 0x3F;
    }
    // Cyrillic
    if (c >= 0x430 && c <= 0x44F) {
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    // The gaps between these ranges are deliberate limits of the even/odd rule: 0x4C1 to 0x4CE
    // pair up with odd capitals, and 0x4CF belongs to 0x4C0.
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x4C1 && c <= 0x4CE) {
        return (c % 2 == 0) ? c - 1 : c;
    }
    if (c == 0x4CF) {
        return 0x4C0;
    }
    return c;
}

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte carries the length and the top bits, and each following byte carries six
        // more: 0xC9 becomes C3 89.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one well-formed sequence at text[i]; returns its length, or 0 when the bytes are not valid
// UTF-8 (overlong forms, surrogates and values above U+10FFFF count as invalid).
std::size_t decode(std::string_view text, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        // The smallest value that needs this length. The bytes C0 80 decode to 0, which is below
        // 0x80, and are rejected as overlong.
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this check also keeps the loop below
    // within bounds.
    if (i + len > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

}  // namespace

std::string utf8ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        std::size_t len = decode(text, i, cp);
        if (len == 0) {
            // Only one byte is skipped, so a valid character right after a broken one is still
            // recognised.
            out += text[i];
            ++i;
            continue;
        }
        appendUtf8(out, toUpperCodePoint(cp));
        i += len;
    }
    return out;
}

}  // namespace fw
