// Checks the baked application folder against the asset list and the manifests: every texture, frame
// list, picture, font and sound the list names exists at both scales, and every manifest entry names a
// file that exists. Families still marked pending in the list are skipped (and reported).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "baker/lib/AssetList.h"
#include "baker/lib/FontBaker.h"
#include "baker/lib/ImageFile.h"
#include "platform/assets/BitmapFontDescription.h"
#include "platform/assets/NameOrder.h"
#include "platform/assets/TextureAtlas.h"

namespace fs = std::filesystem;
using namespace zindo::tools;

namespace {

// Both roots come from macros that the build has to define. The first points at the baked output,
// the second at the source lists it is checked against.
const fs::path kApp = ZINDO_APP_DIR;
const fs::path kList = fs::path(ZINDO_SOURCE_DIR) / "assets" / "list";

// These kinds are looked up by name on an atlas page. Pictures, fonts and sounds are files of
// their own and have separate tests.
bool isRegion(AssetKind k) {
    return k == AssetKind::Single || k == AssetKind::Frames || k == AssetKind::NineSlice ||
           k == AssetKind::ThreeSlice;
}

// The asset manager's own rule decides what a frame list picks up.
bool inFrameList(const std::string& prefix, const std::string& name) {
    // The argument order turns round here: the rule takes the region name first and the prefix
    // second.
    return fw::NameOrder::isFrameOf(name, prefix);
}

// A file that is missing or can't be parsed gives an empty set, which the callers report as a
// missing page. Being a set, it also folds repeated names into one.
std::set<std::string> readRegions(const fs::path& xml) {
    std::set<std::string> names;
    pugi::xml_document doc;
    if (!doc.load_file(xml.c_str())) {
        return names;
    }
    for (auto sub : doc.child("TextureAtlas").children("SubTexture")) {
        names.insert(sub.attribute("name").value());
    }
    return names;
}

std::string scaleDir(int s) {
    return std::to_string(s) + "x";
}

// Loads the list and sorts it into what is pending and what must exist, then offers cached
// look-ups into the baked atlas pages. GoogleTest builds a new fixture for each test, so neither
// the list nor the cache is shared between tests.
class BakedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = AssetList::load(kList);
        for (const auto& s : list.assets()) {
            // Pending is decided per asset. One pending asset is enough to have its family noted,
            // yet the finished assets of that family are still checked, because the tests ask each
            // asset and not the family set.
            if (s.pending) {
                pendingFamilies.insert(s.family);
            } else if (isRegion(s.kind)) {
                readyAtlases.insert(s.atlas);
            }
        }
        for (const auto& f : pendingFamilies) {
            std::cout << "[ note ] family still pending, not checked: " << f << "\n";
        }
    }
    // Parses a page on first use and keeps its names, including the empty set of an unreadable
    // page. The returned reference stays valid while further pages are added, since std::map does
    // not move its elements.
    const std::set<std::string>& page(int scale, const std::string& name) {
        auto key = std::make_pair(scale, name);
        auto it = pages.find(key);
        if (it == pages.end()) {
            it = pages.emplace(key, readRegions(kApp / "textures" / scaleDir(scale) / (name + ".xml"))).first;
        }
        return it->second;
    }
    // Gives (-1, -1) when the file, the region or the attributes are missing: pugixml passes empty
    // nodes through, and as_int falls back to its default. No real size is negative, so the
    // comparison in the caller then fails.
    std::pair<int, int> frameSize(int scale, const std::string& pageName, const std::string& region) {
        pugi::xml_document doc;
        doc.load_file((kApp / "textures" / scaleDir(scale) / (pageName + ".xml")).c_str());
        auto sub = doc.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", region.c_str());
        return {sub.attribute("frameWidth").as_int(-1), sub.attribute("frameHeight").as_int(-1)};
    }
    AssetList list;
    std::set<std::string> pendingFamilies;
    std::set<std::string>
        readyAtlases;  // atlases holding at least one drawn region: all their pages must exist
    // Keyed by scale and page name, because the same page name occurs at both scales.
    std::map<std::pair<int, std::string>, std::set<std::string>> pages;
};

