/*
 * Runs the title screen: it builds and places the parts, then decides which login look to show and
 * whether the trophy button appears. Two independent flows start together, the social login, which
 * ends in displayPlayButton, and the game service sign-in, which ends in servicesStep or a retry
 * button. Their callbacks can arrive late, so they check a token that dispose revokes before they
 * touch the screen. The parts must exist before either flow starts, because both change them.
 * Button taps log, click and hand over to the platform services, or dispatch the name of the next
 * screen.
 */
#include "orvid/screens/TitleScreen.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "achievement/PlayCenterHandler.h"
#include "orvid/Main.h"
#include "orvid/achievement/ZindoOrvidAchievement.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/popups/SettingsPopup.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "orvid/ui/MenuBackground.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/core/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/UrlOpener.h"
#include "platform/services/NativeDialogs.h"
#include "platform/services/SocialNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "services/KALMOService.h"
#include "services/PlayGamesManager.h"
#include "sound/SoundEngine.h"
#include "ui/RoundButton.h"
#include "utils/Assets.h"
#include "utils/FM.h"
#include "utils/Trad.h"
#include "utils/logger/Logs.h"

namespace zindo::orvid {

namespace {

constexpr const char* SCREEN = "title";

std::shared_ptr<fw::Texture> texture(const std::string& name) {
    const auto& assets = Assets::assets();
    return assets ? assets->getTexture(name) : nullptr;
}

// Never returns null: a missing texture gives a transparent 1 by 1 picture, so the layout code can
// read sizes and set positions without checking.
std::shared_ptr<fw::Image> picture(const std::string& name) {
    auto t = texture(name);
    auto image = std::make_shared<fw::Image>(t ? t : fw::Texture::fromColor(1, 1, 0x00000000));
    image->setName(name);
    return image;
}

// A button of the title: its texture, a translated label in the regular font inside `box`.
std::shared_ptr<fw::Button> labelledButton(const std::string& textureName, const std::string& label,
                                           double fontSize, const fw::Rectangle& box) {
    auto button = std::make_shared<fw::Button>(texture(textureName));
    button->setName(textureName);
    if (!label.empty()) {
        button->setFontName(FM::instance().getFont(Constants::FONT_REGULAR));
        button->setFontSize(fontSize);
        button->setFontColor(0xFFFFFF);
        button->setLabelBox(box);
        button->setLabel(label);
        button->labelField().setAutoScale(true);
    }
    // Validated here because buildParts reads the width and height of the returned button at once
    // to place it and its neighbours.
    button->validate();
    return button;
}

void click() {
    SoundEngine::instance().playSound("click", 0.4);
}

nlohmann::json where() {
    return {{"screen", SCREEN}};
}

const AppEnvironment* env() {
    return Main::runningEnvironment();
}

// Null when there is no running environment or it has no engine, so callers check before adding or
// removing a tween.
fw::Juggler* mainClock() {
    const auto* e = env();
    return e && e->engine ? &e->engine->juggler() : nullptr;
}

// Does nothing for an empty address or when the environment offers no opener, so the button
// handlers can call it unconditionally.
void openAddress(const std::string& url) {
    const auto* e = env();
    if (e && e->urlOpener && !url.empty()) {
        e->urlOpener->open(url);
    }
}

}  // namespace

TitleScreen::TitleScreen() {
    setName("title");
}

// Revokes the token here too, so a screen destroyed without dispose still turns late login and
// sign-in callbacks into no-ops.
TitleScreen::~TitleScreen() {
    alive_.revoke();
}

// A value below 1 goes straight to the game, 1 or more to the map. Both 0 and the -1 that onPlay
// passes when there is no data manager therefore start the game.
std::string TitleScreen::playTarget(int checkPointOneValue) {
    return checkPointOneValue < 1 ? Main::GAME_SCREEN : Main::MAP_SCREEN;
}

// Measured from the bottom of the social button, so that button must be built and placed first.
// With that button at y 300, a height of 70 and an overlap of 10, play would sit at 360.
double TitleScreen::playDefaultY() const {
    return facebookBtn_->y() + facebookBtn_->height() - PLAY_DEFAULT_OVERLAP;
}

// Used while the social button is hidden: play is then measured from that button's top instead of
// its bottom. The hidden button still has to exist, since its position is the reference.
double TitleScreen::playRaisedY() const {
    return facebookBtn_->y() + PLAY_RAISED_OFFSET;
}

void TitleScreen::initialize() {
    KALMOService::instance().xitiSendPage("Accueil::Accueil_appli");
    Logs::getInstance().logEvent("Screen_Title");
    // The parts come first: the frame listener moves the balloons and init() shows, hides and
    // places the buttons, all through pointers that are filled here.
    buildParts();
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "updateBackground"),
                     [this](fw::Event& e) { updateBackground(e.dataOr<double>(0.0)); });
    init();
    SoundEngine::instance().playMusic("theme", 0.3);
    // The back key closes a popup on top (the settings among them); on the title itself it does nothing.
    setBackBtnHandler({});
}

