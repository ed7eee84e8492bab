/*
 * Checks the two rules that turn a list of texture names into an animation: which names belong to
 * a prefix, and in what order they play. Membership is a table of name, prefix and expected
 * answer. Order is checked by sorting a shuffled list with the comparison and matching the whole
 * result, then by comparing two names that differ only in a leading zero.
 */
#include "platform/assets/NameOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fw {
namespace {

TEST(NameOrderTest, FrameSuffixDecidesMembership) {
    struct Case {
        const char* name;
        const char* prefix;
        bool member;
    };
    // What follows the prefix may be nothing, or digits with underscores before them, as in
    // "_01_02". A letter in the rest makes it another animation, so "character_01" doesn't take in
    // the "cry" frames; an underscore with no digits after it fails, and case counts.
    const Case cases[] = {
        {"coin_explode2", "coin_explode", true},
        {"coin_explode10", "coin_explode", true},
        {"zindo_idle_0001", "zindo_idle", true},
        {"zindo_idle", "zindo_idle", true},
        {"wheel_01_02", "wheel", true},
        {"character_01_cry0001", "character_01", false},
        {"character_01_cry_0001", "character_01", false},
        {"character_01_cry_0001", "character_01_cry", true},
        {"mini_coin_big", "mini_coin", false},
        {"mini_coin_", "mini_coin", false},
        {"coin", "coin_explode", false},
        {"Coin1", "coin", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameOrder::isFrameOf(c.name, c.prefix), c.member) << c.name << " / " << c.prefix;
    }
}

TEST(NameOrderTest, SortsNumbersAsNumbers) {
    std::vector<std::string> names = {
        "coin_explode10", "coin_explode2", "coin_explode1", "coin_explode03", "a",
        "coin",           "coin_explode",  "b2c10",         "b2c9",           "b10c1"};
    // std::sort needs a strict ordering. Digit runs compare by value: "b2c9" comes before "b2c10"
    // because 2 equals 2 and then 9 is less than 10, and "03" falls between 2 and 10.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return NameOrder::less(a, b); });
    const std::vector<std::string> expected = {"a",
                                               "b2c9",
                                               "b2c10",
                                               "b10c1",
                                               "coin",
                                               "coin_explode",
                                               "coin_explode1",
                                               "coin_explode2",
                                               "coin_explode03",
                                               "coin_explode10"};
    EXPECT_EQ(names, expected);
    // Equal as numbers but different texts still order one way only.
    EXPECT_NE(NameOrder::less("f01", "f1"), NameOrder::less("f1", "f01"));
}

}  // namespace
}  // namespace fw
