#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zindo {

// Font choice by language: the bitmap fonts of the application for most languages, fonts of the device
// for Chinese, Japanese, Korean, Polish and Czech. Reads the running front end's language (FrontEndTexts) at
// every call.
class FM {
public:
    enum class TextRenderer { Bitmap, DeviceFont };

    // A text format for the labels of the UI component set.
    struct TextFormat {
        std::string font;
        double size = 0;
        std::uint32_t color = 0xFFFFFF;
        std::string align = "left";
        bool bold = false;
        bool deviceFont = false;  // true: a device font drawn by the device-font renderer
    };

    FM(const FM&) = delete;
    FM& operator=(const FM&) = delete;

    // Made on first use; at creation, a language with device fonts switches the default text renderer
    // to the device-font renderer (other languages keep the component set's own default).
    static FM& instance();

    // Sets the default text renderer for the current language.
    void setTextRenderer();
    std::string getFont(const std::string& fontName) const;
    TextFormat textFormat(const std::string& font, double size, std::uint32_t color = 0xFFFFFF,
                          const std::string& align = "left") const;
    std::string getLanguage() const;
    void init() {}

    // Whether a language is drawn with device fonts.
    static bool usesDeviceFont(const std::string& language);

    // The UI component set listens here for the default text renderer. A handler set after a choice was
    // made hears that choice at once; until then the component set keeps its own default.
    void setTextRendererHandler(std::function<void(TextRenderer)> handler);
    TextRenderer defaultTextRenderer() const { return renderer_; }

private:
    FM();
    void applyRenderer(TextRenderer renderer);

    TextRenderer renderer_ = TextRenderer::Bitmap;
    bool chosen_ = false;
    std::function<void(TextRenderer)> handler_;
};

}  // namespace zindo
