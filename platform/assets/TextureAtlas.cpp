/*
 * Turns an atlas XML into named region textures that share one image texture. parse() checks each
 * region by itself and yields a Description in image pixels; the constructor then compares the
 * regions with the real image, divides them by the texture's scale and creates the sub-textures
 * through addRegion(). Splitting the two steps lets the XML be read before the image is at hand.
 * Look-ups by prefix go through getNames(), which picks and orders names with NameOrder.
 */
#include "platform/assets/TextureAtlas.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/assets/AssetError.h"
#include "platform/assets/NameOrder.h"
#include "platform/assets/XmlText.h"

namespace fw {

namespace {

// Ignores case, so "TRUE" counts as true; other text, including the empty string of a missing
// attribute, is false.
bool parseBool(const char* text) {
    std::string v(text);
    std::transform(v.begin(), v.end(), v.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return v == "true" || v == "1" || v == "yes";
}

}  // namespace

TextureAtlas::Description TextureAtlas::parse(std::string_view xml, const std::string& fileName) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        throw AssetError(fileName, XmlText::lineOfOffset(xml, result.offset),
                         std::string("not well-formed XML: ") + result.description());
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "TextureAtlas") {
        throw AssetError(fileName, root ? XmlText::lineOfOffset(xml, root.offset_debug()) : 1,
                         "the root element is <" + std::string(root.name()) + ">, not <TextureAtlas>");
    }
    Description d;
    d.imagePath = root.attribute("imagePath").value();
    for (const auto& node : root.children("SubTexture")) {
        int line = XmlText::lineOfOffset(xml, node.offset_debug());
        Region r;
        // Stored so that the constructor can still name the line when a region turns out not to
        // fit the image.
        r.line = line;
        r.name = node.attribute("name").value();
        if (r.name.empty()) {
            throw AssetError(fileName, line, "<SubTexture> without a name");
        }
        // Missing optional attributes read as 0, but one that is present and malformed is an error
        // even when optional.
        auto number = [&](const char* key, bool required) -> double {
            pugi::xml_attribute a = node.attribute(key);
            if (!a) {
                if (required) {
                    throw AssetError(fileName, line, "SubTexture \"" + r.name + "\" without \"" + key + "\"");
                }
                return 0.0;
            }
            auto v = XmlText::number(a.value());
            if (!v) {
                throw AssetError(fileName, line,
                                 "\"" + std::string(key) + "\" of SubTexture \"" + r.name +
                                     "\" is not a number: \"" + a.value() + "\"");
            }
            return *v;
        };
        r.region =
            Rectangle(number("x", true), number("y", true), number("width", true), number("height", true));
        if (r.region.x < 0 || r.region.y < 0 || r.region.width < 0 || r.region.height < 0) {
            throw AssetError(fileName, line, "SubTexture \"" + r.name + "\" has a negative place or size");
        }
        if (r.region.width == 0 || r.region.height == 0) {
            throw AssetError(fileName, line, "SubTexture \"" + r.name + "\" has a zero size");
        }
        double frameWidth = number("frameWidth", false);
        double frameHeight = number("frameHeight", false);
        // A frame exists only when both of its sizes are positive; otherwise frameX and frameY are
        // not even read. Their sign is not checked, so negative frame offsets are kept.
        if (frameWidth > 0 && frameHeight > 0) {
            r.frame = Rectangle(number("frameX", false), number("frameY", false), frameWidth, frameHeight);
        }
        r.rotated = parseBool(node.attribute("rotated").value());
        d.regions.push_back(std::move(r));
    }
    return d;
}

TextureAtlas::Description TextureAtlas::parseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw AssetError(path, 0, "cannot open atlas region file");
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(text, path);
}

// Starts an atlas without regions; they are added one by one with addRegion().
TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, const Description& description,
                           const std::string& fileName)
    : texture_(std::move(texture)) {
    if (!texture_) {
        throw AssetError(fileName, 0, "atlas without a texture");
    }
    // Regions are written in image pixels, while width() and height() are divided by the scale.
    // With scale 2 and a width of 512 the image has 1024 pixels, and a region at x = 100 becomes x
    // = 50. A scale that is not positive counts as 1, which also keeps the divisions below valid.
    double scale = texture_->scale() > 0 ? texture_->scale() : 1.0;
    double pixelWidth = texture_->width() * scale;
    double pixelHeight = texture_->height() * scale;
    constexpr double kSlack = 0.5;  // rounding of tools that write fractions
    for (const auto& r : description.regions) {
        // With 1024 pixels, a right edge at 1024.5 still passes and one at 1024.6 is an error. The
        // left and top edges were already checked in parse().
        if (r.region.x + r.region.width > pixelWidth + kSlack ||
            r.region.y + r.region.height > pixelHeight + kSlack) {
            throw AssetError(fileName, r.line,
                             "SubTexture \"" + r.name + "\" lies outside its image (" +
                                 std::to_string(static_cast<int>(pixelWidth)) + " x " +
                                 std::to_string(static_cast<int>(pixelHeight)) + " pixels)");
        }
        Rectangle region(r.region.x / scale, r.region.y / scale, r.region.width / scale,
                         r.region.height / scale);
        std::optional<Rectangle> frame;
        if (r.frame) {
            frame = Rectangle(r.frame->x / scale, r.frame->y / scale, r.frame->width / scale,
                              r.frame->height / scale);
        }
        // Regions are added in file order, so when a name occurs twice the later one stays.
        addRegion(r.name, region, frame, r.rotated);
    }
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> names;
    // Names sharing a prefix are neighbours in byte order, so the scan starts at the first
    // candidate and may stop at the first name without the prefix. A map sorted in another way
    // would break this.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        // The empty prefix needs its own case: isFrameOf() would accept only names made up of
        // digits and underscores, whereas here it means all names.
        if (prefix.empty() || NameOrder::isFrameOf(it->first, prefix)) {
            names.push_back(it->first);
        }
    }
    // The map's order puts "run10" before "run2"; sorting with NameOrder puts the frames in
    // playing order.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NameOrder::less(a, b); });
    return names;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // The names come straight from the map, so the look-ups find their entries, and the textures
    // keep the sorted order.
    for (const auto& name : getNames(prefix)) {
        out.push_back(getTexture(name));
    }
    return out;
}

// The region and frame are expected in the texture's scaled units, not in image pixels. A name
// already in use is replaced, and holders of the old texture keep it alive through their own
// handles.
void TextureAtlas::addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame,
                             bool rotated) {
    auto texture = Texture::fromTexture(texture_, region, frame, rotated);
    texture->setName(name);
    textures_[name] = std::move(texture);
}

void TextureAtlas::removeRegion(std::string_view name) {
    // Removing an unknown name does nothing. The search comes first because std::map::erase takes
    // a key of another type, such as string_view, only from C++23 on.
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        textures_.erase(it);
    }
}

}  // namespace fw
