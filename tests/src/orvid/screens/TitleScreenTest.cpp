// The title screen: where play leads, the places of play and the social button by login state, the
// parts of its table, the bobbing balloons, and the settings popup it opens.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/data/ZindoDataState.h"
#include "orvid/popups/SettingsPopup.h"
#include "orvid/screens/TitleScreen.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "platform/core/Event.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextField.h"
#include "platform/services/LocalSocialNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "support/shop/ShopScene.h"
#include "ui/RoundButton.h"

namespace zindo::orvid {
namespace {

using Names = std::vector<std::string>;
using Look = TitleScreen::LoginLook;

struct TitleScene {
    explicit TitleScene(const std::string& username = "", std::int32_t checkPointOne = -1) {
        s.store().getDataState().setUsername(username);
        s.store().getDataState().getProperty(ZindoDataState::CHECK_POINT)[0] = checkPointOne;
        title = std::make_shared<TitleScreen>();
        for (const char* type : {"game", "map"}) {
            title->addEventListener(type, fw::ListenerKey(this, type), [this](fw::Event& e) {
                leftFor.push_back(e.type());
                // What was logged when the screen left.
                loggedAtLeaving = s.logged("logEvent").size();
            });
        }
        s.main->addChild(title);
        s.frames(2);
    }
    test::ShopScene s;
    std::shared_ptr<TitleScreen> title;
    Names leftFor;
    std::size_t loggedAtLeaving = 0;
};

TEST(TitleScreenTest, PlayLeadsToTheRunUntilCheckPointOneIsReached) {
    struct Case {
        std::int32_t checkPointOne;
        const char* target;
    };
    const std::vector<Case> cases = {{-1, "game"}, {0, "game"}, {1, "map"}, {2, "map"}, {48211, "map"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checkPointOne);
        EXPECT_EQ(TitleScreen::playTarget(c.checkPointOne), c.target);
        TitleScene scene("", c.checkPointOne);
        ASSERT_TRUE(scene.s.ts.tap(*scene.title->playButton()));
        EXPECT_EQ(scene.leftFor, Names{c.target});
        Names expected = {R"(logEvent Screen_Title {})", R"(logEvent Btn_Play {"screen":"title"})"};
        if (std::string(c.target) == "game") {
            // Logged after the screen was asked to leave.
            EXPECT_EQ(scene.loggedAtLeaving, 2u);
            expected.push_back(R"(logEvent Start_Tuto {"screen":"title"})");
        }
        EXPECT_EQ(scene.s.logged("logEvent"), expected);
    }
}

TEST(TitleScreenTest, PlayAndTheSocialButtonByLoginState) {
    struct Case {
        const char* what;
        std::string username;
        Look look;
        bool socialShown;
        bool raised;
    };
    // (The linked looks need the login flow: see TheLoginStatesAsTheTitleFindsThem.)
    const std::vector<Case> cases = {
        {"not linked", "", Look::NotLinked, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TitleScene scene(c.username);
        auto& title = *scene.title;
        EXPECT_EQ(title.loginLook(), c.look);
        EXPECT_TRUE(title.playButton()->visible());
        EXPECT_FALSE(title.loadingWheel()->visible());
        EXPECT_EQ(title.socialButton()->visible(), c.socialShown);
        const double socialTop = title.socialButton()->y();
        EXPECT_EQ(socialTop, Constants::STAGE_HEIGHT / 2.0);
        EXPECT_EQ(title.playButton()->y(),
                  c.raised ? socialTop + 25 : socialTop + title.socialButton()->height() - 12);
        // Centred, and the player can press play where it shows.
        EXPECT_NEAR(title.playButton()->x() + title.playButton()->width() / 2, Constants::STAGE_WIDTH / 2.0,
                    0.5);
        EXPECT_TRUE(scene.s.ts.tap(*title.playButton()));
    }
}

// The social network's stand-in wired to the login flow over the scene's store, as start-up does.
struct Social {
    explicit Social(test::ShopScene& s) {
        Constants::FB_APP_ID = 424242;
        Constants::FB_NAMESPACE = "zindohop";
        s.script->setSection("social", {{"granted", {"publish_actions"}}});
        network = std::make_unique<fw::LocalSocialNetwork>(s.loop, s.script, s.storage.get());
        auto& m = FacebookManager::instance();
        m.setSocialNetwork(network.get());
        m.setOverlay(s.ts.engine().stagePtr(), 480, 320);
        m.setClock(s.ts.engine().jugglerPtr());
        m.setDataManager(&s.store());
        m.init();
    }
    ~Social() { FacebookManager::instance().reset(); }
    std::unique_ptr<fw::LocalSocialNetwork> network;
};

// The three login states as a new title finds them: not linked (no login), linked with the profile already
// received (no second login, play raised at once), linked without it (a silent re-login behind the wheel,
// then play raised).
TEST(TitleScreenTest, TheLoginStatesAsTheTitleFindsThem) {
    struct Case {
        const char* what;
        bool linked;
        bool profileReceived;
        Look atFirst;
        bool loginStarted;
    };
    const std::vector<Case> cases = {
        {"not linked", false, false, Look::NotLinked, false},
        {"linked with profile", true, true, Look::Linked, false},
        {"linked without profile", true, false, Look::SilentLogin, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ShopScene s;
        std::optional<Social> social(std::in_place, s);
        auto& facebook = FacebookManager::instance();
        if (c.linked) {
            // A first login links the state; without the profile it is as after a restart.
            facebook.login({}, {}, true);
            ASSERT_TRUE(s.ts.stepUntil([&] { return !facebook.isLoggingIn(); }, 900));
            fw::PopUpManager::instance().removeAllPopUps(true);
            ASSERT_FALSE(s.store().getDataState().getUsername().empty());
            ASSERT_TRUE(facebook.hasReceivedProfile());
            if (!c.profileReceived) {
                // The next start of the application: its flow knows no profile yet.
                const auto username = s.store().getDataState().getUsername();
                social.reset();
                social.emplace(s);
                s.store().getDataState().setUsername(username);
            }
        }
        auto title = std::make_shared<TitleScreen>();
        s.main->addChild(title);
        s.frames(1);
        EXPECT_EQ(title->loginLook(), c.atFirst);
        EXPECT_EQ(FacebookManager::instance().isLoggingIn(), c.loginStarted);
        if (c.atFirst == Look::SilentLogin) {
            EXPECT_TRUE(title->loadingWheel()->visible());
            EXPECT_FALSE(title->playButton()->visible());
            EXPECT_FALSE(title->socialButton()->visible());
            // One turn every 5 s on the main clock.
            const double before = title->loadingWheel()->rotation();
            s.frames(6);
            EXPECT_NEAR(title->loadingWheel()->rotation() - before, 6.28318 / 5 * 0.1, 1e-3);
            ASSERT_TRUE(s.ts.stepUntil([&] { return title->loginLook() != Look::SilentLogin; }, 900));
            EXPECT_EQ(title->loginLook(), Look::Linked);
            EXPECT_FALSE(title->loadingWheel()->visible());
        }
        const bool linkedNow = title->loginLook() == Look::Linked;
        EXPECT_EQ(title->socialButton()->visible(), !linkedNow);
        EXPECT_EQ(title->playButton()->y(), linkedNow ? title->playRaisedY() : title->playDefaultY());
        title->removeFromParent(true);
    }
}

// A disconnect while the title shows a linked player brings the social button back and play down.
TEST(TitleScreenTest, ALogoutShowsTheSocialButtonAgain) {
    test::ShopScene s;
    Social social(s);
    auto& facebook = FacebookManager::instance();
    facebook.login({}, {}, true);
    ASSERT_TRUE(s.ts.stepUntil([&] { return !facebook.isLoggingIn(); }, 900));
    fw::PopUpManager::instance().removeAllPopUps(true);
    auto title = std::make_shared<TitleScreen>();
    s.main->addChild(title);
    s.frames(1);
    ASSERT_EQ(title->loginLook(), Look::Linked);
    facebook.logout();
    s.frames(2);
    EXPECT_EQ(title->loginLook(), Look::NotLinked);
    EXPECT_TRUE(title->socialButton()->visible());
    EXPECT_EQ(title->playButton()->y(), title->playDefaultY());
    // A title that is gone hears no more logouts.
    title->removeFromParent(true);
    facebook.login({}, {}, true);
    ASSERT_TRUE(s.ts.stepUntil([&] { return !facebook.isLoggingIn(); }, 900));
    facebook.logout();
    s.frames(2);
}

TEST(TitleScreenTest, TheCornersHoldTheirButtons) {
    TitleScene scene;
    auto& title = *scene.title;
    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;
    auto* more = title.moreGamesButton();
    EXPECT_EQ(more->x() + more->width(), w + 9);
    EXPECT_EQ(more->y() + more->height(), h + 9);
    auto* settings = title.settingsButton();
    EXPECT_EQ(settings->x() + settings->width(), more->x() + 5);
    EXPECT_EQ(settings->y() + settings->height(), h);
    EXPECT_EQ(title.socialPageButton()->x(), 0);
    EXPECT_EQ(title.socialPageButton()->y() + title.socialPageButton()->height(), h);
    EXPECT_EQ(title.partnerButton()->x(), title.socialPageButton()->width() + 5);
    EXPECT_EQ(title.versionField()->text(), "v" + Constants::VERSION_NUMBER);
    EXPECT_EQ(title.versionField()->x() + title.versionField()->boxWidth(), w - 5);
    EXPECT_NEAR(title.logo()->x() + title.logo()->width() / 2, w / 2, 0.5);
    // The trophy button waits for the game-service sign-in.
    EXPECT_EQ(title.trophyButton()->parent(), nullptr);
}

// The "more games" banner runs off the stage's right edge: a label of any length stays on its visible part,
// at least 9 points from the stage's edge, shrinking as it must (the Russian and Japanese ones are long).
TEST(TitleScreenTest, TheMoreGamesLabelStaysOnTheVisibleBanner) {
    TitleScene scene;
    auto* more = scene.title->moreGamesButton();
    const double w = Constants::STAGE_WIDTH;
    const double frenchSize = more->labelField().renderedFontSize();
    for (const char* label :
         {"+ DE JEUX !", "+ MORE GAMES!", "+ MEHR SPIELE! MEHR SPIELE!", "+ MMMMMMMMMMMMMMMMMMMM"}) {
        SCOPED_TRACE(label);
        more->setLabel(label);
        more->validate();
        const fw::TextField& field = more->labelField();
        const fw::Rectangle text = field.textBounds();
        ASSERT_GT(text.width, 0.0);
        const double left = field.localToGlobal(fw::Point(text.x, 0)).x;
        const double right = field.localToGlobal(fw::Point(text.x + text.width, 0)).x;
        EXPECT_GE(left, more->x()) << "the label starts on the banner";
        EXPECT_LE(right, w - 9) << "the label stops short of the stage's edge";
        EXPECT_LE(field.renderedFontSize(), frenchSize);
    }
}

TEST(TitleScreenTest, TheBalloonsBobAroundTheirRestPoints) {
    TitleScene scene;
    scene.s.frames(88);  // 90 frames of 1/60 s in all
    const double t = 1.5;
    EXPECT_NEAR(scene.title->balloon(0)->y(), 30 + 5 * std::cos(t), 1e-6);
    EXPECT_NEAR(scene.title->balloon(1)->y(), 90 + 2 * std::sin(0.7 * t), 1e-6);
}

TEST(TitleScreenTest, SettingsOpensTheModalSettingsPopup) {
    TitleScene scene;
    ASSERT_TRUE(scene.s.ts.tap(*scene.title->settingsButton()));
    auto& popups = fw::PopUpManager::instance();
    ASSERT_EQ(popups.numPopUps(), 1);
    auto* popup = scene.s.ts.findByName("settingsPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popups.isModal(popup));
    EXPECT_EQ(static_cast<SettingsPopup*>(popup)->titleField()->text(), "PARAMÈTRES");
    EXPECT_EQ(scene.s.pages().back(), "Parametres::Accueil_parametres");
    EXPECT_EQ(scene.s.logged("logEvent Btn_Params"), Names{R"(logEvent Btn_Params {"screen":"title"})"});
}

TEST(TitleScreenTest, TheBackKeyClosesTheSettingsAndElseDoesNothing) {
    TitleScene scene;
    ASSERT_TRUE(scene.title->backBtnHandler());
    ASSERT_TRUE(scene.s.ts.tap(*scene.title->settingsButton()));
    ASSERT_NE(scene.title->settingsPopup(), nullptr);
    scene.title->backBtnHandler()();
    EXPECT_EQ(scene.title->settingsPopup(), nullptr);
    EXPECT_EQ(fw::PopUpManager::instance().numPopUps(), 0);
    scene.title->backBtnHandler()();
    scene.s.frames(2);
    EXPECT_TRUE(scene.leftFor.empty());
    EXPECT_EQ(scene.title->parent(), static_cast<fw::DisplayObjectContainer*>(scene.s.main.get()));
}

}  // namespace
}  // namespace zindo::orvid
