#pragma once

#include <memory>
#include <string>

#include "display/Screen.h"
#include "platform/core/AliveToken.h"
#include "platform/core/Tween.h"
#include "platform/display/Image.h"

namespace fw {
class Button;
class DisplayObject;
class Image;
class TextField;
}  // namespace fw

namespace zindo {
class RoundButton;
}

namespace zindo::orvid {

class MenuBackground;
class SettingsPopup;

// The edition's home screen: the moving landscape, the logo, play, the social login, settings, the
// game-service trophies, three outside links, the version and two bobbing balloons. Play goes to "game"
// while checkpoint 1 has never been reached, else to "map".
class TitleScreen : public Screen {
public:
    // Where the login question stands: while building, during a silent re-login, linked, not linked.
    enum class LoginLook { Hidden, SilentLogin, Linked, NotLinked };

    // The play button's top edge below the social button's top edge: default place and raised place.
    static constexpr double PLAY_DEFAULT_OVERLAP = 12;
    static constexpr double PLAY_RAISED_OFFSET = 25;
    // The loading wheel turns once every this many seconds.
    static constexpr double WHEEL_TURN_SECONDS = 5;

    TitleScreen();
    ~TitleScreen() override;

    // The screen play leads to for the stored value of checkpoint 1 ("game" while it is below 1).
    static std::string playTarget(int checkPointOneValue);

    // The start steps for the social network and the game service; initialize() runs them.
    void init();
    // A login succeeded: the player is linked.
    void onPlayerLogged();

    LoginLook loginLook() const { return loginLook_; }
    bool isSignedInLook() const { return trophyShown_; }
    fw::Button* playButton() const { return playBtn_.get(); }
    fw::Button* socialButton() const { return facebookBtn_.get(); }
    fw::Button* settingsButton() const { return settingsBtn_.get(); }
    fw::Button* moreGamesButton() const { return moreGamesBtn_.get(); }
    fw::Button* socialPageButton() const { return facebookPageBtn_.get(); }
    fw::Button* partnerButton() const { return nuboBtn_.get(); }
    RoundButton* trophyButton() const { return trophyBtn_.get(); }
    RoundButton* retryButton() const { return retryBtn_.get(); }
    fw::DisplayObject* loadingWheel() const { return loadingWheel_.get(); }
    fw::DisplayObject* logo() const { return logo_.get(); }
    fw::TextField* versionField() const { return versionTF_.get(); }
    fw::DisplayObject* balloon(int index) const { return index == 0 ? balloon1_.get() : balloon2_.get(); }
    MenuBackground* backdrop() const { return backdrop_.get(); }
    // The settings popup while it is open, else nullptr.
    SettingsPopup* settingsPopup() const;
    // The two places of the play button (top edges).
    double playDefaultY() const;
    double playRaisedY() const;

    void dispose() override;

protected:
    void initialize() override;

private:
    void buildParts();
    void updateBackground(double seconds);
    // Hides the wheel, shows play (raised unless the social button shows) and the social button.
    void displayPlayButton(bool showSocialButton = true);
    void startSilentLogin();
    void listenToLogout();
    void stopListeningToLogout();
    // A login with the screen's callbacks (first login: the flow's own popups show).
    void login(bool firstLogin);
    // Signs in to the game service; the answer reaches the screen only while it lives.
    void signIn(bool force, bool retry);
    void servicesStep();
    void signInFailed();
    void showSignInAlert();

    void onPlay();
    void onSocialLogin();
    void onSettings();
    void onTrophy();
    void onMoreGames();
    void onSocialPage();
    void onPartnerApp();
    void onRetry();

    fw::AliveToken alive_;
    std::unique_ptr<MenuBackground> backdrop_;
    std::shared_ptr<fw::DisplayObject> logo_;
    std::shared_ptr<fw::Button> playBtn_;
    std::shared_ptr<fw::Button> facebookBtn_;
    std::shared_ptr<fw::Image> loadingWheel_;
    std::shared_ptr<fw::Button> settingsBtn_;
    std::shared_ptr<fw::Button> moreGamesBtn_;
    std::shared_ptr<RoundButton> trophyBtn_;
    std::shared_ptr<RoundButton> retryBtn_;
    std::shared_ptr<fw::Button> facebookPageBtn_;
    std::shared_ptr<fw::Button> nuboBtn_;
    std::shared_ptr<fw::TextField> versionTF_;
    std::shared_ptr<fw::DisplayObject> balloon1_;
    std::shared_ptr<fw::DisplayObject> balloon2_;
    std::shared_ptr<fw::Tween> wheelTween_;
    std::weak_ptr<SettingsPopup> settings_;
    double balloon1RestY_ = 0;
    double balloon2RestY_ = 0;
    double elapsed_ = 0;
    LoginLook loginLook_ = LoginLook::Hidden;
    bool trophyShown_ = false;
    bool listeningToLogout_ = false;
};

}  // namespace zindo::orvid
