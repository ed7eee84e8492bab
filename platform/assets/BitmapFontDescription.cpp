/*
 * Reads bitmap font files into a BitmapFontDescription. parse() peeks at the first non-blank
 * character and picks the XML or the text reader; both turn a line or element into a tag with an
 * Attributes set and pass it to one Builder, so the rules on fields, defaults and ranges are the
 * same for the two formats. The Builder takes tags in whatever order they come, and finish() then
 * runs the checks that need the whole file, such as whether a char's page exists. Faults leave as
 * AssetError, so a caller gets a complete description or none.
 */
#include "platform/assets/BitmapFontDescription.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "platform/assets/AssetError.h"
#include "platform/assets/XmlText.h"

namespace fw {

namespace {

// The key=value pairs of one line or element, with the line they came from.
class Attributes {
public:
    // The file name is kept as a reference, so the string must outlive this object; the readers
    // below build one per line or element inside a single call.
    Attributes(const std::string& file, int line, std::string tag)
        : file_(file), line_(line), tag_(std::move(tag)) {}

    // A key repeated on one line overwrites the earlier value: "x=1 x=2" gives 2.
    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // The fallback stands in for an absent key only; a key written with an empty value returns the
    // empty string.
    std::string text(const std::string& key, const std::string& fallback = {}) const {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }
    // A number; `fallback` when absent, an error when present but not a number.
    double number(const std::string& key, std::optional<double> fallback = std::nullopt) const {
        auto it = values_.find(key);
        if (it == values_.end()) {
            // Without a fallback the key is mandatory, and its absence is an error that names tag
            // and key.
            if (fallback) {
                return *fallback;
            }
            fail("\"" + tag_ + "\" without \"" + key + "\"");
        }
        const std::string& v = it->second;
        const char* begin = v.data();
        // std::from_chars does not accept a leading plus sign, so "+3" is read from the 3 on.
        if (!v.empty() && v[0] == '+') {
            ++begin;
        }
        double out = 0.0;
        auto [end, ec] = std::from_chars(begin, v.data() + v.size(), out);
        // The number must use up the whole value, so "12px" fails although from_chars reads 12
        // from it. The isfinite test is needed because from_chars also accepts "inf" and "nan".
        if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out)) {
            fail("\"" + key + "\" of \"" + tag_ + "\" is not a number: \"" + v + "\"");
        }
        return out;
    }
    // Goes through number(), so "12.0" and "1e2" pass as 12 and 100, while "12.5" is an error. The
    // limit of 1e9 keeps the cast below within a 32-bit int; converting an out-of-range double
    // would be undefined behaviour.
    int integer(const std::string& key, std::optional<int> fallback = std::nullopt) const {
        double v = number(key, fallback ? std::optional<double>(*fallback) : std::nullopt);
        if (v != std::floor(v) || std::fabs(v) > 1e9) {
            fail("\"" + key + "\" of \"" + tag_ + "\" is not a whole number");
        }
        return static_cast<int>(v);
    }
    // Being [[noreturn]], it lets number() use the iterator after the missing-key branch without a
    // further check.
    [[noreturn]] void fail(const std::string& message) const { throw AssetError(file_, line_, message); }
    int line() const { return line_; }

private:
    const std::string& file_;
    int line_;
    std::string tag_;
    std::map<std::string, std::string> values_;
};

// Builds the description from tagged attribute sets, whichever format they came from.
class Builder {
public:
    explicit Builder(const std::string& file) : file_(file) {}

