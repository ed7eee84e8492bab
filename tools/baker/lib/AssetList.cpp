/*
 * Reads a folder of JSON files into one checked list of atlases and assets. Each file is parsed in
 * name order, its file-wide defaults are applied to its assets, and each asset is checked on its
 * own before it joins the list. Checks that span files, such as declared atlases and unique names,
 * run only after the last file is read, so an asset may name an atlas declared in a later file.
 * The first error throws and no partial list is returned. The small static helpers at the end turn
 * an entry into frame sizes and region names, and are shared with the baker.
 */
#include "baker/lib/AssetList.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace zindo::tools {

namespace {

using nlohmann::json;

// Marked noreturn because callers go straight on to use what they have just checked, as parseKind
// does with its iterator.
[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + what);
}

// The spellings here must match those of kindName, which turns a kind back into text for error
// messages. A new kind has to be added in both.
AssetKind parseKind(const std::filesystem::path& file, const std::string& name, const std::string& kind) {
    static const std::map<std::string, AssetKind> kinds{
        {"single", AssetKind::Single},        {"frames", AssetKind::Frames},
        {"nine-slice", AssetKind::NineSlice}, {"three-slice", AssetKind::ThreeSlice},
        {"picture", AssetKind::Picture},      {"font", AssetKind::Font},
        {"sound", AssetKind::Sound}};
    auto it = kinds.find(kind);
    if (it == kinds.end()) {
        fail(file, "asset \"" + name + "\" has the unknown kind \"" + kind + "\"");
    }
    return it->second;
}

// The assets folder above the list folder (which may be written with a trailing separator).
std::filesystem::path assetsFolderOf(std::filesystem::path listFolder) {
    // With a trailing separator, "assets/list/" has no filename and its parent is only
    // "assets/list", so one step up is taken first. Both "assets/list" and "assets/list/" then
    // give "assets".
    if (!listFolder.has_filename()) {
        listFolder = listFolder.parent_path();
    }
    return listFolder.parent_path();
}

// The code points of a UTF-8 text (a malformed byte is taken as it stands).
void addCodePoints(const std::string& text, std::set<char32_t>& out) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the sequence length: 110 means 2 bytes, 1110 means 3,
        // 11110 means 4. Anything else, including a continuation byte met out of place, counts as
        // a single byte.
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text is read as one byte, which keeps text[i + k]
        // below inside the string.
        if (i + length > text.size()) {
            length = 1;
        }
        // The mask drops the length bits of the lead byte, and each further byte then adds its low
        // 6 bits. For the bytes C3 A9, C3 & 1F is 3, and (3 << 6) | 29 gives E9, which is "é".
        char32_t code = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.insert(code);
        i += length;
    }
}

// Every text (object value, array item) of a JSON document.
void addTexts(const json& value, std::set<char32_t>& out) {
    if (value.is_string()) {
        addCodePoints(value.get<std::string>(), out);
    } else if (value.is_structured()) {
        // Iterating over a JSON object yields its values, so keys add no characters. Numbers,
        // booleans and nulls match neither branch and are skipped.
        for (const auto& item : value) {
            addTexts(item, out);
        }
    }
}

// The kinds that are packed onto atlas pages, as opposed to those that become files of their own.
// AtlasBaker.cpp holds its own copy of this test, and the two must agree.
bool isRegion(AssetKind k) {
    return k == AssetKind::Single || k == AssetKind::Frames || k == AssetKind::NineSlice ||
           k == AssetKind::ThreeSlice;
}

}  // namespace

const char* AssetList::kindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Single:
            return "single";
        case AssetKind::Frames:
            return "frames";
        case AssetKind::NineSlice:
            return "nine-slice";
        case AssetKind::ThreeSlice:
            return "three-slice";
        case AssetKind::Picture:
            return "picture";
        case AssetKind::Font:
            return "font";
        case AssetKind::Sound:
            return "sound";
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers that check
    // for it can warn when a new kind is left out.
    return "?";
}