void TitleScreen::buildParts() {
    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;
    auto& trad = Trad::instance();

    backdrop_ = std::make_unique<MenuBackground>();

    // Logo by language.
    const std::string& language = trad.userLanguage();
    std::string logoName = "logo";
    double logoScale = 1;
    double logoPivotY = 0;
    if (language == "ru") {
        logoName = "logo_ru";
    } else if (language == "ja") {
        logoName = "logo_ja";
        logoScale = 1.2;
    } else if (language == "zh" || language == "zh-CN" || language == "zh-TW") {
        logoName = "logo_cn";
        logoScale = 1.2;
        // The negative pivot lowers the picture without changing its y: 10 units at scale 1.2 move
        // it down by 12.
        logoPivotY = -10;
    }
    auto logo = picture(logoName);
    logo->readjustSize();
    logo->setPivotY(logoPivotY);
    logo->setScaleX(logoScale);
    logo->setScaleY(logoScale);
    logo->setX((w - logo->width()) / 2);
    logo->setTouchable(false);
    logo_ = logo;

    facebookBtn_ = labelledButton("btn_facebook_login", trad.trans("PLAY_FRIENDS"), 25, {51, 18, 203, 34});
    facebookBtn_->setX((w - facebookBtn_->width()) / 2);
    facebookBtn_->setY(h / 2);
    // Play, the social button and the wheel all start hidden; init() picks the look, through
    // displayPlayButton or startSilentLogin, before initialize() returns.
    facebookBtn_->setVisible(false);
    facebookBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "social"),
                                   [this](fw::Event&) { onSocialLogin(); });

    loadingWheel_ = picture("loading_wheel");
    // The pivot is at the centre so that the rotation tween spins the wheel in place; x and y then
    // give its centre rather than its corner.
    loadingWheel_->setPivotX(loadingWheel_->width() / 2);
    loadingWheel_->setPivotY(loadingWheel_->height() / 2);
    loadingWheel_->setX(w / 2);
    loadingWheel_->setY(h / 2 + 70);
    loadingWheel_->setVisible(false);
    loadingWheel_->setTouchable(false);

    playBtn_ = labelledButton("btn_play", trad.trans("PLAY"), 25, {20, 14, 155, 32});
    playBtn_->setX((w - playBtn_->width()) / 2);
    // Reads the social button's position and height, so this has to stay after that button's setup
    // above.
    playBtn_->setY(playDefaultY());
    playBtn_->setVisible(false);
    playBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "play"),
                               [this](fw::Event&) { onPlay(); });

    moreGamesBtn_ = labelledButton("link_zindo_1", "", 13, {});
    {
        const double bw = moreGamesBtn_->width();
        moreGamesBtn_->setFontName(FM::instance().getFont(Constants::FONT_REGULAR));
        moreGamesBtn_->setFontSize(13);
        moreGamesBtn_->setFontColor(0xFFFFFF);
        // The banner's right end lies off the stage: the label keeps 18 points from either end, so it
        // never runs to the stage's edge.
        moreGamesBtn_->setLabelBox({18, 83, bw - 36, 20});
        moreGamesBtn_->setLabel(trad.trans("MORE_GAMES_1") + trad.trans("MORE_GAMES_2"));
        // A longer translation shrinks to the banner instead of running off it.
        moreGamesBtn_->labelField().setAutoScale(true);
        moreGamesBtn_->validate();
    }
    // The banner pokes 9 points past the right and bottom edges of the stage. The bottom row is
    // then laid out leftwards from it: settings takes its x from the banner and trophy takes its x
    // from settings, so moving the banner moves all three.
    moreGamesBtn_->setX(w - moreGamesBtn_->width() + 9);
    moreGamesBtn_->setY(h - moreGamesBtn_->height() + 9);
    moreGamesBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "moreGames"),
                                    [this](fw::Event&) { onMoreGames(); });

    settingsBtn_ = labelledButton("btn_settings", "", 0, {});
    settingsBtn_->setX(moreGamesBtn_->x() - settingsBtn_->width() + 5);
    settingsBtn_->setY(h - settingsBtn_->height());
    settingsBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "settings"),
                                   [this](fw::Event&) { onSettings(); });

    // Built and placed now but left out of the children added below. servicesStep adds it once the
    // game service is signed in, and signInFailed borrows its position for the retry button.
    trophyBtn_ = std::make_shared<RoundButton>(texture("btn_trophy"));
    trophyBtn_->setName("btn_trophy");
    trophyBtn_->validate();
    trophyBtn_->setX(settingsBtn_->x() - trophyBtn_->width());
    trophyBtn_->setY(h - trophyBtn_->height());
    trophyBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "trophy"),
                                 [this](fw::Event&) { onTrophy(); });

    facebookPageBtn_ = labelledButton("btn_facebook", "", 0, {});
    facebookPageBtn_->setX(0);
    facebookPageBtn_->setY(h - facebookPageBtn_->height());
    facebookPageBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "socialPage"),
                                       [this](fw::Event&) { onSocialPage(); });

    nuboBtn_ = labelledButton("btn_nubo", "", 0, {});
    nuboBtn_->setX(facebookPageBtn_->x() + facebookPageBtn_->width() + 5);
    nuboBtn_->setY(h - nuboBtn_->height());
    nuboBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "partner"),
                               [this](fw::Event&) { onPartnerApp(); });

    versionTF_ =
        std::make_shared<fw::TextField>(120, 16, "v" + Constants::VERSION_NUMBER,
                                        FM::instance().getFont(Constants::FONT_REGULAR), 12, 0xFFFFFF);
    versionTF_->setName("version");
    versionTF_->setHAlign(fw::TextField::HAlign::Right);
    versionTF_->setX(w - 5 - versionTF_->boxWidth());
    versionTF_->setY(0);
    versionTF_->setTouchable(false);

    balloon1_ = picture("balloon-01");
    balloon1_->setX(w * 0.01);
    balloon1RestY_ = 30;
    balloon1_->setY(balloon1RestY_);
    balloon2_ = picture("balloon-02");
    balloon2_->setX(w * 0.06);
    balloon2RestY_ = 90;
    balloon2_->setY(balloon2RestY_);
    balloon1_->setTouchable(false);
    balloon2_->setTouchable(false);

    // Later children are drawn over earlier ones, so the background must be added first; the
    // balloons pass in front of the logo and buttons, and being untouchable they do not block
    // taps.
    addChild(backdrop_->getBackGround());
    addChild(logo_);
    addChild(playBtn_);
    addChild(facebookBtn_);
    addChild(loadingWheel_);
    addChild(settingsBtn_);
    addChild(moreGamesBtn_);
    addChild(facebookPageBtn_);
    addChild(nuboBtn_);
    addChild(balloon1_);
    addChild(balloon2_);
    addChild(versionTF_);
}

