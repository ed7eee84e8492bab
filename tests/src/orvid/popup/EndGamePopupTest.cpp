// The end-of-run popup: the share addresses, the count-ups, the record and the social score rules, its
// buttons and the answers that come after it is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Constants.h"
#include "data/UpdateRequest.h"
#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/data/ZindoDataState.h"
#include "orvid/game/ui/CoinCounter.h"
#include "orvid/popup/EndGamePopup.h"
#include "orvid/popup/ShareLinks.h"
#include "orvid/ui/ShopButton.h"
#include "platform/display/TextField.h"
#include "platform/runtime/RecordingUrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "support/GoldenImage.h"
#include "support/run/FakeRunSocial.h"
#include "support/shop/ShopScene.h"
#include "utils/Trad.h"

namespace zindo::orvid {
namespace {

using Lines = std::vector<std::string>;

// Checks the two share addresses whole, then their hosts, the encoder and the message. The
// distance is grouped with a space before it is encoded, so 1250 turns into "1 250" and then
// "1%20250".
TEST(ShareLinksTest, TheAddressesOfA1250MetreRunAreEncodedField_by_field) {
    ShareLinks::Settings settings;
    settings.appId = 123456789;
    // This address has a query of its own. Its ? and & must come out as %3F and %26, or `lang`
    // would be read as a parameter of the share page instead of the game's address.
    settings.gameUrl = "https://zindo.example/get?from=share&lang=fr";
    settings.redirectUri = "https://zindo.example/";
    settings.pictureUrl = "https://zindo.example/icons/icon 512.png";
    const ShareLinks::Texts texts{"Le jeu de Zindo, la petite flamme", "Viens vite jouer avec moi !",
                                  "J'ai parcouru une distance de {0}m sur Zindo Hop Aid !"};
    EXPECT_EQ(ShareLinks::feedDialogUrl(settings, texts, 1250),
              "https://www.facebook.com/dialog/feed?app_id=123456789"
              "&caption=Le%20jeu%20de%20Zindo%2C%20la%20petite%20flamme"
              "&link=https%3A%2F%2Fzindo.example%2Fget%3Ffrom%3Dshare%26lang%3Dfr"
              "&redirect_uri=https%3A%2F%2Fzindo.example%2F"
              "&name=Viens%20vite%20jouer%20avec%20moi%20!"
              "&description=J'ai%20parcouru%20une%20distance%20de%201%20250m%20sur%20Zindo%20Hop%20Aid%20!"
              "&picture=https%3A%2F%2Fzindo.example%2Ficons%2Ficon%20512.png");
    // The tweet's text ends with a space and a hashtag, whose # becomes %23. The literal is broken
    // between the % and the 23; adjacent literals are joined, so the expected address holds
    // "%23zindohopaid".
    EXPECT_EQ(
        ShareLinks::tweetIntentUrl(settings, texts, 1250),
        "https://twitter.com/intent/tweet?url=https%3A%2F%2Fzindo.example%2Fget%3Ffrom%3Dshare%26lang%3Dfr"
        "&text=J'ai%20parcouru%20une%20distance%20de%201%20250m%20sur%20Zindo%20Hop%20Aid%20!%20%"
        "23zindohopaid");

    // One host ends in a slash and the other doesn't, yet both must give exactly one slash before
    // the path. rfind with position 0 looks at the start alone, so 0 means that the address begins
    // with the prefix.
    settings.feedHost = "https://social.example/";
    settings.tweetHost = "https://short.example";
    EXPECT_EQ(
        ShareLinks::feedDialogUrl(settings, texts, 0).rfind("https://social.example/dialog/feed?app_id=", 0),
        0u);
    EXPECT_EQ(
        ShareLinks::tweetIntentUrl(settings, texts, 0).rfind("https://short.example/intent/tweet?url=", 0),
        0u);

    struct Case {
        const char* text;
        const char* encoded;
    };
    // Text is encoded byte by byte in UTF-8, so the single letter é gives %C3%A9, while ~*'()!-_.
    // pass through unchanged.
    for (const Case& c : {Case{"a&b=c d/", "a%26b%3Dc%20d%2F"}, Case{"é~*'()!-_.", "%C3%A9~*'()!-_."},
                          Case{"#?%+\n", "%23%3F%25%2B%0A"}}) {
        EXPECT_EQ(ShareLinks::uriEncode(c.text), c.encoded) << c.text;
    }
    // Both {0} marks are replaced, not just the first, and 1234567 is grouped in threes.
    EXPECT_EQ(ShareLinks::shareMessage("{0}m et {0}m", 1234567), "1 234 567m et 1 234 567m");
}

// Puts the popup on the main view with the scene's juggler as its clock and fakes for the social
// side and the opening of addresses. A fake social call waits until the test answers it, so each
// test decides when an answer comes and whether it succeeds.
class EndGamePopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Constants::GET_GAME_URL = "https://zindo.example/get";
        EndGamePopup::Services services;
        services.clock = s.ts.engine().jugglerPtr();
        services.random = &s.ts.random();
        services.urlOpener = &opener;
        services.social = &social;
        popup = std::make_shared<EndGamePopup>(services);
        for (const char* type : {EndGamePopup::RESTART_LEVEL, EndGamePopup::DISPLAY_SHOP}) {
            popup->addEventListener(type, [this, type](fw::Event&) { heard.push_back(type); });
        }
        // Heard on the main view and not on the popup, so this entry appears in `heard` just when
        // the event has travelled up from the popup.
        s.main->addEventListener(EndGamePopup::MAP,
                                 [this](fw::Event&) { heard.push_back("map reached the root"); });
        popup->setX((Constants::STAGE_WIDTH - EndGamePopup::POPUP_WIDTH) / 2);
        s.main->addChild(popup);
        s.frames(1);
    }
    // Calls through `popup` without a check, so a test that ends its popup early has to leave
    // another one in its place.
    void TearDown() override {
        popup->destroy();
        popup->removeFromParent(true);
    }
    // A user name in the saved state is what makes the popup show the ranking instead of the login
    // button.
    void link(const std::string& id) { s.store().getDataState().setUsername(id); }

