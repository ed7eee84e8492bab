/*
 * Maps names to shared fonts for the whole process and picks a substitute when a name is missing.
 * The map, the fallback name and the change counter are function-local statics, created on first
 * use, so no start-up order between source files matters. Changes raise the counter, and users
 * compare version() with the value they last saw. Nothing here locks, so calls from several
 * threads must not overlap.
 */
#include "platform/display/FontRegistry.h"

#include <set>

#include "platform/log/LogChannel.h"

namespace fw {

namespace {

// Each missing name is told once: a label asking for it every frame does not flood the log.
void reportMissing(std::string_view name, const char* what) {
    static std::set<std::string, std::less<>> told;
    if (told.find(name) != told.end()) {
        return;
    }
    // Remembered by name alone for the life of the process, so only the first reason given for a
    // name is logged.
    told.emplace(name);
    static const LogChannel log("FontRegistry");
    log.error("no font named \"" + std::string(name) + "\" is loaded; " + what);
}

}  // namespace

std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>>& FontRegistry::fonts() {
    static std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>> map;
    return map;
}

std::string& FontRegistry::fallback() {
    static std::string name;
    return name;
}

unsigned& FontRegistry::versionRef() {
    static unsigned v = 0;
    return v;
}

void FontRegistry::add(const std::string& name, std::shared_ptr<BitmapFont> font) {
    if (!font) {
        return;
    }
    fonts()[name] = std::move(font);
    ++versionRef();
}

void FontRegistry::remove(std::string_view name, const BitmapFont* only) {
    auto it = fonts().find(name);
    // The pointer test lets an owner withdraw its own font without removing a newer one registered
    // under the same name.
    if (it != fonts().end() && (only == nullptr || it->second.get() == only)) {
        fonts().erase(it);
        ++versionRef();
    }
}

void FontRegistry::clear() {
    // The fallback name is kept, so a font added under it later serves as the fallback again.
    fonts().clear();
    ++versionRef();
}

std::shared_ptr<BitmapFont> FontRegistry::get(std::string_view name) {
    auto it = fonts().find(name);
    return it == fonts().end() ? nullptr : it->second;
}

std::shared_ptr<BitmapFont> FontRegistry::resolve(std::string_view name) {
    if (auto font = get(name)) {
        return font;
    }
    // The fallback is stored as a name and looked up each time, so it may be set before its font
    // is loaded.
    if (auto font = get(fallback())) {
        if (!name.empty()) {
            reportMissing(name, "its texts use the fallback font");
        }
        return font;
    }
    if (fonts().empty()) {
        reportMissing(name, "no font is loaded at all, its texts stay empty");
        return nullptr;
    }
    if (!name.empty()) {
        reportMissing(name, "its texts use another font");
    }
    return fonts().begin()->second;
}

void FontRegistry::setFallback(std::string name) {
    fallback() = std::move(name);
    ++versionRef();
}

std::shared_ptr<BitmapFont> FontRegistry::withGlyph(char32_t id, const BitmapFont* besides) {
    auto has = [&](const std::shared_ptr<BitmapFont>& font) {
        // Compares fonts, not names, so a font registered under two names is passed over under
        // both.
        return font && font.get() != besides && font->glyph(id) != nullptr;
    };
    if (auto font = get(fallback()); has(font)) {
        return font;
    }
    for (const auto& [name, font] : fonts()) {
        if (has(font)) {
            return font;
        }
    }
    return nullptr;
}

std::vector<std::string> FontRegistry::names() {
    std::vector<std::string> out;
    for (const auto& [name, font] : fonts()) {
        out.push_back(name);
    }
    return out;
}

unsigned FontRegistry::version() {
    return versionRef();
}

}  // namespace fw