AssetList AssetList::load(const std::filesystem::path& folder) {
    AssetList list;
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(folder)) {
        throw std::runtime_error("the asset list folder " + folder.string() + " does not exist");
    }
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().extension() == ".json") {
            files.push_back(e.path());
        }
    }
    // Directory iteration has no defined order. Sorting makes the order of the list, and which of
    // two duplicates gets reported, the same on every run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        json doc;
        try {
            doc = json::parse(in);
        } catch (const json::exception& ex) {
            fail(file, std::string("not valid JSON: ") + ex.what());
        }
        if (!doc.is_object()) {
            fail(file, "the top level must be an object");
        }
        // The calls to fail inside this block throw std::runtime_error, which the handler below
        // does not catch, so their messages pass through unchanged. Only a missing field or a
        // wrong JSON type ends up as "bad field".
        try {
            for (const auto& a : doc.value("atlases", json::array())) {
                AtlasSpec entry{a.at("name").get<std::string>(), a.value("pages2x", 1)};
                if (entry.pages2x < 1) {
                    fail(file, "atlas \"" + entry.name + "\" needs at least one page at scale 2");
                }
                list.atlases_.push_back(entry);
            }
            // These four are the file's defaults. The family name falls back to the file name
            // without its extension, so "ui.json" gives "ui". Family and pending hold for the
            // whole file, while an asset can override atlas and page2x.
            const std::string family = doc.value("family", file.stem().string());
            const bool pending = doc.value("pending", false);
            const std::string atlas = doc.value("atlas", "");
            const int page2x = doc.value("page2x", 0);
            for (const auto& a : doc.value("assets", json::array())) {
                AssetEntry s;
                s.name = a.at("name").get<std::string>();
                s.kind = parseKind(file, s.name, a.at("kind").get<std::string>());
                s.family = family;
                s.file = file.filename().string();
                s.pending = pending;
                s.drawing = a.value("drawing", s.name);
                // The file's atlas is passed on only to regions, so a picture, font or sound in
                // the same file does not pick up an atlas it has no use for.
                s.atlas = a.value("atlas", isRegion(s.kind) ? atlas : std::string());
                s.page2x = a.value("page2x", page2x);
                if (a.contains("size")) {
                    s.width = a.at("size").at(0).get<double>();
                    s.height = a.at("size").at(1).get<double>();
                }
                if (a.contains("pivot")) {
                    s.pivotX = a.at("pivot").at(0).get<double>();
                    s.pivotY = a.at("pivot").at(1).get<double>();
                }
                s.frames = a.value("frames", 1);
                // at() throws when a size has fewer than two numbers, and that is reported as a
                // bad field. The number of sizes is checked further down, once the kind and the
                // frame count are known.
                for (const auto& f : a.value("frameSizes", json::array())) {
                    s.frameSizes.emplace_back(f.at(0).get<double>(), f.at(1).get<double>());
                }
                for (const auto& f : a.value("flags", json::array())) {
                    // An unknown flag is an error rather than being ignored, so a misspelt
                    // "notrim" cannot quietly leave an asset trimmed.
                    if (f.get<std::string>() == "notrim") {
                        s.noTrim = true;
                    } else {
                        fail(file, "asset \"" + s.name + "\" has the unknown flag " + f.dump());
                    }
                }
                s.grid = a.value("grid", std::vector<double>{});
                // Given without a dot: the baker puts the dot in front when it builds the file
                // name, and it chooses the JPEG writer for "jpg" and "jpeg".
                s.type = a.value("type", std::string("png"));
                s.scales = a.value("scales", std::vector<int>{1, 2});
                s.source = a.value("source", "");
                s.fallback = a.value("fallback", "");
                s.fontSize = a.value("fontSize", 0);
                s.outline = a.value("outline", 0.0);
                if (s.kind == AssetKind::Font) {
                    // A set, because texts and ranges may overlap. It also hands the characters
                    // over in ascending order, so extraChars comes out sorted and without
                    // duplicates.
                    std::set<char32_t> chars;
                    for (const auto& name : a.value("texts", std::vector<std::string>{})) {
                        // Text paths start at the assets folder, one level above the list folder,
                        // and not at the list file that names them.
                        const auto textFile = assetsFolderOf(folder) / name;
                        std::ifstream in(textFile);
                        if (!in) {
                            fail(file, "font \"" + s.name + "\" cannot read its texts " + textFile.string());
                        }
                        // A text file that is not valid JSON throws here and is caught by the "bad
                        // field" handler below, so the message names the list file and not the
                        // text file.
                        addTexts(json::parse(in), chars);
                    }
                    for (const auto& range : a.value("ranges", std::vector<std::vector<unsigned>>{})) {
                        // Both ends are included: [65, 67] adds 65, 66 and 67, and [65, 65] adds
                        // one character.
                        if (range.size() != 2 || range[0] > range[1]) {
                            fail(file, "font \"" + s.name + "\" has a range that is not [first, last]");
                        }
                        for (unsigned c = range[0]; c <= range[1]; ++c) {
                            chars.insert(static_cast<char32_t>(c));
                        }
                    }
                    // Line breaks and other controls are never drawn.
                    for (char32_t c : chars) {
                        if (c >= 0x20 && c != 0xAD && c != 0x7F) {
                            s.extraChars.push_back(c);
                        }
                    }
                }
                if (isRegion(s.kind) || s.kind == AssetKind::Picture) {
                    if (s.width <= 0 || s.height <= 0) {
                        fail(file, "asset \"" + s.name + "\" needs a positive size");
                    }
                }
                if (isRegion(s.kind) && s.atlas.empty()) {
                    fail(file, "region \"" + s.name + "\" names no atlas");
                }
                if (s.kind == AssetKind::Frames && s.frames < 1) {
                    fail(file, "frame list \"" + s.name + "\" needs at least one frame");
                }
                // Frame sizes are all or nothing. A list with "frames": 3 gives either no sizes,
                // and every frame has the asset's size, or exactly 3.
                if (!s.frameSizes.empty()) {
                    if (s.kind != AssetKind::Frames || static_cast<int>(s.frameSizes.size()) != s.frames) {
                        fail(file, "asset \"" + s.name + "\" needs one frame size per frame");
                    }
                    for (const auto& [w, h] : s.frameSizes) {
                        if (w <= 0 || h <= 0) {
                            fail(file, "asset \"" + s.name + "\" has a frame size that is not positive");
                        }
                    }
                    // Code that reads only width and height thus gets the true size of frame 0.
                    // The comparison is exact, so the JSON must give the same numbers in both
                    // places.
                    if (s.frameSizes.front() != std::make_pair(s.width, s.height)) {
                        fail(file, "asset \"" + s.name + "\": the first frame size must be the asset's size");
                    }
                }
                if (s.kind == AssetKind::NineSlice && s.grid.size() != 4) {
                    fail(file, "nine-slice \"" + s.name + "\" needs a grid of x, y, width, height");
                }
                if (s.kind == AssetKind::ThreeSlice && s.grid.size() != 2) {
                    fail(file, "three-slice \"" + s.name + "\" needs a grid of fixed, stretchable");
                }
                if (s.kind == AssetKind::NineSlice || s.kind == AssetKind::ThreeSlice) {
                    s.noTrim = true;  // the grid is measured on the untrimmed picture
                }
                if (s.kind == AssetKind::Font && (s.source.empty() || s.fontSize <= 0)) {
                    fail(file, "font \"" + s.name + "\" needs a source and a fontSize");
                }
                list.assets_.push_back(std::move(s));
            }
        } catch (const nlohmann::json::exception& ex) {
            fail(file, std::string("bad field: ") + ex.what());
        }
    }
    // Cross checks: known atlases, valid pages, names unique per atlas and per kind of file.
    std::set<std::string> atlasNames;
    for (const auto& a : list.atlases_) {
        if (!atlasNames.insert(a.name).second) {
            throw std::runtime_error("the atlas \"" + a.name + "\" is declared twice");
        }
    }
    std::map<std::string, std::set<std::string>> regionsByAtlas;
    std::set<std::string> others;
    for (const auto& s : list.assets_) {
        if (isRegion(s.kind)) {
            // The pointer refers into list.atlases_. It stays good because the list is complete by
            // now and no atlas is added during this loop.
            const AtlasSpec* atlas = list.atlas(s.atlas);
            if (atlas == nullptr) {
                fail(s.file, "region \"" + s.name + "\" names the undeclared atlas \"" + s.atlas + "\"");
            }
            // Pages count from 0, so an atlas with pages2x of 2 accepts page2x 0 and 1.
            if (s.page2x < 0 || s.page2x >= atlas->pages2x) {
                fail(s.file, "region \"" + s.name + "\" names a page that atlas \"" + s.atlas + "\" lacks");
            }
            // Names are compared after frame lists are expanded, so a frame list "star" clashes
            // with a single asset called "star_00". The check covers the whole atlas and not one
            // page, because at scale 1 the baker puts all pages of an atlas together.
            for (const auto& r : regionNames(s)) {
                if (!regionsByAtlas[s.atlas].insert(r).second) {
                    fail(s.file, "the region \"" + r + "\" appears twice in atlas \"" + s.atlas + "\"");
                }
            }
        } else {
            // The kind is part of the key, so a picture and a sound may share a name while two
            // sounds may not.
            const std::string key = std::string(kindName(s.kind)) + ":" + s.name;
            if (!others.insert(key).second) {
                fail(s.file, "the " + std::string(kindName(s.kind)) + " \"" + s.name + "\" appears twice");
            }
        }
    }
    return list;
}

