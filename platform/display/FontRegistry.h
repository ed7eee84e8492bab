#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/BitmapFont.h"

namespace fw {

// The bitmap fonts text fields find by name. The asset manager registers every font it loads under its
// face name. A text field asking for a name that is not registered uses the fallback font (set by the
// application, e.g. its regular font; otherwise the first registered name in alphabetical order), so a
// text given a device font name ("Verdana") still shows.
class FontRegistry {
public:
    static void add(const std::string& name, std::shared_ptr<BitmapFont> font);
    // Removes the name; when `only` is given, only if that font is the one registered.
    static void remove(std::string_view name, const BitmapFont* only = nullptr);
    static void clear();
    // The font of the name, or nullptr.
    static std::shared_ptr<BitmapFont> get(std::string_view name);
    // The font of the name, else the fallback, else nullptr (no font at all).
    static std::shared_ptr<BitmapFont> resolve(std::string_view name);
    static void setFallback(std::string name);
    // A registered font other than `besides` that has a glyph for the code point (the fallback font
    // first, then by name), or nullptr.
    static std::shared_ptr<BitmapFont> withGlyph(char32_t id, const BitmapFont* besides = nullptr);
    static std::vector<std::string> names();
    // Bumped by every change, so text fields know to lay out again.
    static unsigned version();

private:
    static std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>>& fonts();
    static std::string& fallback();
    static unsigned& versionRef();
};

}  // namespace fw
