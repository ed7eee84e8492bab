/*
 * Checks the static rules that decide what happens when a story level is finished: how many stars
 * the coins earn, where the next button leads, and what follows a world's closing comics. Tables
 * of inputs go straight to GameScreen's static functions, so no stage or screen is built.
 */
#include <gtest/gtest.h>

#include <string>

#include "screens/GameScreen.h"

namespace zindo::story {
namespace {

TEST(StoryGameScreen, StarsAreTheWholeThirdsOfTheCoinsCollected) {
    // The thirds are rounded down: 6 of 10 is 1.8 thirds and earns 1 star, 7 of 10 is 2.1 and
    // earns 2. A total of zero must give 0 and not divide by it.
    const struct {
        int collected, total, stars;
    } cases[] = {
        {0, 0, 0}, {0, 10, 0}, {3, 10, 0}, {4, 10, 1},   {6, 10, 1},   {7, 10, 2},   {9, 10, 2},  {10, 10, 3},
        {1, 3, 1}, {2, 3, 2},  {3, 3, 3},  {33, 100, 0}, {34, 100, 1}, {67, 100, 2}, {12, 10, 3}, {-1, 10, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameScreen::starsFor(c.collected, c.total), c.stars) << c.collected << "/" << c.total;
    }
}

TEST(StoryGameScreen, NextLeadsToTheGridTheWorldsEndOrTheNextLevelInPlace) {
    using R = GameScreen::NextRoute;
    // A next id equal to the current one means that no standard level follows.
    const struct {
        const char* what;
        bool bonus;
        int current, next;
        R route;
    } cases[] = {
        {"a standard level with one after it", false, 2, 3, R::InPlace},
        {"bonus levels passed over", false, 2, 5, R::InPlace},
        {"after a bonus level, whatever follows", true, 4, 5, R::LevelGrid},
        {"after a bonus level at the world's end", true, 7, 7, R::LevelGrid},
        {"the world's last standard level", false, 7, 7, R::EndOfWorld},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameScreen::nextRoute(c.bonus, c.current, c.next), c.route) << c.what;
    }
}

TEST(StoryGameScreen, TheWorldsEndPlaysClosingComicsAndMovesOnExceptOnTheLastWorld) {
    EXPECT_TRUE(GameScreen::showsEndComics("end1"));
    EXPECT_TRUE(GameScreen::showsEndComics("endGame"));
    EXPECT_FALSE(GameScreen::showsEndComics("intro2"));
    EXPECT_FALSE(GameScreen::showsEndComics(""));
    EXPECT_FALSE(GameScreen::showsEndComics("theend"));
    // The last world stays put: world 2 of 3 leads to 2, not 3.
    const struct { int world, worlds, next; } cases[] = {{0, 3, 1}, {1, 3, 2}, {2, 3, 2}, {0, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameScreen::worldAfterEndComics(c.world, c.worlds), c.next)
            << c.world << " of " << c.worlds;
    }
}

}  // namespace
}  // namespace zindo::story