    // Takes one tag at a time and checks only what that tag can show by itself; references between
    // tags wait for finish(), so a char may come before its page.
    void add(const std::string& tag, const Attributes& a) {
        if (tag == "info") {
            haveInfo_ = true;
            d_.face = a.text("face");
            // A missing size becomes 0 here, which finish() later replaces with the line height.
            d_.size = std::fabs(a.number("size", 0.0));
        } else if (tag == "common") {
            haveCommon_ = true;
            d_.lineHeight = a.number("lineHeight");
            // Without "base" the baseline is placed at the bottom of the line, at the full line
            // height.
            d_.base = a.number("base", d_.lineHeight);
            if (d_.lineHeight <= 0) {
                a.fail("\"lineHeight\" must be positive");
            }
        } else if (tag == "page") {
            int id = a.integer("id");
            std::string file = a.text("file");
            if (file.empty()) {
                a.fail("\"page\" without \"file\"");
            }
            // emplace() leaves an existing entry alone and reports false, which is how a second
            // page with the same id is noticed.
            if (!d_.pages.emplace(id, file).second) {
                a.fail("page " + std::to_string(id) + " is given twice");
            }
        } else if (tag == "char") {
            BitmapFontDescription::Char c;
            int id = a.integer("id");
            if (id < 0 || id > 0x10FFFF) {
                a.fail("\"id\" of \"char\" is not a Unicode code point: " + std::to_string(id));
            }
            c.id = static_cast<char32_t>(id);
            c.x = a.integer("x");
            c.y = a.integer("y");
            c.width = a.integer("width");
            c.height = a.integer("height");
            // Only the rectangle in the page image must be non-negative. The offsets and the
            // advance read below may be negative, since they move the glyph or the pen rather than
            // address pixels.
            if (c.x < 0 || c.y < 0 || c.width < 0 || c.height < 0) {
                a.fail("char " + std::to_string(id) + " has a negative place or size");
            }
            c.xOffset = a.integer("xoffset", 0);
            c.yOffset = a.integer("yoffset", 0);
            // A char without "xadvance" moves the pen by its own width, and one without "page" is
            // taken from page 0.
            c.xAdvance = a.integer("xadvance", c.width);
            c.page = a.integer("page", 0);
            // Kept because the page check runs in finish(), when the Attributes of this char are
            // gone.
            c.line = a.line();
            chars_.push_back(c);
        } else if (tag == "kerning") {
            int first = a.integer("first");
            int second = a.integer("second");
            int amount = a.integer("amount");
            if (first < 0 || second < 0) {
                a.fail("kerning with a negative character id");
            }
            // A pair given twice keeps the last amount, in line with how repeated chars are
            // treated.
            d_.kernings[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = amount;
        }
        // "chars", "kernings" (counts) and lines of other tools are not needed.
    }

    // Call it once, after the last add(): it moves the description out and leaves the builder used
    // up.
    BitmapFontDescription finish() {
        if (!haveCommon_) {
            throw AssetError(file_, 0, "no \"common\" line (lineHeight, base) in bitmap font");
        }
        if (d_.pages.empty()) {
            throw AssetError(file_, 0, "no \"page\" line in bitmap font");
        }
        std::set<char32_t> seen;
        for (std::size_t i = 0; i < chars_.size(); ++i) {
            const auto& c = chars_[i];
            // Runs before the duplicate test, so even a definition that a later one replaces must
            // name a known page.
            if (d_.pages.count(c.page) == 0) {
                throw AssetError(file_, c.line,
                                 "char " + std::to_string(c.id) + " is on page " + std::to_string(c.page) +
                                     ", which the file does not name");
            }
            if (!seen.insert(c.id).second) {
                // Later definitions win, as in the generators' own readers.
                for (auto& old : d_.chars) {
                    // The new definition takes the old one's slot. With ids 65, 66, 65 the result
                    // is 65, 66, where 65 holds the data of the third entry, so ids in chars stay
                    // unique.
                    if (old.id == c.id) {
                        old = c;
                    }
                }
                continue;
            }
            d_.chars.push_back(c);
        }
        if (d_.face.empty()) {
            // For "fonts/title.fnt" the face becomes "title".
            d_.face = std::filesystem::path(file_).stem().string();
        }
        // Covers both a missing "info" tag and one whose size is absent or 0, so size ends up
        // positive; lineHeight was checked to be positive in add().
        if (!haveInfo_ || d_.size <= 0) {
            d_.size = d_.lineHeight;
        }
        return std::move(d_);
    }

private:
    const std::string& file_;
    BitmapFontDescription d_;
    // The chars as read, duplicates included, until finish() filters them into the description.
    std::vector<BitmapFontDescription::Char> chars_;
    bool haveInfo_ = false;
    bool haveCommon_ = false;
};

// The carriage return counts as space, so files with CRLF line ends work although lines are split
// at '\n' alone.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

BitmapFontDescription BitmapFontDescription::parse(std::string_view text, const std::string& fileName) {
    // This index is only for peeking. The readers get the full text, byte order mark included, so
    // the offsets they turn into line numbers still fit the file.
    std::size_t i = 0;
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
        i = 3;  // UTF-8 byte order mark
    }
    while (i < text.size() && (isSpace(text[i]) || text[i] == '\n')) {
        ++i;
    }
    if (i < text.size() && text[i] == '<') {
        return parseXml(text, fileName);
    }
    // Empty or blank text also lands here and ends in the error about the missing "common" line.
    return parseText(text, fileName);
}

