#pragma once

#include <memory>
#include <string>

#include "platform/core/AliveToken.h"
#include "platform/ui/Screen.h"

namespace fw {
class Button;
class DisplayObject;
class Image;
class TextField;
}  // namespace fw

namespace zindo {
class FitScreenImage;
class RoundButton;
class SoundButton;
}  // namespace zindo

namespace zindo::story {

class GamepadButton;

// The first screen of the story mode: the splash art with the logo of the translator's language, the
// play button (to "world"), the sound toggle, the social buttons, the achievements button once a player
// is signed in to the game service, a link to another game of the maker and the version label. It signs
// in to the game service as it starts; a failed sign-in shows an alert and offers a sign-in button for
// another try. The first draw lays it out and plays the entrance animation; the back key exits.
class TitleScreen : public fw::Screen {
public:
    struct Logo {
        std::string texture;
        double pivotY = 0;
        double scale = 1;
    };
    // The logo for a translator language.
    static Logo logoFor(const std::string& language);
    // Whether a device language gets the Chinese social button instead of the two others.
    static bool usesChineseSocial(const std::string& deviceLanguage);

    static inline const std::string FACEBOOK_PAGE_URL = "https://www.facebook.com/zindohop";
    static inline const std::string TWITTER_ACCOUNT_ID = "kalmo_games";
    static inline const std::string TWITTER_FOLLOW_URL = "https://twitter.com/intent/follow?screen_name=";
    static inline const std::string MORE_GAMES_URL = "market://details?id=com.kalmo.zindohopaid";
    static constexpr double START_Y = 456;

    TitleScreen();
    ~TitleScreen() override;

    void startTitleAnimation();

    fw::Button* playButton() const;
    fw::Button* signInButton() const;
    fw::Button* achievementButton() const;
    fw::Image* logo() const { return logoImg_.get(); }
    bool isLayoutSet() const { return layoutSet_; }
    // The follow page of the maker's short-message account (the id percent-encoded).
    static std::string twitterFollowUrl(const std::string& accountId);

    void dispose() override;

protected:
    void initialize() override;
    void draw() override;

private:
    void layout();
    void initServices();
    void addSignInButton();
    void removeSignInButton();
    void signInFail();
    void showConnectionAlert();
    void signIn(bool force, void (TitleScreen::*success)(), void (TitleScreen::*failure)());
    void openUrl(const std::string& url);
    void click();
    template <typename T>
    void animateFrom(const std::shared_ptr<T>& widget, double startX, double startY, double duration,
                     double delay);

    std::shared_ptr<FitScreenImage> bg_;
    std::shared_ptr<fw::Image> logoImg_;
    std::shared_ptr<fw::Button> moreGamesBtn_;
    std::shared_ptr<fw::Image> zindo_;
    std::shared_ptr<fw::Image> heart_;
    std::shared_ptr<fw::Image> princess_;
    std::shared_ptr<GamepadButton> playBtn_;
    std::shared_ptr<SoundButton> soundBtn_;
    std::shared_ptr<RoundButton> achievementBtn_;
    std::shared_ptr<RoundButton> facebookBtn_;
    std::shared_ptr<RoundButton> twitterBtn_;
    std::shared_ptr<RoundButton> weiboBtn_;
    std::shared_ptr<RoundButton> signInBtn_;
    std::shared_ptr<fw::TextField> versionTF_;
    bool layoutSet_ = false;
    fw::AliveToken alive_;
};

}  // namespace zindo::story