// Returns null for an unknown name. The pointer refers to an element of this list and must not
// outlive it.
const AtlasSpec* AssetList::atlas(const std::string& name) const {
    for (const auto& a : atlases_) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

std::pair<double, double> AssetList::frameSize(const AssetEntry& entry, int frame) {
    // A frame number outside the listed sizes falls back to the asset's own size. An entry without
    // frame sizes takes that path for every frame.
    if (frame >= 0 && frame < static_cast<int>(entry.frameSizes.size())) {
        return entry.frameSizes[static_cast<std::size_t>(frame)];
    }
    return {entry.width, entry.height};
}

std::vector<std::string> AssetList::regionNames(const AssetEntry& entry) {
    // The other kinds yield exactly one name, the asset's own, whatever their frames field says.
    // The baker draws one picture per name returned here.
    if (entry.kind != AssetKind::Frames) {
        return {entry.name};
    }
    // Numbering starts at 0, so 100 frames still fit two digits, "_00" to "_99". With 101 frames
    // every number gets three, "_000" to "_100", which keeps alphabetical order equal to play
    // order.
    const int digits = entry.frames > 100 ? 3 : 2;
    std::vector<std::string> out;
    for (int i = 0; i < entry.frames; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "_%0*d", digits, i);
        out.push_back(entry.name + buf);
    }
    return out;
}

std::string AssetList::pageName(const std::string& atlas, int page) {
    return page == 0 ? atlas : atlas + std::to_string(page);
}

}  // namespace zindo::tools
