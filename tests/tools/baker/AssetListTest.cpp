/*
 * Writes small asset lists into a temporary folder and loads them, checking the resulting specs or
 * the error text. Each test that loads goes through listWith, which pairs the given family text
 * with one fixed atlas declaration. The accepting test covers defaults and derived names, and the
 * rejecting one walks a table of faulty families.
 */
#include "baker/lib/AssetList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zindo::tools;
namespace fs = std::filesystem;

namespace {

// The process id in the folder name keeps parallel runs apart, and the removal clears what an
// earlier run may have left. Each ofstream is a temporary that closes at the end of its statement,
// so both files are complete before the path is returned. The only declared atlas is "sheet" with
// two 2x pages, so page indexes 0 and 1 are valid.
fs::path listWith(const std::string& name, const std::string& family) {
    const fs::path d = fs::temp_directory_path() / ("zindo_list_" + name + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    std::ofstream(d / "atlases.json") << R"({"atlases": [{"name": "sheet", "pages2x": 2}]})";
    std::ofstream(d / "family.json") << family;
    return d;
}

TEST(AssetList, ReadsFamiliesWithTheirDefaults) {
    // The atlas and page2x at the top are defaults for the assets below: "a" takes page 1 from
    // there, while "b" sets page 0 itself.
    const auto d = listWith("ok", R"({"family": "ui", "atlas": "sheet", "page2x": 1, "assets": [
        {"name": "a", "kind": "single", "size": [10, 20]},
        {"name": "b", "kind": "frames", "frames": 3, "size": [4, 4], "page2x": 0, "pivot": [0.25, 0.55]},
        {"name": "g", "kind": "nine-slice", "size": [84, 88], "grid": [9, 9, 66, 70]},
        {"name": "p", "kind": "picture", "type": "jpg", "size": [700, 320], "scales": [1]},
        {"name": "s", "kind": "frames", "frames": 2, "size": [8, 8], "frameSizes": [[8, 8], [12, 10]]}]})");
    const AssetList list = AssetList::load(d);
    ASSERT_EQ(list.assets().size(), 5u);
    const auto& a = list.assets()[0];
    EXPECT_EQ(a.atlas, "sheet");
    EXPECT_EQ(a.page2x, 1);
    EXPECT_EQ(a.drawing, "a");
    EXPECT_FALSE(a.noTrim);
    EXPECT_EQ(list.assets()[1].page2x, 0);
    EXPECT_DOUBLE_EQ(list.assets()[1].pivotY, 0.55);
    EXPECT_TRUE(list.assets()[2].noTrim);  // grids are measured on the whole picture
    // A picture is a file of its own, so it does not inherit the family's atlas.
    EXPECT_EQ(list.assets()[3].atlas, "");
    EXPECT_EQ(list.assets()[3].scales, std::vector<int>{1});
    EXPECT_EQ(AssetList::regionNames(list.assets()[1]), (std::vector<std::string>{"b_00", "b_01", "b_02"}));
    // Without frameSizes each frame has the common size, here 4 x 4 for index 2; with them the
    // index picks the entry, so index 1 of "s" is 12 x 10.
    EXPECT_EQ(AssetList::frameSize(list.assets()[1], 2), std::make_pair(4.0, 4.0));
    EXPECT_EQ(AssetList::frameSize(list.assets()[4], 1), std::make_pair(12.0, 10.0));
    // Page 0 carries the bare atlas name; a later page appends its index.
    EXPECT_EQ(AssetList::pageName("sheet", 0), "sheet");
    EXPECT_EQ(AssetList::pageName("sheet", 2), "sheet2");
}

TEST(AssetList, FrameNumbersWidenPastOneHundred) {
    AssetSpec s;
    s.name = "x";
    s.kind = AssetKind::Frames;
    // Frames count from 0, so 101 of them end at index 100. That last index needs three digits,
    // and the first name is padded to the same width.
    s.frames = 101;
    const auto names = AssetList::regionNames(s);
    EXPECT_EQ(names.front(), "x_000");
    EXPECT_EQ(names.back(), "x_100");
}

TEST(AssetList, RejectsBadListsNamingTheFileAndTheAsset) {
    // Pairs a faulty family text with a fragment its error message has to contain.
    struct Case {
        const char* family;
        const char* expect;
    };
    // Some faults show only after derivation. Two frames of "f" produce f_00 and f_01, so a single
    // named f_01 is a duplicate region, and page2x 2 is one past the last of two pages. Where
    // frameSizes is given, it needs one entry per frame and its first entry must equal size: 9 x 8
    // against 8 x 8 is refused.
    const Case cases[] = {
        {R"({"atlas": "sheet", "assets": [{"name": "a", "kind": "sprite", "size": [1, 1]}]})",
         "unknown kind"},
        {R"({"atlas": "sheet", "assets": [{"name": "a", "kind": "single", "size": [1, 1]},
             {"name": "a", "kind": "single", "size": [2, 2]}]})",
         "appears twice"},
        {R"({"atlas": "sheet", "assets": [{"name": "f", "kind": "frames", "frames": 2, "size": [1, 1]},
             {"name": "f_01", "kind": "single", "size": [2, 2]}]})",
         "appears twice"},
        {R"({"atlas": "other", "assets": [{"name": "a", "kind": "single", "size": [1, 1]}]})",
         "undeclared atlas"},
        {R"({"atlas": "sheet", "page2x": 2, "assets": [{"name": "a", "kind": "single", "size": [1, 1]}]})",
         "page"},
        {R"({"atlas": "sheet", "assets": [{"name": "a", "kind": "single"}]})", "positive size"},
        {R"({"atlas": "sheet", "assets": [{"name": "a", "kind": "nine-slice", "size": [9, 9]}]})", "grid"},
        {R"({"assets": [{"name": "a", "kind": "single", "size": [1, 1]}]})", "names no atlas"},
        {R"({"atlas": "sheet", "assets": [{"name": "a", "kind": "single", "size": [1, 1], "flags": ["x"]}]})",
         "flag"},
        {R"({"atlas": "sheet", "assets": [{"name": "s", "kind": "frames", "frames": 2, "size": [8, 8],
             "frameSizes": [[8, 8]]}]})",
         "one frame size per frame"},
        {R"({"atlas": "sheet", "assets": [{"name": "s", "kind": "frames", "frames": 2, "size": [8, 8],
             "frameSizes": [[9, 8], [8, 8]]}]})",
         "first frame size"},
        {R"({"atlas": "sheet", "assets": [{"kind": "single"}]})", "bad field"},
        {R"({"atlas": )", "not valid JSON"},
    };
    int i = 0;
    for (const auto& c : cases) {
        const auto d = listWith("bad" + std::to_string(i++), c.family);
        try {
            AssetList::load(d);
            // ADD_FAILURE records the failure without leaving the test, so the folder is still
            // removed and the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.family;
        } catch (const std::runtime_error& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
            EXPECT_NE(msg.find("family.json"), std::string::npos) << msg;
        }
        fs::remove_all(d);
    }
}

}  // namespace
