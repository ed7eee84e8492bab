/*
 * Tests the asset manager from the outside, with real files from the fixtures folder. A test
 * queues files or folders, starts the load, drives it with update() or finishes it at once with
 * loadQueueNow(), and then checks the progress reports, the errors and the assets found by name.
 * The fixture collects the manager's trace lines, so tests can also check what was reported there.
 * Further tests cover removal, cancelling, chained loads and an audio device.
 */
#include "platform/assets/AssetManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/RecordingAudioDevice.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Image.h"

namespace fw {
namespace {

const std::string kDir = std::string(ZINDO_FIXTURES_DIR) + "/media/";

// GoogleTest builds a new fixture for each test, so assets and traces start fresh. FontRegistry is
// static and outlives them, so it is cleared before and after; otherwise a font from one test
// could show up in the next.
class AssetManagerTest : public ::testing::Test {
protected:
    AssetManagerTest() {
        assets.setTraceSink([this](const std::string& line) { traces.push_back(line); });
        FontRegistry::clear();
    }
    ~AssetManagerTest() override { FontRegistry::clear(); }

    // Looks for the words anywhere within a single trace line, so a test need not know the full
    // message.
    bool traced(const std::string& words) const {
        for (const auto& t : traces) {
            if (t.find(words) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    AssetManager assets{1.0};
    std::vector<std::string> traces;
};

// Keeps the order of the list, so comparing the result checks the sorting of the textures as well
// as their names.
std::vector<std::string> namesOf(const std::vector<std::shared_ptr<Texture>>& textures) {
    std::vector<std::string> out;
    for (const auto& t : textures) {
        out.push_back(t->name());
    }
    return out;
}

TEST_F(AssetManagerTest, FolderQueueLoadsEveryKindWithRisingProgressEndingAtOne) {
    assets.enqueue(kDir + "queue");
    // One asset per update makes the reports predictable: one step of a sixth for each call.
    assets.setAssetsPerUpdate(1);
    std::vector<double> reports;
    assets.loadQueue([&](double ratio) { reports.push_back(ratio); });
    EXPECT_TRUE(reports.empty());  // reports come from update(), never from loadQueue
    // Twenty updates for six assets leave fourteen to spare, and these must add no further report.
    for (int frame = 0; frame < 20; ++frame) {
        assets.update();
    }
    // Six assets (the .txt is skipped): sound, font page, two pictures, then the font and the atlas that
    // needed the pictures.
    const std::vector<double> expected = {1.0 / 6, 2.0 / 6, 3.0 / 6, 4.0 / 6, 5.0 / 6, 1.0};
    // The assertion ends the test on a wrong count, so the loop below can't read past the end of
    // reports.
    ASSERT_EQ(reports.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(reports[i], expected[i]);
    }
    // EXPECT_DOUBLE_EQ would accept a value a few rounding steps away, but a callback may detect
    // the end with ratio == 1.0, as the chained load further down does.
    EXPECT_EQ(reports.back(), 1.0);  // exactly
    EXPECT_FALSE(assets.isLoading());
    EXPECT_TRUE(assets.errors().empty());
    EXPECT_TRUE(traced("readme.txt"));

    EXPECT_TRUE(assets.getSound("click1"));
    EXPECT_TRUE(assets.getTexture("loader_bg"));
    ASSERT_TRUE(assets.getTextureAtlas("page"));
    // Both frames are regions of the atlas "page", found by the start of their names.
    EXPECT_EQ(namesOf(assets.getTextures("q_frame")), (std::vector<std::string>{"q_frame1", "q_frame2"}));
    ASSERT_TRUE(assets.getBitmapFont("mono"));
    EXPECT_EQ(FontRegistry::get("mono"), assets.getBitmapFont("mono"));
    // Pages of atlases and fonts are not textures of their own.
    EXPECT_FALSE(assets.hasTexture("page"));
    EXPECT_FALSE(assets.hasTexture("mono_0"));
}

TEST_F(AssetManagerTest, EmptyQueueReportsOneOnceOnTheNextUpdate) {
    std::vector<double> reports;
    assets.loadQueue([&](double ratio) { reports.push_back(ratio); });
    EXPECT_TRUE(reports.empty());
    assets.update();
    // The second update shows that the report is not repeated.
    assets.update();
    EXPECT_EQ(reports, std::vector<double>{1.0});
}

TEST_F(AssetManagerTest, TimeBudgetedLoadFinishesAndSharedPagesServeSeveralFonts) {
    assets.enqueue(kDir + "fonts");  // three fonts over one page
    std::vector<double> reports;
    assets.loadQueue([&](double ratio) { reports.push_back(ratio); });
    // The deadline turns a load that never ends into a failed test instead of a hang. The steady
    // clock is used because changes to the system time do not move it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (assets.isLoading() && std::chrono::steady_clock::now() < deadline) {
        assets.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 1.0);
    for (std::size_t i = 1; i < reports.size(); ++i) {
        // Strictly less, so the same ratio reported twice fails too.
        EXPECT_LT(reports[i - 1], reports[i]);
    }
    // GoogleTest evaluates the streamed message only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(assets.errors().empty()) << assets.errors().front();
    for (const char* face : {"mono", "hiero face", "monoXml"}) {
        EXPECT_TRUE(assets.hasBitmapFont(face)) << face;
    }
}

TEST_F(AssetManagerTest, BadFilesAreReportedWithFileAndLineAndTheRestLoads) {
    // Four bad entries come before the good picture, so the last check proves that the load goes
    // on after an error.
    assets.enqueue(kDir + "atlas_bad/number.xml");
    assets.enqueue(kDir + "fonts_bad/page.fnt");
    assets.enqueue(kDir + "pictures/missing.png");
    assets.enqueue(kDir + "no_such_folder");
    assets.enqueue(kDir + "pictures/tile.png");
    std::vector<double> reports;
    assets.loadQueueNow([&](double ratio) { reports.push_back(ratio); });
    EXPECT_EQ(reports.back(), 1.0);
    // The errors stand in queue order, 0 to 3. The assertion guards the indexed reads that follow.
    ASSERT_EQ(assets.errors().size(), 4u);
    EXPECT_NE(assets.errors()[3].find("no_such_folder: no such file or folder"), std::string::npos);
    EXPECT_NE(assets.errors()[0].find("number.xml:4"), std::string::npos) << assets.errors()[0];
    EXPECT_NE(assets.errors()[1].find("page.fnt:5"), std::string::npos) << assets.errors()[1];
    EXPECT_NE(assets.errors()[2].find("missing.png"), std::string::npos) << assets.errors()[2];
    EXPECT_TRUE(traced("page.fnt:5"));
    EXPECT_TRUE(assets.getTexture("tile"));
}

TEST_F(AssetManagerTest, UnknownNamesGiveNothingWithATrace) {
    EXPECT_EQ(assets.getTexture("nope"), nullptr);
    EXPECT_TRUE(assets.getTextures("nope").empty());
    EXPECT_EQ(assets.getTextureAtlas("nope"), nullptr);
    EXPECT_EQ(assets.getBitmapFont("nope"), nullptr);
    EXPECT_EQ(assets.getSound("nope"), nullptr);
    // The five failed lookups above leave one trace line each.
    EXPECT_EQ(traces.size(), 5u);
    EXPECT_TRUE(traced("\"nope\""));
    EXPECT_FALSE(assets.hasSound("nope"));
    EXPECT_EQ(traces.size(), 5u);  // has* checks are silent
}

TEST_F(AssetManagerTest, QueueOptionsGiveScaleAndRepeat) {
    assets.setScaleFactor(2.0);
    assets.enqueue(kDir + "atlas/sheet.png");
    assets.enqueue(kDir + "atlas/sheet.xml");
    // These options hold for this one file: scale 1 in place of the queue's 2, with repeat turned
    // on.
    assets.enqueueWithOptions(kDir + "pictures/tile.png", {1.0, true});
    assets.loadQueueNow();
    auto tile = assets.getTexture("tile");
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->repeat());
    EXPECT_DOUBLE_EQ(tile->scale(), 1.0);
    auto plain = assets.getTexture("plain");  // a region of the atlas, at the queue's scale 2
    ASSERT_TRUE(plain);
    // The width is in points, so at scale 2 these four points cover eight pixels of the page.
    EXPECT_DOUBLE_EQ(plain->width(), 4.0);
    EXPECT_FALSE(assets.hasTexture("sheet"));
}

TEST_F(AssetManagerTest, RemovingAssetsInUseDropsOnlyTheManagersReference) {
    assets.enqueue(kDir + "queue");
    assets.loadQueueNow();
    // The image and the local sound handle are the other owners that must keep their data alive
    // once the manager lets go.
    auto image = std::make_shared<Image>(assets.getTexture("q_frame1"));
    auto sound = assets.getSound("click1");

    // Removing an atlas also takes away the region textures that were found through it.
    assets.removeTextureAtlas("page");
    EXPECT_FALSE(assets.hasTexture("q_frame1"));
    EXPECT_FALSE(assets.hasTexture("q_frame2"));
    EXPECT_TRUE(assets.getTextures("q_frame").empty());
    EXPECT_EQ(image->texture()->data()->width(), 32);  // still drawable
    assets.removeSound("click1");
    EXPECT_FALSE(assets.hasSound("click1"));
    EXPECT_GT(sound->bytes().size(), 0u);
    assets.removeTexture("loader_bg");
    EXPECT_FALSE(assets.hasTexture("loader_bg"));
    assets.removeBitmapFont("mono");
    // Removing the font from the manager must unregister it as well, or text could still find it
    // by name.
    EXPECT_EQ(FontRegistry::get("mono"), nullptr);

    // The same folder can be loaded again after the removals; this gives purge() a sound, an atlas
    // and a font to drop.
    assets.enqueue(kDir + "queue");
    assets.loadQueueNow();
    assets.purge();
    EXPECT_FALSE(assets.hasSound("click1"));
    EXPECT_FALSE(assets.hasTextureAtlas("page"));
    EXPECT_FALSE(assets.hasBitmapFont("mono"));
    EXPECT_TRUE(FontRegistry::names().empty());
}

TEST_F(AssetManagerTest, LoadsCanBeCancelledOrChained) {
    assets.enqueue(kDir + "queue");
    int calls = 0;
    assets.loadQueue([&](double) { ++calls; });
    // While a load runs, both a second start and a change to the queue are refused with an
    // exception.
    EXPECT_THROW(assets.loadQueue({}), std::logic_error);
    EXPECT_THROW(assets.enqueue(kDir + "queue"), std::logic_error);
    assets.purge();  // joins the workers; no report afterwards
    EXPECT_FALSE(assets.isLoading());
    assets.update();
    // No update ran before the purge, so not even a first report was delivered.
    EXPECT_EQ(calls, 0);

    // The last report may start the next load.
    bool second = false;
    assets.enqueue(kDir + "pictures/tile.png");
    assets.loadQueue([&](double ratio) {
        if (ratio == 1.0) {
            // Queueing throws during a load, so this works only if the manager counts the first
            // load as finished before it delivers the last report.
            assets.enqueue(kDir + "sounds/beep.wav");
            assets.loadQueue([&](double r) { second = r == 1.0; });
        }
    });
    // The limit of 100 rounds ends the test even if the second load never reports 1.
    for (int i = 0; i < 100 && !second; ++i) {
        assets.setAssetsPerUpdate(1);
        assets.update();
    }
    EXPECT_TRUE(second);
    EXPECT_TRUE(assets.hasSound("beep"));
    EXPECT_TRUE(assets.hasTexture("tile"));

    // A manager destroyed in the middle of a load stops its workers.
    auto other = std::make_unique<AssetManager>();
    other->setTraceSink([](const std::string&) {});
    other->enqueue(kDir + "queue");
    // An empty callback is accepted: a load may run without reporting progress.
    other->loadQueue({});
    other.reset();
}

TEST_F(AssetManagerTest, SoundsArePreparedByTheDeviceWhenOneIsGiven) {
    RecordingAudioDevice device;
    assets.setAudioDevice(&device);
    assets.enqueue(kDir + "sounds/beep.wav");
    assets.loadQueueNow();
    auto beep = assets.getSound("beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name(), "beep");
    EXPECT_NEAR(beep->length(), 0.1, 1e-9);
    // Playing the loaded sound on the same device shows that it was prepared in a form the device
    // accepts.
    auto channel = device.play(beep);
    ASSERT_TRUE(channel);
    EXPECT_EQ(device.plays().front()->sound, "beep");
}

}  // namespace
}  // namespace fw