    test::ShopScene s;
    fw::RecordingUrlOpener opener;
    test::FakeRunSocial social;
    std::shared_ptr<EndGamePopup> popup;
    Lines heard;
};

TEST_F(EndGamePopupTest, WithoutALinkedAccountTheLoginButtonShowsAndTheRecordIsSaved) {
    s.store().setHighScore(300);
    s.tracker->calls.clear();
    popup->setData(420, 12);
    // setData() leaves the fields at zero; the counting begins with startAnimation().
    EXPECT_EQ(popup->distanceField()->text(), "0 M");
    EXPECT_EQ(popup->coinField()->text(), "0");
    ASSERT_TRUE(popup->loginButton());
    EXPECT_EQ(popup->loginButton()->parent(), popup.get());
    EXPECT_FALSE(popup->miniRanking());
    EXPECT_TRUE(social.calls.empty()) << "no score is posted";
    EXPECT_EQ(s.pages().size(), 1u) << "one impression hit for the two promotions";

    // Read back from the saved file: the record is on disk.
    fw::ManualTimeSource later(s.time.epochMs());
    // A second manager on the same directory shares no memory with the first, so the 420 it finds
    // must have come from the saved file.
    ZindoDataManager reread(std::make_shared<fw::LocalStorage>(s.dir.path()), later);
    reread.regenerateLocalState();
    EXPECT_EQ(reread.getPlayerHighScore(), 420);

    popup->setData(100, 0);
    EXPECT_EQ(s.store().getPlayerHighScore(), 420) << "a shorter run keeps the best";
    // setData() has run twice by now, with 420 and with 100, and neither run had an account
    // linked.
    EXPECT_EQ(social.loginButtonsMade, 1) << "the login button is made once and added again";
}