TEST_F(BakedAssetsTest, EveryListedRegionIsOnItsPageAtBothScalesWithItsFrameCount) {
    for (const auto& s : list.assets()) {
        if (s.pending || !isRegion(s.kind)) {
            continue;
        }
        for (int scale : {1, 2}) {
            // At 1x an atlas is a single page under its bare name. At 2x it may be split, and
            // page2x says which page holds the asset.
            const std::string pageName = scale == 1 ? s.atlas : AssetList::pageName(s.atlas, s.page2x);
            const auto& regions = page(scale, pageName);
            // Stopping here avoids one failure for each region of a page that isn't there at all.
            ASSERT_FALSE(regions.empty()) << "no atlas page " << pageName << " at " << scale << "x";
            for (const auto& r : AssetList::regionNames(s)) {
                EXPECT_TRUE(regions.count(r)) << r << " missing from " << pageName << " at " << scale << "x";
            }
            // Every untrimmed frame is its listed size in pixels of that scale.
            const auto names = AssetList::regionNames(s);
            for (int f = 0; f < static_cast<int>(names.size()); ++f) {
                const auto frame = frameSize(scale, pageName, names[static_cast<std::size_t>(f)]);
                const auto [w, h] = AssetList::frameSize(s, f);
                // Listed sizes may be fractional and are rounded up after scaling: a width of 10.5
                // needs 11 pixels at 1x and 21 at 2x.
                EXPECT_EQ(frame.first, static_cast<int>(std::ceil(w * scale)))
                    << names[f] << " at " << scale << "x";
                EXPECT_EQ(frame.second, static_cast<int>(std::ceil(h * scale)))
                    << names[f] << " at " << scale << "x";
            }
            // Counts what a look-up by this name would collect from the whole page, not just the
            // asset's own regions. A foreign region that matches the prefix raises the count above
            // s.frames, and a missing frame lowers it. For the other kinds the count isn't
            // compared.
            int inList = 0;
            for (const auto& r : regions) {
                inList += inFrameList(s.name, r) ? 1 : 0;
            }
            if (s.kind == AssetKind::Frames) {
                EXPECT_EQ(inList, s.frames)
                    << "frame list " << s.name << " on " << pageName << " at " << scale << "x";
            }
        }
    }
}

TEST_F(BakedAssetsTest, TheOneScaleOnePageHoldsEveryNameOfTheScaleTwoPages) {
    for (const auto& a : list.atlases()) {
        // An atlas whose regions are all pending has no pages to compare yet.
        if (!readyAtlases.count(a.name)) {
            continue;
        }
        std::set<std::string> all2x;
        for (int p = 0; p < a.pages2x; ++p) {
            const auto& regions = page(2, AssetList::pageName(a.name, p));
            EXPECT_FALSE(regions.empty()) << "2x page " << p << " of " << a.name << " is missing or empty";
            for (const auto& r : regions) {
                // insert reports false for a name already seen, which means that two 2x pages
                // carry the same region and a look-up by name would be ambiguous.
                EXPECT_TRUE(all2x.insert(r).second) << r << " is on two 2x pages of " << a.name;
            }
        }
        // Whole sets are compared, so a region present only at 1x fails just like one present only
        // at 2x.
        EXPECT_EQ(page(1, a.name), all2x) << a.name;
    }
}

