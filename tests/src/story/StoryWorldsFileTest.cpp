/*
 * Hands worlds files, good and bad, to the one StoryController and checks the state it is left in.
 * The text reaches the model by two ways: straight through takeWorldsText() once a user is bound,
 * or through init(), which starts a read that a later pump of the loop delivers. A refused file
 * ends in an ERROR event and a loadError() text, an accepted one in a model that answers for its
 * worlds and levels. Each test builds its own StoryWorld for the user, the folders and the loop,
 * while the model itself is a singleton.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "User.h"
#include "story/StoryController.h"
#include "support/ScratchFolder.h"
#include "support/story/StoryWorld.h"

namespace zindo::story {
namespace {

using nlohmann::json;
using test::ScratchFolder;
using test::StoryWorld;

std::string fixture(const std::string& name) {
    return ScratchFolder::readFile(std::filesystem::path(ZINDO_FIXTURES_DIR) / "story" / name);
}

// The model is checked from both sides for each file: the message must lead to the faulty entry,
// and nothing of the refused file may show through the getters.
TEST(StoryWorldsFile, BadFilesAreRefusedWithTheEntryNamedAndTheModelStaysNotLoaded) {
    struct Case {
        const char* file;
        const char* entry;  // what the message must name
    };
    // The entry is searched for as a part of the message, so it may leave out what stands before
    // or after it. Indexes count from 0 while labels are the file's own, hence levels[1] ("2") for
    // the second level.
    const std::vector<Case> cases = {
        {"worlds_truncated.json", "not valid JSON"},
        {"worlds_not_object.json", "not a JSON object"},
        {"worlds_no_worlds.json", "\"worlds\" must be a list of at least one world"},
        {"worlds_levels_text.json", "worlds[0] (home): \"levels\" must be a list"},
        {"worlds_level_not_object.json", "worlds[0] (home) levels[2]: is not an object"},
        {"worlds_hostile_label.json", "worlds[0]: \"label\" must be 1 to 32 letters or digits"},
        {"worlds_hostile_level_label.json", "levels[1] (\"2/../../x\"): \"label\" must be 1 to 32 letters"},
        {"worlds_hostile_comics.json", "levels[0] (\"1\"): \"comicsName\" must be 1 to 32 letters or digits"},
        {"worlds_missing_gold.json", "levels[1] (\"2\"): \"goldTime\" is missing"},
        {"worlds_gold_text.json", "levels[1] (\"2\"): \"goldTime\" is not a positive whole number"},
        {"worlds_gold_fraction.json", "levels[1] (\"2\"): \"goldTime\" is not a positive whole number"},
        {"worlds_silver_below_gold.json", "levels[1] (\"2\"): medal times out of order"},
        {"worlds_bronze_below_silver.json", "levels[1] (\"2\"): medal times out of order"},
        {"worlds_bronze_below_default_silver.json", "levels[1] (\"2\"): medal times out of order"},
        {"worlds_background_missing.json", "worlds[0] (home): \"background\" is missing"},
        {"worlds_plane_without_texture.json", "background[1]: needs a text \"textureName\""},
        {"worlds_label_twice.json", "label \"1\" is used twice"},
        {"worlds_stars_needed_negative.json", "\"numStarNeeded\" is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        StoryWorld world;
        auto& model = StoryController::getInstance();
        model.bindUser(world.user.get());
        int errors = 0;
        int fired = 0;
        model.dispatcher().addEventListener(StoryController::ERROR, [&](fw::Event&) { ++errors; });
        model.initialized.add([&] { ++fired; });
        // The second argument is the name the message must carry; without it the search for c.file
        // below would have nothing to find.
        EXPECT_FALSE(model.takeWorldsText(fixture(c.file), c.file));
        ASSERT_TRUE(model.loadError().has_value());
        EXPECT_NE(model.loadError()->find(c.file), std::string::npos) << *model.loadError();
        EXPECT_NE(model.loadError()->find(c.entry), std::string::npos) << *model.loadError();
        // One refusal gives one ERROR event, and the initialized signal stays silent, so a
        // listener waiting for data is not woken by a bad file.
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(fired, 0);
        EXPECT_FALSE(model.isInitialized());
        // Without data the getters differ: asking for the levels themselves throws, while the two
        // counts answer 0.
        EXPECT_THROW(model.getLevels(), std::runtime_error);
        EXPECT_EQ(model.getNumLevelFromWorld(0), 0);
        EXPECT_EQ(model.getPlayerStarsFromWorld(0), 0);
    }
}

// A refusal must not stick: the same model, with the same user still bound, takes the next text
// and drops its old error.
TEST(StoryWorldsFile, AGoodFileAfterABadOneIsTaken) {
    StoryWorld world;
    auto& model = StoryController::getInstance();
    model.bindUser(world.user.get());
    EXPECT_FALSE(model.takeWorldsText(fixture("worlds_missing_gold.json")));
    json good = json::parse(fixture("worlds_missing_gold.json"));
    // Only the missing value is filled in, at the second level, so the file's acceptance hangs on
    // this one field. Both levels then count, which gives the 2 below.
    good["worlds"][0]["levels"][1]["goldTime"] = 12000;
    EXPECT_TRUE(model.takeWorldsText(good.dump()));
    EXPECT_FALSE(model.loadError().has_value());
    EXPECT_EQ(model.getNumLevelFromWorld(0), 2);
}

TEST(StoryWorldsFile, ReadAsynchronouslyFromTheApplicationFolder) {
    StoryWorld world;
    // The target folder has to exist first, since copy_file creates no directories.
    std::filesystem::create_directories(world.dir / "app/data");
    std::filesystem::copy_file(std::filesystem::path(ZINDO_APP_DIR) / StoryController::WORLDS_FILE,
                               world.dir / "app" / StoryController::WORLDS_FILE);
    auto& model = StoryController::getInstance();
    std::vector<std::string> order;
    // Both listeners are added before init(), and they write to one list, so the list shows the
    // order of the two notices as well as their number. The second also asks isInitialized() at
    // the moment it is called, to prove that the data are in place by COMPLETE.
    model.initialized.add([&] { order.push_back("initialized"); });
    model.dispatcher().addEventListener(StoryController::COMPLETE, [&](fw::Event&) {
        order.push_back(model.isInitialized() ? "complete after the data" : "complete too early");
    });
    model.init(world.user.get(), world.folder, world.loop);
    EXPECT_FALSE(model.isInitialized()) << "the file arrives on a later pump";
    world.loop.pump(0);
    EXPECT_EQ(order, (std::vector<std::string>{"initialized", "complete after the data"}));
    EXPECT_EQ(model.getWorldsLabel(),
              (std::vector<std::string>{"home", "forest", "mountain", "swamp", "cave"}));
}

// No worlds file is copied into the scratch folder here, so the read started by init() fails when
// the loop is pumped.
TEST(StoryWorldsFile, AMissingFileReportsTheReadFailure) {
    StoryWorld world;
    auto& model = StoryController::getInstance();
    int errors = 0;
    model.dispatcher().addEventListener(StoryController::ERROR, [&](fw::Event&) { ++errors; });
    model.init(world.user.get(), world.folder, world.loop);
    world.loop.pump(0);
    EXPECT_EQ(errors, 1);
    ASSERT_TRUE(model.loadError().has_value());
    // rfind with position 0 can match only at the start, so this is a prefix test; what follows
    // the prefix is left open.
    EXPECT_EQ(model.loadError()->rfind("Story Data didn't load : ioError", 0), 0u) << *model.loadError();
    EXPECT_FALSE(model.isInitialized());
}

TEST(StoryWorldsFile, CleanBeforeTheFileArrivesDropsTheRead) {
    StoryWorld world;
    std::filesystem::create_directories(world.dir / "app/data");
    std::filesystem::copy_file(std::filesystem::path(ZINDO_APP_DIR) / StoryController::WORLDS_FILE,
                               world.dir / "app" / StoryController::WORLDS_FILE);
    StoryController::getInstance().init(world.user.get(), world.folder, world.loop);
    // Cleaning falls between the start of the read and the pump that would deliver it. The
    // instance is asked for anew at each step, so no reference is held across clean().
    StoryController::getInstance().clean();
    world.loop.pump(0);  // the dropped model must not be reached
    EXPECT_FALSE(StoryController::getInstance().isInitialized());
}

TEST(StoryWorldsFile, TheStoredRecordIsPaddedToTheWorlds) {
    StoryWorld world;
    json worlds = StoryWorld::oneWorld(json::array({{{"label", "1"}, {"goldTime", 1000}}}));
    for (const char* label : {"forest", "mountain", "swamp"}) {
        // Each pass copies the first world and relabels the copy, leaving the first as the pattern
        // for the next pass: one world and three copies make the four expected below.
        worlds["worlds"].push_back(worlds["worlds"][0]);
        worlds["worlds"].back()["label"] = label;
    }
    world.load(worlds, User::firstRunRecord(2));
    EXPECT_EQ((*world.user->userData())["worlds"].size(), 4u);
    EXPECT_EQ(world.storedRecord()["worlds"].size(), 4u) << "the padded record is saved";
    // Index 3 is the last world, "swamp"; its first level must be open in the model too, not just
    // present in the stored record.
    EXPECT_EQ(StoryController::getInstance().getLevels(3)[0]["unlocked"], true) << "its first level is open";
}

}  // namespace
}  // namespace zindo::story