BitmapFontDescription BitmapFontDescription::parseText(std::string_view text, const std::string& fileName) {
    Builder builder(fileName);
    int lineNumber = 0;
    std::size_t pos = 0;
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        pos = 3;
    }
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        ++lineNumber;
        // For the last line, end is text.size(), so pos moves past it and the loop condition
        // fails. This also ends the loop when that line is blank and the continue below skips the
        // rest of the body.
        pos = end + 1;

        std::size_t i = 0;
        auto skipSpaces = [&] {
            while (i < line.size() && isSpace(line[i])) {
                ++i;
            }
        };
        skipSpaces();
        std::size_t tagStart = i;
        while (i < line.size() && !isSpace(line[i])) {
            ++i;
        }
        std::string tag(line.substr(tagStart, i - tagStart));
        if (tag.empty()) {
            continue;
        }
        // Catches a line that begins with a pair such as size=32, which would otherwise be dropped
        // silently as an unknown tag.
        if (tag.find('=') != std::string::npos) {
            throw AssetError(fileName, lineNumber, "line starts with \"" + tag + "\" instead of a tag");
        }
        Attributes attributes(fileName, lineNumber, tag);
        while (true) {
            skipSpaces();
            if (i >= line.size()) {
                break;
            }
            std::size_t keyStart = i;
            while (i < line.size() && line[i] != '=' && !isSpace(line[i])) {
                ++i;
            }
            std::string key(line.substr(keyStart, i - keyStart));
            // The "=" must follow the key directly: both a bare word and "x =5" are errors.
            if (i >= line.size() || line[i] != '=') {
                throw AssetError(fileName, lineNumber,
                                 "\"" + key + "\" without \"=value\" in \"" + tag + "\" line");
            }
            ++i;  // '='
            std::string value;
            if (i < line.size() && line[i] == '"') {
                // A quoted value may hold spaces and "=" signs, as in face="My Font". There are no
                // escapes: the next quote ends the value.
                std::size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) {
                    throw AssetError(fileName, lineNumber, "unterminated quote after \"" + key + "=\"");
                }
                value = std::string(line.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                // An unquoted value runs to the next space. "x=" therefore stores an empty value,
                // which number() rejects and text() returns as it is.
                std::size_t valueStart = i;
                while (i < line.size() && !isSpace(line[i])) {
                    ++i;
                }
                value = std::string(line.substr(valueStart, i - valueStart));
            }
            attributes.set(std::move(key), std::move(value));
        }
        builder.add(tag, attributes);
        if (end == text.size()) {
            break;
        }
    }
    return builder.finish();
}

BitmapFontDescription BitmapFontDescription::parseXml(std::string_view text, const std::string& fileName) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        // pugixml reports a byte offset, which is turned into a line for the message.
        throw AssetError(fileName, XmlText::lineOfOffset(text, result.offset),
                         std::string("not well-formed XML: ") + result.description());
    }
    pugi::xml_node font = doc.child("font");
    if (!font) {
        throw AssetError(fileName, 1, "XML bitmap font without a <font> root");
    }
    Builder builder(fileName);
    auto lineOf = [&](const pugi::xml_node& node) {
        return XmlText::lineOfOffset(text, node.offset_debug());
    };
    // Element and attribute names serve as tag and keys unchanged, so <char id="65" x="3"/>
    // reaches the builder just like the text line "char id=65 x=3".
    auto addNode = [&](const pugi::xml_node& node) {
        Attributes a(fileName, lineOf(node), node.name());
        for (const auto& attr : node.attributes()) {
            a.set(attr.name(), attr.value());
        }
        builder.add(node.name(), a);
    };
    for (const auto& node : font.children()) {
        std::string name = node.name();
        // These three only group their children, so they are flattened and their own attributes,
        // such as a count, are ignored. Other children of <font>, such as <info> and <common>,
        // carry the data themselves.
        if (name == "pages" || name == "chars" || name == "kernings") {
            for (const auto& child : node.children()) {
                addNode(child);
            }
        } else {
            addNode(node);
        }
    }
    return builder.finish();
}

BitmapFontDescription BitmapFontDescription::fromFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw AssetError(path, 0, "cannot open bitmap font file");
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(text, path);
}

}  // namespace fw
