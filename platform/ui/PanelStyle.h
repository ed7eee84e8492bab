#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Rectangle.h"
#include "platform/display/Texture.h"

namespace fw {

// The look of the panels the framework draws over the game (alerts, ad placeholders). Without textures
// they are drawn with flat rectangles in these colours; the application may hand its own nine-slice
// panel and button pictures. An empty font name draws with the registry's fallback font.
struct PanelStyle {
    std::string fontName;
    double titleSize = 24;
    double messageSize = 18;
    double buttonSize = 20;

    std::uint32_t veilColor = 0x000000;
    double veilAlpha = 0.5;
    std::uint32_t outlineColor = 0x3B2A4A;
    std::uint32_t panelColor = 0xFFF7E6;
    std::uint32_t headerColor = 0xFF9F43;
    std::uint32_t titleColor = 0xFFFFFF;
    std::uint32_t messageColor = 0x3B2A4A;
    std::uint32_t buttonColor = 0x5CC75B;
    std::uint32_t buttonLipColor = 0x3E9E46;
    std::uint32_t buttonLabelColor = 0xFFFFFF;

    // Optional pictures: the panel as a nine-slice image cut by `panelGrid`, and the button's up skin.
    std::shared_ptr<Texture> panelTexture;
    std::optional<Rectangle> panelGrid;
    std::shared_ptr<Texture> buttonTexture;

    // The placeholder ad's texts (the stand-in has no translation table of its own).
    std::string interstitialLabel = "Advertisement";
    std::string rewardedVideoLabel = "Rewarded video";
    std::uint32_t adBackgroundColor = 0x3B2A4A;
    std::uint32_t adAccentColor = 0x4AA8FF;
};

}  // namespace fw
