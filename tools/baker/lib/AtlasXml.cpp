/*
 * Builds the XML text that tells a reader where each region lies on an atlas page, and writes it
 * to disk. Names and the image path are escaped before they go into attributes, and regions are
 * put in name order so the same input gives the same text.
 */
#include "baker/lib/AtlasXml.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zindo::tools {

std::string AtlasXml::escape(const std::string& text) {
    std::string out;
    // Works character by character on the source text, so the "&" of an inserted entity is not
    // escaped again: "a<b" becomes "a&lt;b".
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string AtlasXml::toXml(const std::string& imagePath, std::vector<AtlasRegion> regions) {
    // Sorts the function's own copy, so the caller's regions keep their order.
    std::sort(regions.begin(), regions.end(),
              [](const AtlasRegion& a, const AtlasRegion& b) { return a.name < b.name; });
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out << "<TextureAtlas imagePath=\"" << escape(imagePath) << "\">\n";
    for (const auto& r : regions) {
        out << "  <SubTexture name=\"" << escape(r.name) << "\" x=\"" << r.rect.x << "\" y=\"" << r.rect.y
            << "\" width=\"" << r.rect.width << "\" height=\"" << r.rect.height << "\" frameX=\"" << r.frameX
            << "\" frameY=\"" << r.frameY << "\" frameWidth=\"" << r.frameWidth << "\" frameHeight=\""
            << r.frameHeight << "\"/>\n";
    }
    out << "</TextureAtlas>\n";
    return out.str();
}

void AtlasXml::write(const std::filesystem::path& path, const std::string& imagePath,
                     const std::vector<AtlasRegion>& regions) {
    // Binary mode keeps line ends as a plain "\n" on every platform, so the file is the same
    // wherever it is baked.
    std::ofstream f(path, std::ios::binary);
    f << toXml(imagePath, regions);
    // Closing before the check flushes the buffer, so a full disk shows up in the stream state
    // too. A file that could not be opened ends in the same error, because the failed state stays
    // set.
    f.close();
    if (!f) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace zindo::tools
