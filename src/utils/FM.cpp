/*
 * Derives fonts and the default text renderer from the current language, with deviceFontFor as the
 * one table behind both. Font lookups read the language at each call, but the renderer is stored,
 * so setTextRenderer has to be called again after a language change. The stored choice is passed
 * to the handler, if one is set.
 */
#include "utils/FM.h"

#include "utils/FrontEndTexts.h"

namespace zindo {

namespace {

// The device font of a language drawn with device fonts, empty for the bitmap-font languages.
std::string deviceFontFor(const std::string& language) {
    // Codes are compared exactly: a variant not listed here, such as "zh-HK", counts as a
    // bitmap-font language.
    if (language == "zh" || language == "zh-CN" || language == "zh-TW") {
        return "Heiti SC Medium";
    }
    if (language == "ko") {
        return "STHeitiK-Medium";
    }
    if (language == "ja") {
        return "STHeitiJ-Medium";
    }
    if (language == "pl" || language == "cs") {
        return "Verdana";
    }
    return {};
}

}  // namespace

FM::FM() {
    // No handler can exist yet, so the choice is only stored; chosen_ makes setTextRendererHandler
    // pass it on later. For other languages chosen_ stays false.
    if (usesDeviceFont(getLanguage())) {
        renderer_ = TextRenderer::DeviceFont;
        chosen_ = true;
    }
}

FM& FM::instance() {
    static FM fm;
    return fm;
}

bool FM::usesDeviceFont(const std::string& language) {
    return !deviceFontFor(language).empty();
}

void FM::applyRenderer(TextRenderer renderer) {
    renderer_ = renderer;
    chosen_ = true;
    if (handler_) {
        handler_(renderer_);
    }
}

void FM::setTextRenderer() {
    applyRenderer(usesDeviceFont(getLanguage()) ? TextRenderer::DeviceFont : TextRenderer::Bitmap);
}

void FM::setTextRendererHandler(std::function<void(TextRenderer)> handler) {
    handler_ = std::move(handler);
    // An empty handler is accepted and simply stops the notifications.
    if (handler_ && chosen_) {
        handler_(renderer_);
    }
}

std::string FM::getFont(const std::string& fontName) const {
    const std::string language = getLanguage();
    std::string device = deviceFontFor(language);
    // A device font replaces the requested name altogether; only bitmap fonts keep it, with "_ru"
    // added for Russian. textFormat repeats this choice, so change both together.
    if (!device.empty()) {
        return device;
    }
    if (language == "ru") {
        return fontName + "_ru";
    }
    return fontName;
}

FM::TextFormat FM::textFormat(const std::string& font, double size, std::uint32_t color,
                              const std::string& align) const {
    TextFormat format;
    format.size = size;
    format.color = color;
    format.align = align;
    const std::string language = getLanguage();
    std::string device = deviceFontFor(language);
    if (!device.empty()) {
        format.font = device;
        // Device fonts are set bold; bitmap fonts keep the default weight.
        format.bold = true;
        format.deviceFont = true;
    } else {
        format.font = language == "ru" ? font + "_ru" : font;
    }
    return format;
}

std::string FM::getLanguage() const {
    return FrontEndTexts::language();
}

}  // namespace zindo