TEST_F(EndGamePopupTest, TheCountUpsRunOnTheFrameworkClockAndTheGoldEndsOnTheGold) {
    // `gold` is the total with the run's coins already in it, so the counter starts at the total
    // less the coins and climbs back: 500 - 3 = 497. It doesn't go below zero: 10 gold with 40
    // coins starts at 0. Three coins take 0.25 s to count, five and forty take 0.5 s.
    struct Case {
        std::int32_t coins;
        std::int32_t gold;
        double coinTime;
        const char* startGold;
    };
    for (const Case& c : {Case{3, 500, 0.25, "497"}, Case{5, 500, 0.5, "495"}, Case{40, 10, 0.5, "0"}}) {
        SCOPED_TRACE(c.coins);
        s.setGold(c.gold);
        popup->setData(1250, c.coins);
        popup->startAnimation();
        EXPECT_EQ(popup->coinCounter()->coinField()->text(), c.startGold);
        EXPECT_TRUE(popup->coinCounter()->visible());
        EXPECT_FALSE(popup->replayButton()->visible()) << "the buttons come in after a short delay";
        s.ts.advance(0.25);
        const std::string halfway = popup->distanceField()->text();
        EXPECT_NE(halfway, "0 M");
        // The distance takes 0.5 s, so 0.25 s is half the time and 625 half of 1250. std::stoi
        // stops at the space before the M.
        EXPECT_LT(std::stoi(halfway), 625) << "ease-in: less than half the way at half the time";
        // The clock is now at 0.52 s, just past the end of the distance count and before the coins
        // begin at 0.75 s.
        s.ts.advance(0.27);
        EXPECT_EQ(popup->distanceField()->text(), "1 250 M");
        EXPECT_EQ(popup->coinField()->text(), "0") << "the coins wait for 0.75 s";
        EXPECT_TRUE(popup->shopButton()->visible());
        EXPECT_TRUE(popup->replayButton()->visible());
        EXPECT_TRUE(popup->mapButton()->visible());
        // Lands 0.03 s before the coins are done, and the next advance lands 0.03 s after. For
        // three coins the count ends at 0.75 + 0.25 = 1 s, so the checks fall at 0.97 s and 1.03
        // s.
        s.ts.advance(0.75 - 0.52 + c.coinTime - 0.03);
        EXPECT_NE(popup->coinField()->text(), std::to_string(c.coins)) << "not yet at the end";
        s.ts.advance(0.06);
        EXPECT_EQ(popup->coinField()->text(), std::to_string(c.coins));
        EXPECT_EQ(popup->coinCounter()->coinField()->text(), std::to_string(c.gold));
        EXPECT_DOUBLE_EQ(popup->replayButton()->scaleX(), 1.0);
        // The counter lies in the stage's top-left corner.
        EXPECT_DOUBLE_EQ(test::TestStage::globalPosition(*popup->coinCounter()).x, 0.0);
        EXPECT_DOUBLE_EQ(test::TestStage::globalPosition(*popup->coinCounter()).y, 0.0);

        // Hides the counter and the buttons again, which the next case needs: it expects the
        // replay button to be hidden right after startAnimation().
        popup->deactivate();
        EXPECT_FALSE(popup->coinCounter()->visible());
        EXPECT_FALSE(popup->replayButton()->visible());
        EXPECT_FALSE(popup->shopButton()->visible());
        EXPECT_FALSE(popup->mapButton()->visible());
    }
}

