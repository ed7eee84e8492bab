/*
 * Checks the story title screen: the logo and social choices made from the language, and the
 * sign-in to the game service. The fixture puts a controlled game service and a recording dialog
 * object behind the real managers, then shows the title. A sign-in stays open until the test
 * answers it, so the screen can be looked at before the answer, after it, and when the answer
 * comes too late. The managers are singletons and have to be reset around each of these tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Constants.h"
#include "game/achievement/ZindoAchievement.h"
#include "leaderboard/LeaderboardManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/services/AlertRequest.h"
#include "platform/services/NativeDialogs.h"
#include "platform/ui/Button.h"
#include "screens/TitleScreen.h"
#include "services/PlayGamesManager.h"
#include "story/StoryContext.h"
#include "support/TestStage.h"
#include "support/services/ControlledGameServices.h"
#include "utils/Assets.h"
#include "utils/T.h"
#include "utils/TranslationSet.h"

namespace zindo::story {
namespace {

// The three Chinese codes share one logo. Languages without a logo of their own, such as fr and
// cs, fall back to the plain one with no shift and no scaling.
TEST(StoryTitleLogoTest, TheLogoFollowsTheTranslatorsLanguage) {
    const struct {
        const char* language;
        const char* texture;
        double pivotY, scale;
    } cases[] = {
        {"ru", "splash_logo_ru", 10, 1},     {"ko", "splash_logo_ko", 0, 1.3},
        {"ja", "splash_logo_ja", -10, 1},    {"zh", "splash_logo_cn", -10, 1},
        {"zh-CN", "splash_logo_cn", -10, 1}, {"zh-TW", "splash_logo_cn", -10, 1},
        {"pl", "splash_logo_pl", -10, 1},    {"fr", "splash_logo", 0, 1},
        {"cs", "splash_logo", 0, 1},
    };
    for (const auto& c : cases) {
        const auto logo = TitleScreen::logoFor(c.language);
        EXPECT_EQ(logo.texture, c.texture) << c.language;
        EXPECT_DOUBLE_EQ(logo.pivotY, c.pivotY) << c.language;
        EXPECT_DOUBLE_EQ(logo.scale, c.scale) << c.language;
    }
    // Only the device languages zh-CN and zh-TW bring the Chinese social button.
    EXPECT_TRUE(TitleScreen::usesChineseSocial("zh-CN"));
    EXPECT_TRUE(TitleScreen::usesChineseSocial("zh-TW"));
    EXPECT_FALSE(TitleScreen::usesChineseSocial("zh"));
    EXPECT_FALSE(TitleScreen::usesChineseSocial("fr"));
    // The follow page's account id is percent-encoded.
    EXPECT_EQ(TitleScreen::twitterFollowUrl("a b&c"), TitleScreen::TWITTER_FOLLOW_URL + "a%20b%26c");
}

// Stands in for the platform's dialogs. It reports itself as supported and keeps the message of
// each alert, without ever answering the request.
class RecordingDialogs : public fw::NativeDialogs {
public:
    bool isSupported() const override { return true; }
    void showAlert(const fw::AlertRequest& request) override { alerts.push_back(request.message); }
    std::vector<std::string> alerts;
};

class StoryTitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pictures are registered for the title's buttons, each 60 by 60 points, so that they have
        // an area to show and to tap.
        auto assets = Assets::create(1);
        for (const char* name :
             {"btn_trophy", "btn_google", "btn_facebook", "btn_twitter", "btn_weibo", "link_zindo"}) {
            assets->addTexture(name, fw::Texture::fromColor(60, 60, 0xFF00AA00));
        }
        TranslationSet texts;
        texts.set("translations_en", R"({"SERVER_CONNECTION_FAILED": "Cannot reach the server"})");
        T::instance().init(texts, std::string("en"));
        StoryContext::setJuggler(&ts.juggler());
        StoryContext::setDialogs(&dialogs);
        // The reset clears what an earlier test left in the singleton, and the controlled service
        // is put in place before init() so that the manager starts on it.
        PlayGamesManager::getInstance().reset();
        PlayGamesManager::getInstance().setGameServices(&games);
        PlayGamesManager::getInstance().init();
        LeaderboardManager::getInstance().reset();
        // Destroying the instance makes each test begin without story achievements, so the handler
        // found later was registered by the title under test.
        ZindoAchievement::destroyInstance();
        root = std::make_shared<fw::Sprite>();
        ts.setRoot(root);
    }
    // The title goes first, while the services it uses are still there. The managers and the
    // context then let go of the games and dialogs members, which end with the fixture and would
    // otherwise leave dangling pointers in singletons.
    void TearDown() override {
        if (title) {
            title->removeFromParent(true);
        }
        ZindoAchievement::destroyInstance();
        LeaderboardManager::getInstance().reset();
        PlayGamesManager::getInstance().reset();
        PlayGamesManager::getInstance().setGameServices(nullptr);
        StoryContext::reset();
        Assets::release();
    }
    // Shows a new title, replacing the one on the stage if there is one, so a test can call it
    // twice to act out a return to the title.
    void show() {
        if (title) {
            title->removeFromParent(true);
        }
        title = std::make_shared<TitleScreen>();
        root->addChild(title);
        ts.advance(2.0);  // past the entrance animation
    }
    // A null pointer counts as not on screen, so buttons that were never created can be asked
    // about in the same way.
    static bool onScreen(const fw::DisplayObject* object) {
        return object && test::TestStage::isShown(*object);
    }

    test::TestStage ts{569, 320};
    testing::ControlledGameServices games;
    RecordingDialogs dialogs;
    std::shared_ptr<fw::Sprite> root;
    std::shared_ptr<TitleScreen> title;
};

TEST_F(StoryTitleTest, APlayerSignedInAlreadyGetsTheAchievementsAtOnce) {
    // Has to be set before show(), because the title looks at the sign-in state when it opens.
    games.signedIn = true;
    show();
    // With the player signed in already, the title neither asks again nor creates a sign-in
    // button.
    EXPECT_EQ(games.count("signIn"), 0);
    EXPECT_TRUE(onScreen(title->achievementButton()));
    EXPECT_EQ(title->signInButton(), nullptr);
    // The story achievements got their game-service handler, which asks for the achievements.
    EXPECT_GE(games.count("loadAchievements"), 1);
    EXPECT_TRUE(LeaderboardManager::getInstance().hasHandler());
    // A second title registers no second handler (a second one would throw).
    show();
    EXPECT_TRUE(LeaderboardManager::getInstance().hasHandler());
}

TEST_F(StoryTitleTest, AFailedSignInAlertsAndOffersAnotherTry) {
    show();
    // The first attempt is made by the title itself, without a tap, and the achievements stay
    // hidden while it is open.
    EXPECT_EQ(games.count("signIn"), 1);
    EXPECT_FALSE(onScreen(title->achievementButton()));
    games.answerSignIn(false);
    EXPECT_EQ(dialogs.alerts, std::vector<std::string>{"Cannot reach the server"});
    ASSERT_NE(title->signInButton(), nullptr);
    // The button is created by the answer, so a frame is run before its visibility and position
    // are read.
    ts.step();
    EXPECT_TRUE(onScreen(title->signInButton()));
    // The button's bottom edge lies 2 points above the bottom of the 320-point stage.
    EXPECT_DOUBLE_EQ(title->signInButton()->y(), 320 - title->signInButton()->height() - 2);

    // The button tries again; a second failure alerts again and keeps the button.
    ASSERT_TRUE(ts.tap(*title->signInButton()));
    // The count goes from 1 to 2, so one tap makes exactly one new request.
    EXPECT_EQ(games.count("signIn"), 2);
    games.answerSignIn(false);
    EXPECT_EQ(dialogs.alerts.size(), 2u);
    ASSERT_NE(title->signInButton(), nullptr);

    // A success removes the button and shows the achievements.
    ASSERT_TRUE(ts.tap(*title->signInButton()));
    games.answerSignIn(true);
    ts.step();
    EXPECT_EQ(title->signInButton(), nullptr);
    EXPECT_TRUE(onScreen(title->achievementButton()));
    // The story achievements got their game-service handler, which asks for the achievements.
    EXPECT_GE(games.count("loadAchievements"), 1);
}

TEST_F(StoryTitleTest, AnAnswerAfterTheTitleIsGoneDoesNothing) {
    show();
    // The sign-in begun by show() is still open here. Removing the title and dropping the last
    // reference held by the test comes before the answer, which must then neither raise an alert
    // nor reach the old screen.
    title->removeFromParent(true);
    title.reset();
    games.answerSignIn(false);
    EXPECT_TRUE(dialogs.alerts.empty());
}

}  // namespace
}  // namespace zindo::story