void TitleScreen::updateBackground(double seconds) {
    // The backdrop is gone after dispose, and this check then also keeps the balloons from being
    // moved.
    if (!backdrop_) {
        return;
    }
    backdrop_->advance(seconds);
    elapsed_ += seconds;
    // The offsets come from the total time, not from the last position, so no drift builds up. The
    // first balloon swings between 25 and 35 about every 6.3 seconds, starting near 35; the second
    // swings between 88 and 92 about every 9 seconds, starting near 90.
    balloon1_->setY(balloon1RestY_ + 5 * std::cos(elapsed_));
    balloon2_->setY(balloon2RestY_ + 2 * std::sin(0.7 * elapsed_));
}

// Start steps ----------------------------------------------------------------------------------------------

void TitleScreen::init() {
    // Linked means that a user name is stored. The data manager is checked first, so without one
    // the player simply counts as not linked.
    const bool linked = Main::hasDataManager() && !Main::dataManager().getDataState().getUsername().empty();
    if (linked) {
        // A stored name without a received profile needs a silent login first. When the profile is
        // already there, the linked look appears at once and only the logout listener is added.
        if (!FacebookManager::instance().hasReceivedProfile()) {
            startSilentLogin();
        } else {
            displayPlayButton(false);
            listenToLogout();
        }
    } else {
        displayPlayButton(true);
    }
    auto& games = PlayGamesManager::getInstance();
    if (games.state() == PlayGamesManager::STATE_NOT_INIT) {
        // A device without the game service: no trophies, and nothing to retry.
        return;
    }
    if (!games.isSignedIn()) {
        signIn(true, false);
    } else {
        servicesStep();
    }
}

