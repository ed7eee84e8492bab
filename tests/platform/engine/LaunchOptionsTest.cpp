/*
 * Feeds argument lists to the launch option parser and checks the fields it fills or the error it
 * throws. The first test covers accepted switches, the defaults left by an empty list, and
 * switches that affect other options. The second runs a table of refused lists and requires an
 * exception whose text names the switch at fault, so that a user can tell which one to correct.
 */
#include "platform/engine/LaunchOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(LaunchOptionsTest, ParsesEverySwitch) {
    // Two values here test the splitting. --screenshot-at may be repeated and is cut at its first
    // colon, so "120:dir/b:c.png" gives frame 120 and the path "dir/b:c.png", whose own colon
    // stays.
    auto o = fw::LaunchOptions::parse({"--headless",      "--frames",         "120",      "--script",
                                       "taps.txt",        "--screenshot-at",  "60:a.png", "--screenshot-at",
                                       "120:dir/b:c.png", "--seed",           "7",        "--size",
                                       "1280x720",        "--data-dir",       "/tmp/d",   "--app-dir",
                                       "/opt/app",        "--exit-on-screen", "map",      "--services",
                                       "s.json",          "--story",          "--step",   "0.02",
                                       "--test-card",     "--lang",           "zh-CN"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.scriptFile, "taps.txt");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].frame, 120);
    EXPECT_EQ(o.screenshots[1].path, "dir/b:c.png");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.appDir, "/opt/app");
    EXPECT_EQ(o.exitOnScreen, "map");
    EXPECT_EQ(o.servicesFile, "s.json");
    EXPECT_TRUE(o.story);
    EXPECT_EQ(o.language, "zh-CN");
    EXPECT_TRUE(o.testCard);
    EXPECT_DOUBLE_EQ(o.step, 0.02);

    auto d = fw::LaunchOptions::parse({});
    EXPECT_FALSE(d.headless);
    EXPECT_EQ(d.width, 854);
    EXPECT_EQ(d.height, 480);
    EXPECT_FALSE(d.seed.has_value());
    // A headless run without --frames gets 1 frame, so it ends by itself.
    EXPECT_EQ(fw::LaunchOptions::parse({"--headless"}).frames, 1);
    EXPECT_EQ(fw::LaunchOptions::parse({"--show-popup", "ranking"}).showPopup, "ranking");
    EXPECT_EQ(fw::LaunchOptions::parse({"--show-popup", "nubo"}).showPopup, "nubo");
    EXPECT_EQ(d.showPopup, "");
    const auto level = fw::LaunchOptions::parse({"--story-level", "2-7"});
    EXPECT_EQ(level.storyLevel, "2-7");
    EXPECT_TRUE(level.story) << "a story level opens the story mode";
    EXPECT_EQ(d.storyLevel, "");
    EXPECT_EQ(d.render, fw::LaunchOptions::Render::Every);
    // "shots" is accepted together with --headless; the table of refusals below holds the same
    // value without it. "every" needs no such partner.
    EXPECT_EQ(fw::LaunchOptions::parse({"--headless", "--render", "shots"}).render,
              fw::LaunchOptions::Render::Shots);
    EXPECT_EQ(fw::LaunchOptions::parse({"--render", "every"}).render, fw::LaunchOptions::Render::Every);
}

TEST(LaunchOptionsTest, RejectsBadInputNamingTheSwitch) {
    // Each entry pairs the arguments with text the error must contain. Numbers have to be used up
    // whole: "1e5" is no seed although it starts with a digit, and "800x480x2" is no size. Empty
    // parts are refused too, as in "12:" or "1-", and so are language and level values with path
    // or shell characters.
    const std::pair<Args, std::string> cases[] = {
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--size", "800"}, "--size"},
        {{"--size", "0x480"}, "--size"},
        {{"--size", "800x480x2"}, "--size"},
        {{"--screenshot-at", "shot.png"}, "--screenshot-at"},
        {{"--screenshot-at", "12:"}, "--screenshot-at"},
        {{"--seed", "1e5"}, "--seed"},
        {{"--step", "0"}, "--step"},
        {{"--fullscreen"}, "--fullscreen"},
        {{"--lang"}, "--lang"},
        {{"--lang", "f"}, "--lang"},
        {{"--lang", "../fr"}, "--lang"},
        {{"--lang", "fr;rm"}, "--lang"},
        {{"--show-popup"}, "--show-popup"},
        {{"--show-popup", "shop"}, "--show-popup"},
        {{"--story-level"}, "--story-level"},
        {{"--story-level", "1"}, "--story-level"},
        {{"--story-level", "-2"}, "--story-level"},
        {{"--story-level", "1-"}, "--story-level"},
        {{"--story-level", "1-2-3"}, "--story-level"},
        {{"--story-level", "1-../x"}, "--story-level"},
        {{"--headless", "--render"}, "--render"},
        {{"--headless", "--render", "some"}, "--render"},
        {{"--render", "shots"}, "--render"},
        // A forgotten value: the next switch is never taken for it (no folder named "--frames").
        {{"--data-dir", "--frames", "5"}, "--data-dir needs a value, not the switch \"--frames\""},
        {{"--script", "--headless"}, "--script needs a value, not the switch \"--headless\""},
    };
    for (const auto& [args, name] : cases) {
        std::string line;
        for (const auto& a : args) {
            line += a + " ";
        }
        SCOPED_TRACE(line);
        try {
            // Only std::invalid_argument is caught here, so an exception of an unrelated type
            // would escape the loop and fail the test.
            fw::LaunchOptions::parse(args);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // The text may stand anywhere in the message; the last two entries spell out a longer
            // phrase, because two switches are involved and the error must blame the one left
            // without a value.
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

}  // namespace