TEST_F(EndGamePopupTest, TheScoreIsPostedOnlyWhenTheListedOneIsLowerOrZero) {
    struct Case {
        const char* name;
        std::vector<IRunSocial::Row> rows;
        std::int32_t run;
        Lines calls;  // answering each with success
        std::int32_t best;
    };
    // A post comes before the reading of the scores. The best afterwards is the higher of the run
    // and the listed score, so a listed 1500 raises the stored best above the run's 1200. An equal
    // score isn't posted.
    const Case cases[] = {
        {"listed 0", {{"me", 0}, {"f1", 900}}, 1200, {"post 1200", "scores"}, 1200},
        {"listed lower", {{"me", 800}}, 1200, {"post 1200", "scores"}, 1200},
        {"listed higher", {{"me", 1500}}, 1200, {"scores"}, 1500},
        {"listed equal", {{"me", 1200}}, 1200, {"scores"}, 1200},
        {"no own row yet: counts as listed 0", {{"f1", 900}}, 1200, {"post 1200", "scores"}, 1200},
    };
    link("me");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a best of 0. Otherwise the 1500 taken over in the third case would
        // still be the best in the fourth, which expects 1200.
        s.store().updateState(UpdateRequest(ZindoDataState::HIGH_SCORE, 0));
        social.calls.clear();
        social.rows = c.rows;
        popup->setData(c.run, 0);
        // An answer can set off the next call, as a post is followed by a reading, so this goes on
        // until answer() reports that nothing is waiting.
        while (social.answer(true)) {
        }
        EXPECT_EQ(social.calls, c.calls);
        EXPECT_EQ(s.store().getPlayerHighScore(), c.best);
        ASSERT_TRUE(popup->miniRanking());
        EXPECT_EQ(social.mini->calls.back(), "rows") << "the spinner never turns for ever";
        EXPECT_EQ(social.mini->view()->parent(), popup.get());
    }
    EXPECT_EQ(social.rankingsMade, 1) << "made the first time it is needed and kept";
    EXPECT_FALSE(popup->loginButton());
}

TEST_F(EndGamePopupTest, ReadingFailuresShowRetryAndAFailedPostStillReads) {
    link("me");
    social.rows = {{"me", 100}};
    popup->setData(500, 0);
    ASSERT_EQ(social.calls, (Lines{"post 500"}));
    // A failed post doesn't end the sequence: the scores are still read, and the ranking stays in
    // its waiting state without a retry of its own for the post.
    social.answer(false);  // the post fails: ignored
    EXPECT_EQ(social.calls, (Lines{"post 500", "scores"}));
    social.answer(false);
    EXPECT_EQ(social.mini->calls, (Lines{"waiting", "retry"}));
    // A retry goes through the whole sequence again, post and then scores, even when the post
    // before it had succeeded, as the second retry below shows.
    social.mini->pressRetry();
    social.answer(true);   // post
    social.answer(false);  // scores
    social.mini->pressRetry();
    social.answer(true);
    social.answer(true);
    EXPECT_EQ(social.mini->calls, (Lines{"waiting", "retry", "waiting", "retry", "waiting", "rows"}));
    EXPECT_EQ(social.calls, (Lines{"post 500", "scores", "post 500", "scores", "post 500", "scores"}));

    // Without the publishing permission the ranking asks for it first.
    social.calls.clear();
    // Nothing is posted or read while the permission is missing. The run's score is kept
    // meanwhile, so granted() can go on with the post of 600 without another setData().
    social.publishGranted = false;
    popup->setData(600, 0);
    EXPECT_TRUE(social.calls.empty());
    EXPECT_EQ(social.mini->calls.back(), "permission");
    social.mini->granted();
    EXPECT_EQ(social.calls, (Lines{"post 600"}));
}

TEST_F(EndGamePopupTest, TheLoginButtonLogsInOnceAndThenShowsTheRanking) {
    popup->setData(300, 0);
    auto* login = popup->loginButton();
    ASSERT_TRUE(login);
    login->dispatchEventWith(fw::Event::TRIGGERED, true);
    login->dispatchEventWith(fw::Event::TRIGGERED, true);
    EXPECT_EQ(social.calls, (Lines{"login"})) << "a second press does nothing while the login runs";
    EXPECT_EQ(s.logged("logEvent Btn_Facebook"),
              (Lines{"logEvent Btn_Facebook {\"screen\":\"endGamePopup\"}"}));
    social.answer(false);
    login->dispatchEventWith(fw::Event::TRIGGERED, true);
    EXPECT_EQ(social.calls, (Lines{"login", "login"})) << "after a failure the button works again";
    social.rows = {{"me", 0}};
    // The account and its row have to be in place before the answer, because a successful login
    // starts the ranking at once. The listed 0 is lower than the run's 300, hence the post.
    link("me");
    social.answer(true);
    EXPECT_EQ(login->parent(), nullptr);
    ASSERT_TRUE(popup->miniRanking());
    EXPECT_EQ(social.calls, (Lines{"login", "login", "post 300"}));
}

