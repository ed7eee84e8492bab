#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <random>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "orvid/data/ZindoDataManager.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/ManualTimeSource.h"
#include "support/ScratchFolder.h"

namespace zindo::orvid {
namespace {

// A child process buys and saves in a loop (each purchase moves the balance and the run counter together,
// in one save) and is killed at a random moment. Whatever the moment, the next start loads a state that
// is the one before or after some save: never a mix, never older than what an earlier start found.
TEST(ZindoDataManagerCrashTest, KilledWhileSavingLeavesTheOldOrTheNewState) {
    zindo::test::ScratchFolder dir("zindo_crash");
    fw::ManualTimeSource clock{1766700000000};
    std::mt19937 pick(20261226);  // fixed seed: the same kill moments on every run
    std::uniform_int_distribution<int> delayUs(0, 15000);

    std::int32_t lastSeen = -1;
    int grew = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ZindoDataManager store(std::make_shared<fw::LocalStorage>(dir.path()), clock);
            store.regenerateLocalState();
            bool told = false;
            for (;;) {
                store.commitGoldChange(1,
                                       {UpdateRequest(ZindoDataState::GAME_PLAYED, store.getNumGame() + 1)});
                if (!told) {
                    // One save is done: the parent may now kill at any moment of the following ones,
                    // however slow this machine is.
                    const char byte = 1;
                    [[maybe_unused]] const auto written = ::write(ready[1], &byte, 1);
                    ::close(ready[1]);
                    told = true;
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child saved once";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayUs(pick)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        ZindoDataManager store(std::make_shared<fw::LocalStorage>(dir.path()), clock);
        const bool loaded = store.regenerateLocalState();
        if (lastSeen >= 0) {
            ASSERT_TRUE(loaded) << "a state was saved before";
        }
        EXPECT_FALSE(store.getRecoveryReport()) << *store.getRecoveryReport();
        EXPECT_EQ(store.getGoldAmount(), ZindoDataState::DEFAULT_GOLD + store.getNumGame());
        EXPECT_GE(store.getNumGame(), lastSeen);
        grew += store.getNumGame() > lastSeen ? 1 : 0;
        lastSeen = store.getNumGame();
    }
    EXPECT_EQ(grew, 25) << "every round saved at least once before the kill";
}

}  // namespace
}  // namespace zindo::orvid