TEST_F(BakedAssetsTest, PicturesExistAtTheirScalesWithTheirPixelSize) {
    for (const auto& s : list.assets()) {
        if (s.pending || s.kind != AssetKind::Picture) {
            continue;
        }
        // A picture lists its own scales, unlike regions and fonts, which are expected at both.
        // One listed with scales [1] needs no 2x file.
        for (int scale : s.scales) {
            const fs::path p = kApp / "textures" / scaleDir(scale) / (s.name + "." + s.type);
            ASSERT_TRUE(fs::exists(p)) << p;
            // The file is decoded, so its true pixel size is compared. A type other than jpg is
            // read as PNG.
            const Raster r = s.type == "jpg" ? ImageFile::readJpeg(p) : ImageFile::readPng(p);
            // Rounded up after scaling, by the same rule as the atlas frames.
            EXPECT_EQ(r.width(), static_cast<int>(std::ceil(s.width * scale))) << p;
            EXPECT_EQ(r.height(), static_cast<int>(std::ceil(s.height * scale))) << p;
        }
    }
}

TEST_F(BakedAssetsTest, FontsExistAtBothScalesUnderTheirRoleNameWithTheFrenchGlyphs) {
    for (const auto& s : list.assets()) {
        if (s.pending || s.kind != AssetKind::Font) {
            continue;
        }
        for (int scale : {1, 2}) {
            const fs::path dir = kApp / "fonts" / scaleDir(scale);
            std::ifstream in(dir / (s.name + ".fnt"));
            // An ifstream that failed to open tests as false, so this is the check that the
            // description file exists.
            ASSERT_TRUE(in) << s.name << " at " << scale << "x";
            std::set<unsigned> ids;
            std::string line, face, pageFile;
            while (std::getline(in, line)) {
                std::smatch m;
                // The caret ties each pattern to the start of its line, and the space after "char"
                // keeps the "chars count=" line from being taken for a glyph.
                if (std::regex_search(line, m, std::regex("^info face=\"([^\"]*)\""))) {
                    face = m[1];
                } else if (std::regex_search(line, m, std::regex("^page id=0 file=\"([^\"]*)\""))) {
                    pageFile = m[1];
                } else if (std::regex_search(line, m, std::regex("^char id=([0-9]+)"))) {
                    ids.insert(static_cast<unsigned>(std::stoul(m[1])));
                }
            }
            // The face has to be the role name from the list, not the name of the typeface the
            // font was drawn from.
            EXPECT_EQ(face, s.name);
            EXPECT_TRUE(fs::exists(dir / pageFile)) << pageFile;
            // Only the presence of each character is asked for, so a font may hold more than this
            // set.
            for (char32_t c : FontBaker::frenchCharset()) {
                EXPECT_TRUE(ids.count(static_cast<unsigned>(c)))
                    << s.name << " lacks U+" << std::hex << static_cast<unsigned>(c);
            }
        }
    }
}

TEST_F(BakedAssetsTest, SoundsExistOnceTheAudioFolderIsBaked) {
    // GTEST_SKIP leaves the test at once and reports it as skipped, so a folder without audio
    // counts neither as a pass nor as a failure.
    if (!fs::is_directory(kApp / "audio")) {
        GTEST_SKIP() << "no audio folder baked yet";
    }
    for (const auto& s : list.assets()) {
        if (s.kind == AssetKind::Sound && !s.pending) {
            EXPECT_TRUE(fs::exists(kApp / "audio" / (s.name + ".mp3"))) << s.name;
        }
    }
}

