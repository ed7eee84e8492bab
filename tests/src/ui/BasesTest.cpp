/*
 * Exercises the shared interface pieces (pop-ups, item renderers, round and sound buttons) without
 * a window, on a bare stage with textures of plain colour. The fixture installs a pop-up manager
 * and a recording audio device in process-wide places, and the tests then drive the widgets by
 * events, setters or validate() and read back the layout, the manager's count or the recorded
 * plays. Because the assets, the manager, the sound engine and the language outlive a single test,
 * whatever a test changes there has to be put back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/Screen.h"
#include "orvid/data/EmbeddedLocale.h"
#include "platform/assets/AssetManager.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "sound/SoundEngine.h"
#include "ui/AItemRenderer.h"
#include "ui/BasePopup.h"
#include "ui/RoundButton.h"
#include "ui/SoundButton.h"
#include "utils/Assets.h"
#include "utils/Trad.h"

namespace zindo {
namespace {

// Holds what the widgets reach through global access, set up afresh for each test.
class BasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto assets = Assets::create(1);
        // The widgets look their textures up by name, so these names matter while the colour does
        // not; the sound button test reads one of them back from the skin.
        for (const char* name : {"black_pixel", "btn_sound_on", "btn_sound_off"}) {
            assets->addTexture(name, fw::Texture::fromColor(56, 56, 0xFF000000));
        }
        // The engine may carry sounds or a mute from an earlier test, so it is emptied and unmuted
        // before the device and the click are put in.
        sound.purge();
        sound.unmuteEngine();
        sound.setAudioDevice(&device);
        sound.registerSound("click",
                            fw::Sound::fromFile(std::string(ZINDO_FIXTURES_DIR) + "/media/sounds/beep.wav"));
        popUps = std::make_shared<fw::PopUpManager>(stage);
        fw::PopUpManager::setInstance(popUps);
    }
    void TearDown() override {
        // The global pointer is cleared so that the manager, and the stage it was built on, do not
        // live on into the next test.
        fw::PopUpManager::setInstance(nullptr);
        sound.purge();
        sound.unmuteEngine();
        // The device is a member of the fixture and dies with it, while the engine stays; it must
        // be detached before that.
        sound.setAudioDevice(nullptr);
        Assets::release();
    }

    std::shared_ptr<fw::Stage> stage = std::make_shared<fw::Stage>(569, 320);
    std::shared_ptr<fw::PopUpManager> popUps;
    fw::RecordingAudioDevice device;
    SoundEngine& sound = SoundEngine::instance();
};

// The title box is 344 wide in a 430 wide popup, so its x of 43 centres it: (430 - 344) / 2. A
// popup made without a button texture has no action button at all, yet its empty description field
// exists.
TEST_F(BasesTest, PopupDefaultsAndLayout) {
    auto popup = BasePopup::create();
    EXPECT_DOUBLE_EQ(popup->background()->width(), 430);
    EXPECT_DOUBLE_EQ(popup->background()->height(), 320);
    EXPECT_EQ(popup->background()->texture()->name(), Assets::assets()->getTexture("black_pixel")->name());
    EXPECT_DOUBLE_EQ(popup->titleField()->boxWidth(), 344);
    EXPECT_DOUBLE_EQ(popup->titleField()->x(), 43);
    EXPECT_DOUBLE_EQ(popup->titleField()->y(), 10);
    ASSERT_NE(popup->descriptionField(), nullptr);
    EXPECT_EQ(popup->descriptionField()->text(), "");
    EXPECT_EQ(popup->actionButton(), nullptr);
    // Back to front: background, description, title.
    EXPECT_EQ(popup->getChildAt(0), popup->background());
    // A negative index counts from the end, so -1 is the frontmost child.
    EXPECT_EQ(popup->getChildAt(-1), popup->titleField());

    // Title and label are given in small letters and come back in capitals. The 120 wide button is
    // centred at x = 155 and its lower edge touches the popup's at 320.
    auto withButton = BasePopup::create("pause", "la suite ?", "ok", {}, nullptr,
                                        fw::Texture::fromColor(120, 40, 0xFF00FF00));
    EXPECT_EQ(withButton->titleField()->text(), "PAUSE");
    ASSERT_NE(withButton->actionButton(), nullptr);
    EXPECT_EQ(withButton->actionButton()->label(), "OK");
    EXPECT_DOUBLE_EQ(withButton->actionButton()->y() + withButton->actionButton()->height(), 320);
    EXPECT_DOUBLE_EQ(withButton->actionButton()->x(), (430 - 120) / 2.0);
    // The description ends 5 points above the button.
    const auto* d = withButton->descriptionField();
    EXPECT_DOUBLE_EQ(d->y() + d->boxHeight(), withButton->actionButton()->y() - 5);
}

TEST_F(BasesTest, PopupTitleAndDescriptionAreSetInTheBoldFaceOfTheLanguage) {
    const struct {
        const char* language;
        const char* face;
    } cases[] = {
        {"fr", "Verdana-Bold"},    {"ru", "Verdana-Bold"},       {"pl", "Verdana-Bold"},  // no table: French
        {"ja", "STHeitiJ-Medium"}, {"zh-TW", "Heiti SC Medium"}, {"ko", "STHeitiK-Medium"}};
    const auto data = std::filesystem::path(ZINDO_SOURCE_DIR) / "assets" / "data";
    for (const auto& c : cases) {
        // The language is switched before the popup is made, as the test expects the face on a new
        // popup, not a change to one already built.
        Trad::instance().init(orvid::EmbeddedLocale::load(data), std::string(c.language));
        auto popup = BasePopup::create("titre", "texte");
        EXPECT_EQ(popup->titleField()->fontName(), c.face) << c.language;
        EXPECT_EQ(popup->descriptionField()->fontName(), c.face) << c.language;
    }
    // Trad is shared by the whole process, so French is restored for the tests that follow.
    Trad::instance().init(orvid::EmbeddedLocale::load(data), std::string("fr"));
}

TEST_F(BasesTest, ActionButtonClosesThePopupFirstThenCallsBack) {
    // A weak pointer lets the callback look at the popup without keeping it alive; a shared one
    // held here would make the expired() check at the end fail. It is filled after create(), since
    // the callback has to be passed in before the popup exists.
    std::weak_ptr<BasePopup> seen;
    bool called = false;
    auto popup = BasePopup::create(
        "t", "d", "ok",
        [&] {
            called = true;
            auto p = seen.lock();
            // Closed before the callback: no longer a pop-up, already disposed.
            EXPECT_FALSE(p && popUps->isPopUp(p.get()));
            EXPECT_TRUE(!p || p->isDisposed());
        },
        nullptr, fw::Texture::fromColor(120, 40, 0xFF00FF00));
    seen = popup;
    popUps->addPopUp(popup);
    // The raw button pointer is fetched while the popup is still at hand; it stays valid after the
    // reset because the manager's popup owns the button.
    auto* button = popup->actionButton();
    popup.reset();  // the manager holds it now
    button->dispatchEventWith(fw::Event::TRIGGERED);
    EXPECT_TRUE(called);
    EXPECT_EQ(popUps->numPopUps(), 0);
    EXPECT_TRUE(seen.expired());
}

// The back key over a screen: the top pop-up takes it, closing only itself when the player could close it
// (a message without a button, or with its button off, stays); the screen's own handler runs only while no
// pop-up is shown.
TEST_F(BasesTest, TheBackKeyBelongsToThePopUpOnTop) {
    auto button = [] { return fw::Texture::fromColor(120, 40, 0xFF00FF00); };
    struct Case {
        const char* what;
        bool withButton;
        bool buttonEnabled;
        bool topCloses;
    };
    for (const Case& c : {Case{"a message with its button", true, true, true},
                          Case{"a message without a button", false, true, false},
                          Case{"a message whose button is off", true, false, false}}) {
        SCOPED_TRACE(c.what);
        auto screen = std::make_shared<Screen>();
        int screenBacks = 0;
        screen->setBackButtonHandler([&] { ++screenBacks; });
        std::vector<std::string> called;
        auto under = BasePopup::create(
            "under", "", "ok", [&] { called.push_back("under"); }, nullptr, button());
        // The null texture is what leaves the popup without a button, so the guard below is needed
        // before the button can be switched off.
        auto top = BasePopup::create(
            "top", "", "ok", [&] { called.push_back("top"); }, nullptr, c.withButton ? button() : nullptr);
        if (top->actionButton() != nullptr) {
            top->actionButton()->setIsEnabled(c.buttonEnabled);
        }
        popUps->addPopUp(under);
        popUps->addPopUp(top);

        // The handler read back from the screen is not simply the one set above: calling it goes
        // to the top pop-up first, and screenBacks stays 0.
        screen->backButtonHandler()();
        EXPECT_EQ(screenBacks, 0) << "the screen under the pop-ups heard the key";
        // Two pop-ups are up, so closing the top one leaves 1. Its callback must run just when it
        // closes, as the list of names shows.
        EXPECT_EQ(popUps->numPopUps(), c.topCloses ? 1 : 2);
        EXPECT_EQ(called, c.topCloses ? std::vector<std::string>{"top"} : std::vector<std::string>{});
        EXPECT_TRUE(popUps->isPopUp(under.get())) << "only the top pop-up may close";

        // Clears the manager for the second half of the case and for the next case, which counts
        // from an empty one.
        popUps->removeAllPopUps(true);
        screen->backButtonHandler()();
        EXPECT_EQ(screenBacks, 1) << "with no pop-up the key is the screen's";
    }
}

// A renderer that counts its commits, to show when validate() really passes data on. With
// lacksCommit set it falls back to the base commitData(), which throws, as for a subclass that
// forgot to override it.
class Row : public AItemRenderer {
public:
    int commits = 0;
    bool lacksCommit = false;

protected:
    void initialize() override {}
    void commitData() override {
        if (lacksCommit) {
            AItemRenderer::commitData();
        }
        ++commits;
    }
    void layoutChildren() override {}
};

TEST_F(BasesTest, ItemRendererCommitsOnlyChangedDataAndAnnouncesSelection) {
    auto row = std::make_shared<Row>();
    auto record = std::make_shared<int>(7);
    row->setData(record);
    row->validate();
    EXPECT_EQ(row->commits, 1);
    // Setting the same record again is no change, so the count stays at 1; a new index does call
    // for a commit, though the record is still the same.
    row->setData(record);
    row->validate();
    EXPECT_EQ(row->commits, 1);
    row->setIndex(3);
    row->validate();
    EXPECT_EQ(row->commits, 2);

    int changes = 0;
    row->addEventListener(fw::Event::CHANGE, [&](fw::Event&) { ++changes; });
    // The row starts unselected, so the first call changes nothing and just the second announces a
    // CHANGE.
    row->setIsSelected(false);
    row->setIsSelected(true);
    EXPECT_EQ(changes, 1);

    auto bare = std::make_shared<Row>();
    // The flag goes on before the first validate(), as the failure has to come from that first
    // redraw.
    bare->lacksCommit = true;
    bare->setData(record);
    try {
        bare->validate();
        ADD_FAILURE() << "a renderer without commitData must fail at its first redraw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "commitData() must be override");
    }
}

// The button is 100 x 100 with its centre at (50, 50). Points 41 and 41.9 away hit and one 42 away
// misses, so the edge of the circle lies just short of 42 or at it, well inside the square's half
// width of 50.
TEST_F(BasesTest, RoundButtonAnswersOnlyInsideItsCircle) {
    auto button = std::make_shared<RoundButton>(fw::Texture::fromColor(100, 100, 0xFFFF0000));
    stage->addChild(button);
    button->validate();
    EXPECT_EQ(button->hitTest(fw::Point(50 + 41, 50), true), button.get());
    EXPECT_EQ(button->hitTest(fw::Point(50 + 42, 50), true), nullptr);
    EXPECT_EQ(button->hitTest(fw::Point(50, 50 - 41.9), true), button.get());
    button->setTouchable(false);
    // With true the hit test is made for a touch and respects touchable; with false the same point
    // still finds the button.
    EXPECT_EQ(button->hitTest(fw::Point(50, 50), true), nullptr);
    EXPECT_EQ(button->hitTest(fw::Point(50, 50), false), button.get());
}

TEST_F(BasesTest, SoundButtonStartsAsTheEngineAndTogglesTheMute) {
    // The mute comes before the button is made, because the button takes its selected state from
    // the engine at construction. Selected means muted, and building the button must not sound a
    // click.
    sound.muteEngine();
    auto button = std::make_shared<SoundButton>();
    EXPECT_TRUE(button->isSelected());
    auto* skin = dynamic_cast<fw::Image*>(button->currentSkin());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->name(), "btn_sound_off");
    EXPECT_TRUE(device.plays().empty());

    button->setIsSelected(false);
    EXPECT_FALSE(sound.muted());
    // Unmuting happens before the click is played, so that click is heard, at volume 0.4.
    ASSERT_EQ(device.plays().size(), 1u);
    EXPECT_DOUBLE_EQ(device.plays().back()->volume, 0.4);
    button->setIsSelected(true);
    EXPECT_TRUE(sound.muted());
    EXPECT_DOUBLE_EQ(device.plays().back()->volume, 0.0);  // the click of a mute is silent
}

}  // namespace
}  // namespace zindo
