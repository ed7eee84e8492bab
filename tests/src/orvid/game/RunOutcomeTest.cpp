// What a death and a restart offer, by the revives taken, the game count and the upgrade levels.
#include <gtest/gtest.h>

#include "orvid/game/RunOutcome.h"

namespace zindo::orvid {
namespace {

TEST(RunOutcomeTest, RevivePriceAndVideoByRevivesTaken) {
    struct Case {
        int count;
        int price;
        bool video;
    };
    // The price climbs with the revives already taken and stays at 1000 from the third on, so a
    // larger count must not run past the last price. The video is offered for the first revive
    // only.
    const Case cases[] = {{0, 150, true},   {1, 300, false},  {2, 600, false}, {3, 1000, false},
                          {4, 1000, false}, {5, 1000, false}, {6, 1000, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(RunOutcome::revivePrice(c.count), c.price) << c.count;
        EXPECT_EQ(RunOutcome::offersVideo(c.count), c.video) << c.count;
    }
}

TEST(RunOutcomeTest, UpgradeOfferByGameCountAndLevels) {
    using U = RunOutcome::Upgrade;
    struct Case {
        int numGame;
        int diamond;
        int magnet;
        U offer;
    };
    // In these cases an offer comes when the game count leaves 2 on division by 5: 2, 7, 12 and
    // 17. The diamond upgrade goes first while its level is 0, even with the magnet at 3; then the
    // magnet at level 0. With both started there is no offer.
    const Case cases[] = {
        {2, 0, 0, U::Diamond}, {2, 1, 0, U::Magnet},  {2, 1, 1, U::None},    {2, 0, 3, U::Diamond},
        {3, 0, 0, U::None},    {7, 0, 0, U::Diamond}, {12, 5, 0, U::Magnet}, {5, 0, 0, U::None},
        {0, 0, 0, U::None},    {1, 0, 0, U::None},    {4, 0, 0, U::None},    {17, 2, 2, U::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunOutcome::upgradeOffer(c.numGame, c.diamond, c.magnet), c.offer)
            << c.numGame << " " << c.diamond << " " << c.magnet;
    }
}

}  // namespace
}  // namespace zindo::orvid