// `retry` marks a tap on the retry button: success then takes that button away, and failure shows
// just the alert, since the button is already on screen. The first attempt, from init(), goes
// through signInFailed, which also puts the button up.
void TitleScreen::signIn(bool force, bool retry) {
    // The watch is copied into both callbacks, so a reply that arrives after dispose returns
    // before it touches any member.
    auto alive = alive_.watch();
    auto success = [this, alive, retry](const PlayGamesManager::Arguments&) {
        if (!alive) {
            return;
        }
        if (retry && retryBtn_) {
            retryBtn_->removeEventListenersOf(this);
            retryBtn_->removeFromParent();
        }
        servicesStep();
    };
    auto failure = [this, alive, retry](const PlayGamesManager::Arguments&) {
        if (!alive) {
            return;
        }
        if (retry) {
            showSignInAlert();
        } else {
            signInFailed();
        }
    };
    PlayGamesManager::getInstance().signIn(success, std::nullopt, failure, std::nullopt, force);
}

void TitleScreen::startSilentLogin() {
    loginLook_ = LoginLook::SilentLogin;
    playBtn_->setVisible(false);
    facebookBtn_->setVisible(false);
    loadingWheel_->setVisible(true);
    loadingWheel_->setRotation(0);
    // Without a clock the wheel is shown but stands still; the login goes ahead regardless.
    if (auto* clock = mainClock()) {
        wheelTween_ = fw::Tween::create(loadingWheel_, WHEEL_TURN_SECONDS);
        wheelTween_->animate("rotation", 6.28318);
        wheelTween_->setRepeatCount(0);
        clock->add(wheelTween_);
    }
    // Comes last because either outcome calls displayPlayButton, which undoes the waiting look. If
    // the reply came before the wheel was set up, the wheel would stay on screen.
    login(false);
}

// Shared by the silent login (false) and the social button (true). Success shows the linked look;
// failure brings back the social button, so a failed silent login leaves the player a way to try
// by hand.
void TitleScreen::login(bool firstLogin) {
    auto alive = alive_.watch();
    FacebookManager::instance().login(
        [this, alive] {
            if (!!alive) {
                onPlayerLogged();
            }
        },
        [this, alive] {
            if (!!alive) {
                displayPlayButton(true);
            }
        },
        firstLogin);
}

void TitleScreen::onPlayerLogged() {
    loadingWheel_->setVisible(false);
    listenToLogout();
    displayPlayButton(false);
}

void TitleScreen::listenToLogout() {
    auto* events = FacebookManager::instance().eventDispatcher();
    // The flag keeps the listener single when several logins succeed on the same screen.
    if (!events || listeningToLogout_) {
        return;
    }
    listeningToLogout_ = true;
    events->addEventListener(FacebookManager::LOGOUT, fw::ListenerKey(this, "logout"),
                             [this](fw::Event&) { displayPlayButton(true); });
}