// Every entry of both manifests names a file of the baked folder.
TEST_F(BakedAssetsTest, EveryManifestEntryNamesAnExistingFile) {
    // Without an audio folder the sound entries are passed over, while the textures in the same
    // manifests are still checked.
    const bool audio = fs::is_directory(kApp / "audio");
    std::map<std::string, std::pair<std::string, int>> pageOwner;  // page -> (atlas, page index)
    for (const auto& a : list.atlases()) {
        for (int p = 0; p < a.pages2x; ++p) {
            // Maps each page name back to its atlas, because a manifest names pages and the list
            // names atlases. For an atlas "sheet" with three pages, "sheet" leads to index 0 and
            // "sheet2" to index 2.
            pageOwner[AssetList::pageName(a.name, p)] = {a.name, p};
        }
    }
    for (const char* file : {"manifest.json", "manifest_story.json"}) {
        std::ifstream in(kApp / "data" / file);
        ASSERT_TRUE(in) << file << " was not copied into data/";
        const auto doc = nlohmann::json::parse(in);
        for (const auto& [group, entries] : doc.items()) {
            // A group whose name ends in "_2x" is checked at that scale alone. The length test
            // comes first because size() is unsigned: for a shorter name, size() - 3 would wrap to
            // a huge position and compare would throw.
            const bool only2x = group.size() > 3 && group.compare(group.size() - 3, 3, "_2x") == 0;
            for (const auto& e : entries) {
                const std::string name = e.at("name").get<std::string>();
                // Sound and music entries have no scale, so they are settled here and never reach
                // the texture checks below.
                if (e.value("sound", false) || e.value("music", false)) {
                    if (audio) {
                        EXPECT_TRUE(fs::exists(kApp / "audio" / (name + "." + e.value("type", "mp3"))))
                            << file << " " << group << " " << name;
                    }
                    continue;
                }
                std::vector<int> scales = only2x ? std::vector<int>{2} : std::vector<int>{1, 2};
                if (e.value("atlas", false)) {
                    // This has to stop the test: the look-ups below use operator[], which would
                    // quietly add an unknown name as page 0 of an atlas with an empty name.
                    ASSERT_TRUE(pageOwner.count(name))
                        << file << " " << group << ": unknown atlas page " << name;
                    // Pages after the first exist only at 2x, so a group that lists one must be a
                    // 2x group. Narrowing the scales afterwards keeps a misplaced entry from also
                    // being reported for a missing 1x file.
                    if (pageOwner[name].second > 0) {
                        EXPECT_TRUE(only2x) << file << " " << group << ": " << name << " exists only at 2x";
                        scales = {2};
                    }
                    if (!readyAtlases.count(pageOwner[name].first)) {
                        std::cout << "[ note ] " << file << " " << group << ": " << name
                                  << " belongs to an atlas not drawn yet\n";
                        continue;
                    }
                    for (int s : scales) {
                        // A page is usable only as a pair: the picture and the XML that gives its
                        // regions.
                        for (const char* ext : {".png", ".xml"}) {
                            EXPECT_TRUE(fs::exists(kApp / "textures" / scaleDir(s) / (name + ext)))
                                << file << " " << group << " " << name << ext << " at " << s << "x";
                        }
                    }
                } else {
                    // An entry that is neither sound nor atlas must be a listed picture. A pending
                    // one counts as known but its file isn't asked for yet, so a misspelt name
                    // fails while an undrawn picture does not.
                    bool known = false;
                    for (const auto& s : list.assets()) {
                        if (s.kind == AssetKind::Picture && s.name == name) {
                            known = true;
                            if (!s.pending) {
                                for (int sc : scales) {
                                    // The extension comes from the manifest entry, with png as its
                                    // default, so a type that disagrees with the baked file shows
                                    // up here as a missing file.
                                    EXPECT_TRUE(fs::exists(kApp / "textures" / scaleDir(sc) /
                                                           (name + "." + e.value("type", "png"))))
                                        << file << " " << group << " " << name;
                                }
                            }
                        }
                    }
                    EXPECT_TRUE(known) << file << " " << group << ": " << name << " is not in the asset list";
                }
            }
        }
    }
}

// List-level rules that keep the name look-ups sound, whatever has been drawn yet.
TEST_F(BakedAssetsTest, NoFrameListPicksUpAnotherAssetsRegions) {
    // Built from the list alone and with pending assets included, so a clash of names is found
    // before anything is drawn.
    std::map<std::string, std::vector<std::string>> regionsByAtlas;
    for (const auto& s : list.assets()) {
        if (isRegion(s.kind)) {
            for (const auto& r : AssetList::regionNames(s)) {
                regionsByAtlas[s.atlas].push_back(r);
            }
        }
    }
    for (const auto& s : list.assets()) {
        if (!isRegion(s.kind)) {
            continue;
        }
        const auto own = AssetList::regionNames(s);
        // An asset's own regions are exempt, since its list is meant to match them; what is left
        // in the atlas must not match its name.
        const std::set<std::string> mine(own.begin(), own.end());
        for (const auto& r : regionsByAtlas[s.atlas]) {
            if (!mine.count(r)) {
                EXPECT_FALSE(inFrameList(s.name, r)) << "the list " << s.name << " would pick up " << r;
            }
        }
    }
}