TEST_F(EndGamePopupTest, ButtonsLogAndReportAndTheShareAddressesOpenThroughTheOpener) {
    popup->setData(1250, 4);
    popup->startAnimation();
    // Well past 1.25 s, where the longest count-up ends, so the buttons are in place and can be
    // tapped.
    s.ts.advance(1.5);
    s.tracker->calls.clear();
    // The hits made so far are counted here and cut off below, which leaves the ones that the taps
    // cause.
    const std::size_t pagesBefore = s.pages().size();
    ASSERT_TRUE(s.ts.tap(*popup->replayButton()));
    ASSERT_TRUE(s.ts.tap(*popup->shopButton()));
    s.frames(40);
    // Takes away any pop-up that the shop press has brought up, so that the taps that follow reach
    // this popup's own buttons.
    fw::PopUpManager::instance().removeAllPopUps(false);
    ASSERT_TRUE(s.ts.tap(*popup->mapButton()));
    ASSERT_TRUE(s.ts.tap(*popup->facebookButton()));
    ASSERT_TRUE(s.ts.tap(*popup->twitterButton()));
    EXPECT_EQ(heard, (Lines{"restartLevel", "displayShop", "map reached the root"}));
    EXPECT_EQ(s.logged(), (Lines{"logEvent Btn_Replay {\"screen\":\"endGamePopup\"}",
                                 "logEvent Btn_Shop {\"screen\":\"endGamePopup\"}",
                                 "logEvent Btn_Map {\"screen\":\"endGamePopup\"}",
                                 "logEvent Btn_Share_Facebook {\"screen\":\"endGamePopup\"}",
                                 "logEvent Btn_Share_Twitter {\"screen\":\"endGamePopup\"}"}));
    const Lines pages(s.pages().begin() + static_cast<long>(pagesBefore), s.pages().end());
    // The two promotion clicks are not page hits; the shares are.
    EXPECT_EQ(pages, (Lines{"Reseaux_sociaux::Partage::Score::Facebook",
                            "Reseaux_sociaux::Partage::Score::Twitter"}));
    ASSERT_EQ(opener.opened().size(), 2u);
    EXPECT_EQ(opener.opened()[0],
              ShareLinks::feedDialogUrl(ShareLinks::currentSettings(), ShareLinks::currentTexts(), 1250));
    EXPECT_NE(opener.opened()[0].find("caption=Le%20jeu%20de%20Zindo"), std::string::npos)
        << "the caption has a text of its own";
    // The same grouped distance as in the first address: "1 250m" with its space encoded.
    EXPECT_NE(opener.opened()[1].find("1%20250m"), std::string::npos);
}

TEST_F(EndGamePopupTest, AnswersAfterTheEndAreDropped) {
    link("me");
    social.rows = {{"me", 0}};
    popup->setData(700, 0);
    popup->destroy();
    popup->removeFromParent(true);
    // The fixture still holds the destroyed popup, so this answer meets an object that exists but
    // has ended. Going on would add "scores" to the calls, as it does after a post for a live
    // popup.
    social.answer(true);  // the post
    EXPECT_EQ(social.calls, (Lines{"post 700"})) << "nothing read for a popup that is gone";
    // TearDown() destroys whatever `popup` points to, so it gets a new one here. This also lets go
    // of the old popup, after its late answer has been tried. The clock and the social fake are
    // the services it is given.
    popup = std::make_shared<EndGamePopup>(
        EndGamePopup::Services{s.ts.engine().jugglerPtr(), nullptr, nullptr, &social, nullptr});
}

TEST_F(EndGamePopupTest, TheCountedUpPopupAsThePlayerSeesIt) {
    s.setGold(2480);
    popup->setData(1250, 36);
    popup->startAnimation();
    // The last count-up ends at 1.25 s, so by 2 s the numbers stand still and the picture doesn't
    // depend on the exact frame. The counter has gone from 2480 - 36 = 2444 up to 2480.
    s.ts.advance(2);
    EXPECT_TRUE(
        test::GoldenImage::matches(test::GoldenImage::render(s.ts.engine(), 480, 320), "end_game_popup"));
}

}  // namespace
}  // namespace zindo::orvid
