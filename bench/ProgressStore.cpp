// How much the progress layer costs where the game calls it often: counting a collected coin toward its
// achievement (every coin of a run), and saving the player's state (every purchase, reward and checkpoint).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "achievement/PlayCenterHandler.h"
#include "orvid/achievement/ZindoOrvidAchievement.h"
#include "orvid/data/ZindoDataManager.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/services/GameServices.h"

namespace {

// A signed-in game service that answers the achievement load at once.
class InstantGameServices : public fw::GameServices {
public:
    bool isSupported() const override { return true; }
    void signIn() override {}
    bool isSignedIn() const override { return true; }
    // The event is dispatched before this call returns, so a listener has to be registered on
    // events beforehand to hear it. No waiting for a real service enters the timings.
    void loadAchievements() override {
        fw::GameServiceEvent event;
        event.type = fw::GameServiceEvent::kAchievementsLoaded;
        events.dispatch(event);
    }
    // This and the increment below do nothing, so the benchmark measures the game's own counting
    // and sending, without any cost of a service behind it.
    void unlockAchievement(const std::string&) override {}
    void incrementAchievement(const std::string&, int) override {}
    void showAchievements() override {}
    void submitScore(const std::string&, std::int64_t) override {}
    void showLeaderboard(const std::string&) override {}
    fw::RatePrompt* ratePrompt() override { return nullptr; }
};

// Gives a new, empty folder whose name ends in the process id, so two benchmark processes running
// at once don't share files: in process 4321, "zindo_bench_coin" becomes zindo_bench_coin_4321.
// Whatever an earlier process left under that name is deleted first. The caller removes the folder
// when done.
std::filesystem::path scratch(const std::string& name) {
    auto path = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// One run: 40 coins counted, then sent once when the run ends.
void BM_CountCoinsOfARun(benchmark::State& state) {
    const auto folder = scratch("zindo_bench_coin");
    fw::ManualTimeSource clock(1766700000000);
    zindo::orvid::ZindoDataManager data(std::make_shared<fw::LocalStorage>(folder), clock);
    data.regenerateLocalState();
    InstantGameServices services;
    for (auto _ : state) {
        // Building the achievements and their handler is kept out of the measured time. They are
        // made anew for each run, while data is shared by all iterations.
        state.PauseTiming();
        zindo::orvid::ZindoOrvidAchievement achievements(data, {{"coin", "ID_COIN"}});
        achievements.addAchievementHandler(std::make_shared<zindo::PlayCenterHandler>(services));
        state.ResumeTiming();
        for (int coin = 0; coin < 40; ++coin) {
            achievements.incrementAchievementValue(zindo::orvid::ZindoOrvidAchievement::COIN, 1);
        }
        achievements.forceAchievementIncrement(zindo::orvid::ZindoOrvidAchievement::COIN);
        benchmark::DoNotOptimize(achievements.getCurrentValue("coin"));
    }
    // Items are coins, not runs: 1,000 iterations report 40,000 items. The 40 has to match the
    // bound of the coin loop above.
    state.SetItemsProcessed(state.iterations() * 40);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CountCoinsOfARun);

void BM_SaveState(benchmark::State& state) {
    const auto folder = scratch("zindo_bench_save");
    fw::ManualTimeSource clock(1766700000000);
    zindo::orvid::ZindoDataManager data(std::make_shared<fw::LocalStorage>(folder), clock);
    data.regenerateLocalState();
    for (auto _ : state) {
        // State carries over from one iteration to the next, since data is set up once before the
        // loop.
        data.commitGoldChange(1, {zindo::UpdateRequest(zindo::orvid::ZindoDataState::MAGNET_LEVEL, 1)});
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveState)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