TEST_F(BakedAssetsTest, RegionNamesAreUniqueAcrossTheAtlasesLoadedTogether) {
    // Each inner list is a group of atlases whose names must not clash. "gamesheet" stands in
    // both, so its names have to differ from those of all the others, while "orvidsheet" and
    // "storysheet" may share a name.
    const std::vector<std::vector<std::string>> together{{"orvidsheet", "gamesheet", "levelsheet"},
                                                         {"storysheet", "gamesheet", "homesheet"}};
    for (const auto& set : together) {
        std::map<std::string, std::string> seen;
        for (const auto& s : list.assets()) {
            if (!isRegion(s.kind) || std::find(set.begin(), set.end(), s.atlas) == set.end()) {
                continue;
            }
            for (const auto& r : AssetList::regionNames(s)) {
                // emplace leaves an existing entry alone, so on a clash it->second still names the
                // atlas that had the region first.
                auto [it, fresh] = seen.emplace(r, s.atlas);
                EXPECT_TRUE(fresh) << r << " is in " << it->second << " and " << s.atlas;
            }
        }
    }
}

// The engine's readers take every baked region file and font as they are.
TEST_F(BakedAssetsTest, TheEngineReadersLoadEveryBakedAtlasAndFont) {
    // Counted so that empty folders can't pass: without files the loops below would check nothing.
    int atlases = 0, fonts = 0;
    for (int scale : {1, 2}) {
        for (const auto& e : fs::directory_iterator(kApp / "textures" / scaleDir(scale))) {
            if (e.path().extension() != ".xml") {
                continue;
            }
            const auto d = fw::TextureAtlas::parseFile(e.path().string());
            // The image path in the XML is resolved against the XML's own folder, so a page and
            // its picture must lie side by side.
            const Raster image = ImageFile::readPng(e.path().parent_path() / d.imagePath);
            for (const auto& r : d.regions) {
                // The frame is optional in the parsed region and is dereferenced below, so the
                // test must stop when it is absent.
                ASSERT_TRUE(r.frame.has_value()) << r.name;
                EXPECT_FALSE(r.rotated) << r.name;
                EXPECT_LE(r.region.x + r.region.width, image.width()) << r.name;
                EXPECT_LE(r.region.y + r.region.height, image.height()) << r.name;
                // The trimmed picture lies inside its frame.
                EXPECT_LE(-r.frame->x + r.region.width, r.frame->width) << r.name;
                // The frame offset is negative or zero, so its negation is the cut margin. With
                // frame y -4, height 3 and frame height 12, 4 + 3 = 7 stays within 12.
                EXPECT_LE(-r.frame->y + r.region.height, r.frame->height) << r.name;
            }
            ++atlases;
        }
        for (const auto& e : fs::directory_iterator(kApp / "fonts" / scaleDir(scale))) {
            if (e.path().extension() != ".fnt") {
                continue;
            }
            const auto f = fw::BitmapFontDescription::fromFile(e.path().string());
            // The face inside the file and the file's own name have to agree.
            EXPECT_EQ(f.face, e.path().stem().string());
            // at(0) throws if the description lists no page, which GoogleTest reports as a failure
            // of this test.
            EXPECT_TRUE(fs::exists(e.path().parent_path() / f.pages.at(0)));
            EXPECT_GE(f.chars.size(), FontBaker::frenchCharset().size());
            ++fonts;
        }
    }
    EXPECT_GT(atlases, 0);
    EXPECT_GT(fonts, 0);
}

}  // namespace
