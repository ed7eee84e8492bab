/*
 * Parses, repairs and writes JSON text. The parsing functions all end in tryParse, which measures
 * bracket depth before the parser runs; parse turns a refusal into a JsonTextError,
 * parseOrDiscarded into a discarded value. Repair is a separate step that parsing does not call,
 * so a caller with doubtful text has to run it first. The UTF-8 functions rest on sequenceLength,
 * which judges one sequence at a time. No state is kept between calls.
 */
#include "platform/core/JsonText.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fw {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at p (left bytes available), or 0 when it is not valid.
std::size_t sequenceLength(const unsigned char* p, std::size_t left) {
    const unsigned char c = p[0];
    if (c < 0x80) {
        return 1;
    }
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to
    // 0, as do stray continuation bytes.
    if (c >= 0xC2 && c <= 0xDF) {
        return left >= 2 && isContinuation(p[1]) ? 2 : 0;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !isContinuation(p[1]) || !isContinuation(p[2])) {
            return 0;
        }
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F)) {
            return 0;  // overlong, or a surrogate
        }
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3])) {
            return 0;
        }
        // For example, F4 90 80 80 would decode to U+110000, one past the last code point.
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F)) {
            return 0;  // overlong, or beyond U+10FFFF
        }
        return 4;
    }
    return 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The code unit of a "\uXXXX" escape starting at text[at] (the backslash), or -1.
int escapedUnit(const std::string& text, std::size_t at) {
    // The length test comes first because callers may pass a position past the end, as
    // repairEscapes does when it looks for a second escape.
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') {
        return -1;
    }
    int value = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int h = hexValue(text[i]);
        if (h < 0) {
            return -1;
        }
        // The digits 00e9 build up as 0, 0, 14, 14 * 16 + 9 = 233.
        value = value * 16 + h;
    }
    return value;
}

// Replaces the \u escapes of lone surrogates inside strings by the escape of U+FFFD.
std::size_t repairEscapes(std::string& text) {
    std::size_t repairs = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (c == '"') {
            inString = false;
            continue;
        }
        if (c != '\\') {
            continue;
        }
        const int unit = escapedUnit(text, i);
        if (unit < 0) {
            ++i;  // a one-character escape: skip the escaped character
            continue;
        }
        // A high surrogate is valid only with a low one directly after it. Without that it is
        // replaced alone, and whatever follows is examined on the next turn.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int next = escapedUnit(text, i + 6);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // Eleven here and one from the loop step over both six-character escapes.
                i += 11;  // a valid pair
                continue;
            }
        } else if (unit < 0xDC00 || unit > 0xDFFF) {
            i += 5;
            continue;
        }
        // Both escapes are six characters long, so the text keeps its length and i stays valid.
        text.replace(i, 6, "\\ufffd");
        ++repairs;
        i += 5;
    }
    return repairs;
}

}  // namespace

// A single loop without recursion, so hostile nesting costs no stack here. [{"a":"]"}] gives 2,
// since the bracket in the string is skipped.
int JsonText::nestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                deepest = std::max(deepest, ++depth);
                break;
            case ']':
            case '}':
                // Stopping at 0 keeps surplus closing brackets from hiding later opening ones:
                // ]][[ counts 2, not 0.
                depth = std::max(0, depth - 1);
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> JsonText::tryParse(std::string_view text, std::string* why, int maxDepth) {
    const int depth = nestingDepth(text);
    // Exactly maxDepth levels are accepted; with a limit of 32, the 33rd is refused. This must
    // precede the parse, so that a value that is too deep is never built.
    if (depth > maxDepth) {
        if (why) {
            *why = "nests deeper than " + std::to_string(maxDepth) + " levels";
        }
        return std::nullopt;
    }
    // The last argument turns exceptions off; a syntax error comes back as a discarded value
    // instead.
    auto parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        if (why) {
            *why = "is not valid JSON";
        }
        return std::nullopt;
    }
    return parsed;
}

nlohmann::json JsonText::parse(std::string_view text, const std::string& origin, int maxDepth) {
    std::string why;
    auto parsed = tryParse(text, &why, maxDepth);
    if (!parsed) {
        // The reasons start with a verb so that they read on from the origin, as in "JSON text is
        // not valid JSON".
        throw JsonTextError(origin + " " + why);
    }
    return std::move(*parsed);
}

nlohmann::json JsonText::parse(std::istream& in, const std::string& origin, int maxDepth) {
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), origin, maxDepth);
}

nlohmann::json JsonText::parseOrDiscarded(std::string_view text, int maxDepth) {
    auto parsed = tryParse(text, nullptr, maxDepth);
    // Discarded rather than null, because the text null is itself valid JSON.
    return parsed ? std::move(*parsed) : nlohmann::json(nlohmann::json::value_t::discarded);
}

nlohmann::json JsonText::parseFile(const std::string& path, int maxDepth, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw JsonTextError(path + " cannot be read");
    }
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    // tellg answers -1 on failure; testing the sign first keeps that from turning into a huge
    // unsigned size.
    if (size > 0 && static_cast<std::uintmax_t>(size) > maxBytes) {
        throw JsonTextError(path + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    // Measuring left the position at the end, where the read below would find nothing.
    in.seekg(0, std::ios::beg);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), path, maxDepth);
}

bool JsonText::isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = sequenceLength(p + i, text.size() - i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::size_t JsonText::repairUtf8(std::string& text) {
    // Valid text is left untouched and not copied.
    if (isValidUtf8(text)) {
        return 0;
    }
    std::string out;
    out.reserve(text.size() + 8);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t repairs = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = sequenceLength(p + i, text.size() - i);
        if (n == 0) {
            // E2 82 followed by A becomes one U+FFFD and A: the lead byte is replaced, and its
            // leftover continuation byte is dropped below without counting again.
            out += kReplacement;
            ++repairs;
            ++i;
            // The continuation bytes of a broken sequence go with it.
            while (i < text.size() && isContinuation(p[i])) {
                ++i;
            }
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    text = std::move(out);
    return repairs;
}

std::size_t JsonText::repair(std::string& text) {
    // A statement of its own, because the operands of + have no fixed order and both calls change
    // text.
    const std::size_t bytes = repairUtf8(text);
    return bytes + repairEscapes(text);
}

std::string JsonText::cleanText(std::string_view text, std::size_t maxBytes) {
    // A character that straddles maxBytes ends within the four extra bytes, so it reaches the
    // repair whole. The length is checked again afterwards because one bad byte grows to three.
    std::string out(text.substr(0, std::min(text.size(), maxBytes + 4)));
    repairUtf8(out);
    if (out.size() > maxBytes) {
        std::size_t cut = maxBytes;
        // out[cut] is the first byte to go; if it continues a character, the cut moves back to
        // that character's lead byte. For a two-byte character after "a" and a limit of 2, cut
        // goes from 2 to 1, leaving "a".
        while (cut > 0 && isContinuation(static_cast<unsigned char>(out[cut]))) {
            --cut;
        }
        out.resize(cut);
    }
    return out;
}

std::string JsonText::dump(const nlohmann::json& value) {
    // -1 puts everything on one line, and false leaves non-ASCII characters unescaped.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace fw
