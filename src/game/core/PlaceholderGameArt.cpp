/*
 * Answers a picture request by asking the asset manager whether it holds the name: if so the
 * request passes to the wrapped art, otherwise a flat square or disc is painted. Colour and
 * outline come from the name alone, so a missing texture looks the same on each run. Painted
 * textures are kept in a map by name, which serves both as cache and as the source of
 * placeholderNames. Text goes straight to the wrapped art.
 */
#include "game/core/PlaceholderGameArt.h"

#include <cmath>
#include <vector>

#include "game/core/MovieClipGameClip.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"

namespace zindo {

namespace {

constexpr int SIZE = 40;

// The tests run in order and the first match wins, so a name starting with "zindo" that also
// contains "coin" gets 0xFF7A1A.
std::uint32_t colourOf(const std::string& name) {
    if (name.rfind("zindo", 0) == 0) {
        return 0xFF7A1A;
    }
    if (name.find("coin") != std::string::npos) {
        return 0xFFD23C;
    }
    if (name.find("diamond") != std::string::npos) {
        return 0x5AD8FF;
    }
    if (name.find("Wall") != std::string::npos) {
        return 0x7A5230;
    }
    if (name.find("TNT") != std::string::npos || name.find("pike") != std::string::npos) {
        return 0xD9363E;
    }
    // An FNV-1a hash of the name; the unsigned multiplication wraps, which is well defined.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
    }
    // Setting bit 0x40 in each channel keeps it at 64 or more, so a hash of 0 still gives the
    // visible grey 0x404040.
    return 0x404040 | (hash & 0xBFBFBF);
}

// The fragment "heel" leaves out the first letter, so both "Wheel" and "wheel" match.
bool round(const std::string& name) {
    return name.find("heel") != std::string::npos || name.find("face") != std::string::npos ||
           name.find("coin") != std::string::npos || name.rfind("zindo", 0) == 0;
}

}  // namespace

PlaceholderGameArt::PlaceholderGameArt(const fw::AssetManager& assets, IGameArt& real)
    : assets_(assets), real_(real) {}

std::shared_ptr<fw::Texture> PlaceholderGameArt::placeholder(const std::string& name) {
    // The lookup creates an empty slot for a new name, and filling it through the reference stores
    // the texture for later calls.
    auto& texture = placeholders_[name];
    if (!texture) {
        const std::uint32_t colour = colourOf(name);
        const bool disc = round(name);
        std::vector<std::uint8_t> pixels(SIZE * SIZE * 4);
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                // Distances run from pixel centre to tile centre. The corner pixel is at (-19.5,
                // -19.5), about 27.6 away and beyond the radius of 20, so on a disc it becomes
                // transparent.
                const double dx = x + 0.5 - SIZE / 2.0;
                const double dy = y + 0.5 - SIZE / 2.0;
                const bool inside = !disc || std::hypot(dx, dy) <= SIZE / 2.0;
                auto* p = &pixels[static_cast<std::size_t>((y * SIZE + x) * 4)];
                p[0] = static_cast<std::uint8_t>(colour >> 16);
                p[1] = static_cast<std::uint8_t>(colour >> 8);
                p[2] = static_cast<std::uint8_t>(colour);
                p[3] = inside ? 255 : 0;
            }
        }
        texture = fw::Texture::fromPixels(SIZE, SIZE, pixels);
    }
    return texture;
}

std::vector<std::string> PlaceholderGameArt::placeholderNames() const {
    std::vector<std::string> names;
    for (const auto& [name, texture] : placeholders_) {
        names.push_back(name);
    }
    return names;
}

std::shared_ptr<fw::DisplayObject> PlaceholderGameArt::image(const std::string& textureName) {
    // An empty name is left to the wrapped art, so it never enters the placeholder map.
    if (textureName.empty() || assets_.getTexture(textureName)) {
        return real_.image(textureName);
    }
    auto picture = std::make_shared<fw::Image>(placeholder(textureName));
    // Flat colours need no filtering.
    picture->setSmoothing(false);
    if (textureName.rfind("mini_", 0) == 0) {
        picture->setScale(0.5);  // a coin is 20 across
    }
    return picture;
}

std::shared_ptr<IGameClip> PlaceholderGameArt::clip(const std::string& texturePrefix, double fps) {
    if (!assets_.getTextures(texturePrefix).empty()) {
        return real_.clip(texturePrefix, fps);
    }
    auto movie = std::make_shared<fw::MovieClip>(
        std::vector<std::shared_ptr<fw::Texture>>{placeholder(texturePrefix)}, fps > 0 ? fps : 12);
    return std::make_shared<MovieClipGameClip>(movie);
}

std::shared_ptr<fw::DisplayObject> PlaceholderGameArt::text(const std::string& text, double width,
                                                            double height, const std::string& fontName,
                                                            double fontSize, std::uint32_t color) {
    return real_.text(text, width, height, fontName, fontSize, color);
}

}  // namespace zindo