void TitleScreen::stopListeningToLogout() {
    if (!listeningToLogout_) {
        return;
    }
    // The dispatcher belongs to the manager, not to this screen, and the listener captures `this`,
    // so it has to be removed before the screen goes away.
    listeningToLogout_ = false;
    if (auto* events = FacebookManager::instance().eventDispatcher()) {
        events->removeEventListenersOf(this);
    }
}

// Every login path ends here. It stops the wheel and its tween, shows play, and sets the social
// button, the height of play and loginLook_ together so that they always agree. It can be called
// repeatedly, for instance on login and again on logout, because a missing tween is skipped.
void TitleScreen::displayPlayButton(bool showSocialButton) {
    loadingWheel_->setVisible(false);
    if (wheelTween_) {
        if (auto* clock = mainClock()) {
            clock->remove(wheelTween_.get());
        }
        wheelTween_.reset();
    }
    playBtn_->setVisible(true);
    playBtn_->setY(showSocialButton ? playDefaultY() : playRaisedY());
    facebookBtn_->setVisible(showSocialButton);
    loginLook_ = showSocialButton ? LoginLook::NotLinked : LoginLook::Linked;
}

void TitleScreen::servicesStep() {
    // The flag lets this step run again, as after a retry, without adding the trophy button twice.
    if (!trophyShown_) {
        addChild(trophyBtn_);
        trophyShown_ = true;
    }
    if (!ZindoOrvidAchievement::hasInstance()) {
        return;
    }
    auto& achievements = ZindoOrvidAchievement::getInstance();
    auto* games = PlayGamesManager::getInstance().gameServices();
    // The handler is attached once and only when game services are available. This comes before
    // the checkpoint check below, so that the check runs with the handler in place.
    if (!achievements.hasHandler() && games) {
        achievements.addAchievementHandler(std::make_shared<PlayCenterHandler>(*games));
    }
    achievements.checkCheckPointAchievement(false);
}

void TitleScreen::showSignInAlert() {
    const auto* e = env();
    if (e && e->dialogs) {
        e->dialogs->showAlert({0, "", Trad::instance().trans("SERVER_CONNECTION_FAILED"), {"OK"}});
    }
}

void TitleScreen::signInFailed() {
    showSignInAlert();
    // The button is created at the first failure and kept in the member. It takes the trophy
    // button's place, which is free because that button is added only after a successful sign-in.
    if (!retryBtn_) {
        retryBtn_ = std::make_shared<RoundButton>(texture("btn_google"));
        retryBtn_->setName("btn_google");
        retryBtn_->validate();
        retryBtn_->setX(trophyBtn_->x());
        retryBtn_->setY(trophyBtn_->y());
        retryBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "retry"),
                                    [this](fw::Event&) { onRetry(); });
    }
    addChild(retryBtn_);
}

// Buttons ---------------------------------------------------------------------------------------------------

void TitleScreen::onPlay() {
    click();
    Logs::getInstance().logEvent("Btn_Play", where());
    // -1 stands in when there is no data manager; playTarget treats it like an unreached first
    // checkpoint.
    const int first = Main::hasDataManager() ? Main::dataManager().getCheckPointTime(1) : -1;
    const std::string target = playTarget(first);
    // Dispatching the target can lead a listener to drop this screen, so the extra reference keeps
    // the object alive until the handler returns.
    auto keep = std::static_pointer_cast<TitleScreen>(shared_from_this());
    // The event's type is the name of the next screen, so whoever listens for that name carries
    // out the change.
    dispatchEventWith(target, false);
    if (target == Main::GAME_SCREEN) {
        Logs::getInstance().logEvent("Start_Tuto", where());
    }
}

void TitleScreen::onSocialLogin() {
    Logs::getInstance().logEvent("Btn_Facebook", where());
    click();
    login(true);
}

void TitleScreen::onSettings() {
    KALMOService::instance().xitiSendPage("Parametres::Accueil_parametres");
    Logs::getInstance().logEvent("Btn_Params", where());
    click();
    if (!fw::PopUpManager::hasInstance()) {
        return;
    }
    auto popup = SettingsPopup::create(Trad::instance().trans("PARAMETERS"));
    // settings_ does not own the popup; settingsPopup() has to lock it and can find it gone.
    settings_ = popup;
    fw::PopUpManager::instance().addPopUp(popup, true, true);
}

// Gives the popup only while it still exists and the manager still shows it; a closed popup that
// something else keeps alive yields nullptr. The raw pointer does not extend the popup's life, so
// it should not be stored.
SettingsPopup* TitleScreen::settingsPopup() const {
    auto popup = settings_.lock();
    return popup && fw::PopUpManager::hasInstance() && fw::PopUpManager::instance().isPopUp(popup.get())
               ? popup.get()
               : nullptr;
}

void TitleScreen::onTrophy() {
    if (ZindoOrvidAchievement::hasInstance()) {
        ZindoOrvidAchievement::getInstance().displayAchievementList();
    }
    KALMOService::instance().xitiSendPage("Parametres::Reussites");
    Logs::getInstance().logEvent("Btn_Achievements", where());
    click();
}

void TitleScreen::onMoreGames() {
    KALMOService::instance().xitiSendPage("Parametres::More_games", "action");
    Logs::getInstance().logEvent("Btn_More_Games", where());
    openAddress(Constants::MORE_GAMES_URL);
    click();
}

void TitleScreen::onSocialPage() {
    click();
    KALMOService::instance().xitiSendPage("Reseaux_sociaux::Facebook", "exitPage");
    Logs::getInstance().logEvent("Btn_Facebook_Page", where());
    const auto* e = env();
    // The page opens through the social network when that is present, supported and a page id is
    // set; if one of these is lacking, the web address is opened instead.
    if (e && e->social && e->social->isSupported() && !Constants::FB_PAGE_ID.empty()) {
        e->social->presentPage(Constants::FB_PAGE_ID);
    } else {
        openAddress(Constants::FB_PAGE_URL);
    }
}

void TitleScreen::onPartnerApp() {
    KALMOService::instance().xitiSendPage("Reseaux_sociaux::Nubo", "exitPage");
    openAddress(Constants::NUBO_STORE_URL);
}

void TitleScreen::onRetry() {
    click();
    signIn(false, true);
}

void TitleScreen::dispose() {
    // Revoked before anything is torn down, so no login or sign-in reply can act on a
    // half-released screen.
    alive_.revoke();
    removeEventListenersOf(this);
    if (wheelTween_) {
        // The clock holds the tween by itself, so resetting the member alone would leave it
        // running on the wheel.
        if (auto* clock = mainClock()) {
            clock->remove(wheelTween_.get());
        }
        wheelTween_.reset();
    }
    stopListeningToLogout();
    if (retryBtn_) {
        retryBtn_->removeEventListenersOf(this);
        retryBtn_->removeFromParent(true);
        retryBtn_.reset();
    }
    if (trophyBtn_) {
        trophyBtn_->removeEventListenersOf(this);
        trophyBtn_->removeFromParent(true);
        trophyBtn_.reset();
    }
    // The list holds the addresses of the members, so the reset clears the members themselves and
    // not copies; a second dispose then finds them null and skips them.
    for (auto* button :
         {&playBtn_, &facebookBtn_, &settingsBtn_, &moreGamesBtn_, &facebookPageBtn_, &nuboBtn_}) {
        if (*button) {
            (*button)->removeEventListenersOf(this);
            (*button)->removeFromParent(true);
            button->reset();
        }
    }
    if (backdrop_) {
        // The background leaves the display list before its owner is destroyed, so the screen is
        // not left with a child whose backdrop has gone.
        backdrop_->getBackGround()->removeFromParent();
        backdrop_->destroy();
        backdrop_.reset();
    }
    if (logo_) {
        logo_->removeFromParent(true);
        logo_.reset();
    }
    // The base class comes last, after the parts released above have left the screen.
    Screen::dispose();
}

}  // namespace zindo::orvid
