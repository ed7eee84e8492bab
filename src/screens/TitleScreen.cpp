/*
 * Runs the title screen from building to disposal. initialize() creates and wires the widgets and
 * starts the sign-in; the first draw() places them and starts the entrance tweens. A sign-in
 * answer may come before or after that first draw, so the steps it leads to, initServices() and
 * addSignInButton(), cannot count on layout() still being ahead. alive_ cuts off answers that come
 * after disposal, and dispose() takes listeners and tweens off the widgets before letting them go.
 */
#include "screens/TitleScreen.h"

#include "Constants.h"
#include "Main.h"
#include "User.h"
#include "achievement/PlayCenterHandler.h"
#include "assets/StoryAssets.h"
#include "display/FitScreenImage.h"
#include "game/achievement/ZindoAchievement.h"
#include "leaderboard/LBGoogleGamesHandler.h"
#include "leaderboard/LeaderboardManager.h"
#include "platform/core/Event.h"
#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/HttpClient.h"
#include "platform/runtime/UrlOpener.h"
#include "platform/services/AlertRequest.h"
#include "platform/services/GameServiceEvent.h"
#include "platform/services/GameServices.h"
#include "platform/services/NativeDialogs.h"
#include "platform/services/PushNotifications.h"
#include "platform/ui/Button.h"
#include "services/KALMOService.h"
#include "services/PlayGamesManager.h"
#include "sound/SoundEngine.h"
#include "story/StoryContext.h"
#include "ui/GamepadButton.h"
#include "ui/RoundButton.h"
#include "ui/SoundButton.h"
#include "utils/FM.h"
#include "utils/T.h"
#include "utils/logger/Logs.h"

namespace zindo::story {

namespace {

fw::GameServices* gameServices() {
    return PlayGamesManager::getInstance().gameServices();
}

// Null while there is no Main instance. It is asked for at each use rather than kept, and callers
// test both it and the service they want from it.
const orvid::AppEnvironment* environment() {
    return Main::getInstance() ? &Main::getInstance()->environment() : nullptr;
}

// The texture's name also becomes the widget's name. The button is validated here because callers
// read its width and height to place it.
std::shared_ptr<RoundButton> roundButton(const std::string& texture) {
    auto button = std::make_shared<RoundButton>(StoryAssets::texture(texture));
    button->setName(texture);
    button->validate();
    return button;
}

}  // namespace

// Since layout() puts the logo at y 0, pivotY shifts it vertically: at scale 1 a pivot of 10 draws
// its top 10 above the stage's edge, and -10 draws it 10 below. Matching is exact, so a code not
// listed, such as "pt", gets the plain logo.
TitleScreen::Logo TitleScreen::logoFor(const std::string& language) {
    if (language == "ru") {
        return {"splash_logo_ru", 10, 1};
    }
    if (language == "ko") {
        return {"splash_logo_ko", 0, 1.3};
    }
    if (language == "ja") {
        return {"splash_logo_ja", -10, 1};
    }
    if (language == "zh" || language == "zh-CN" || language == "zh-TW") {
        return {"splash_logo_cn", -10, 1};
    }
    if (language == "pl") {
        return {"splash_logo_pl", -10, 1};
    }
    return {"splash_logo", 0, 1};
}

// Compares whole regional codes, so a plain "zh" gives false here although logoFor() accepts it.
bool TitleScreen::usesChineseSocial(const std::string& deviceLanguage) {
    return deviceLanguage == "zh-CN" || deviceLanguage == "zh-TW";
}

std::string TitleScreen::twitterFollowUrl(const std::string& accountId) {
    return TWITTER_FOLLOW_URL + fw::HttpClient::percentEncode(accountId);
}

TitleScreen::TitleScreen() {
    setName("title");
}

// Revoked here as well as in dispose(), so a sign-in answer is also ignored when the screen is
// destroyed without having been disposed.
TitleScreen::~TitleScreen() {
    alive_.revoke();
}

fw::Button* TitleScreen::playButton() const {
    return playBtn_.get();
}

fw::Button* TitleScreen::signInButton() const {
    return signInBtn_.get();
}

fw::Button* TitleScreen::achievementButton() const {
    return achievementBtn_.get();
}

void TitleScreen::click() {
    SoundEngine::instance().playSound("click", 0.4);
}

void TitleScreen::openUrl(const std::string& url) {
    const auto* env = environment();
    if (env && env->urlOpener) {
        env->urlOpener->open(url);
    }
}

void TitleScreen::initialize() {
    KALMOService::instance().xitiSendPage("Accueil::Accueil_appli");
    KALMOService::instance().displayPopup();
    const double S = Constants::STAGE_WIDTH;
    const double H = Constants::STAGE_HEIGHT;

    // Added first so that it lies behind everything that follows. Without the texture bg_ stays
    // null, which dispose() allows for.
    if (auto texture = StoryAssets::texture("splash_bg")) {
        bg_ = std::make_shared<FitScreenImage>(texture);
        bg_->setName("splash_bg");
        bg_->setBlendMode(fw::BlendMode::None);
        addChild(bg_);
    }
    const auto logo = logoFor(T::instance().userLanguage());
    logoImg_ = StoryAssets::imageOrBlank(logo.texture, 300, 120);
    logoImg_->setPivotY(logo.pivotY);
    logoImg_->setScaleX(logo.scale);
    logoImg_->setScaleY(logo.scale);
    addChild(logoImg_);

    moreGamesBtn_ =
        std::make_shared<fw::Button>(StoryAssets::texture("link_zindo"), T::instance().trans("MORE_GAMES"));
    moreGamesBtn_->setName("moreGamesBtn");
    moreGamesBtn_->setFontName(FM::instance().getFont(Constants::FONT_REGULAR));
    moreGamesBtn_->setFontSize(30);
    moreGamesBtn_->setFontColor(0xFFFFFF);
    moreGamesBtn_->labelField().setAutoScale(true);
    moreGamesBtn_->validate();
    // The box is computed from the validated width, leaving 9 free on each side. It is in the
    // button's own unscaled coordinates: at the 0.7 scale set next, a strip 20 high starting 83
    // down shows as 14 high, about 58 down.
    moreGamesBtn_->setLabelBox(fw::Rectangle(9, 83, moreGamesBtn_->actualWidth() - 18, 20));
    moreGamesBtn_->setScaleX(0.7);
    moreGamesBtn_->setScaleY(0.7);
    // Read after the scaling, so width() and height() are the sizes on screen. Adding 9 lets the
    // button reach 9 past the stage's right and bottom edges.
    moreGamesBtn_->setX(S - moreGamesBtn_->width() + 9);
    moreGamesBtn_->setY(H - moreGamesBtn_->height() + 9);
    addChild(moreGamesBtn_);

    zindo_ = StoryAssets::imageOrBlank("splash_zindo", 150, 150);
    addChild(zindo_);
    heart_ = StoryAssets::imageOrBlank("splash_heart", 30, 30);
    // With the pivot in the middle the heart grows from its centre in the entrance animation, and
    // the position given in layout() is that of its centre.
    heart_->setPivotX(heart_->width() / 2);
    heart_->setPivotY(heart_->height() / 2);
    addChild(heart_);
    princess_ = StoryAssets::imageOrBlank("splash_princess", 120, 150);
    addChild(princess_);

    playBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_play", 120, 120), "",
                                               nullptr, GamepadButton::BUTTON_A);
    playBtn_->setName("playBtn");
    playBtn_->validate();
    addChild(playBtn_);
    soundBtn_ = std::make_shared<SoundButton>();
    soundBtn_->setName("soundBtn");
    soundBtn_->validate();
    addChild(soundBtn_);

    // All four are made whatever the language, because layout() and startTitleAnimation() use each
    // of them. Being made does not show them: the language decides which social buttons are added
    // below, and achievementBtn_ waits for initServices().
    achievementBtn_ = roundButton("btn_trophy");
    facebookBtn_ = roundButton("btn_facebook");
    twitterBtn_ = roundButton("btn_twitter");
    weiboBtn_ = roundButton("btn_weibo");
    // This is the device's language, not the translator's language that chose the logo, so the two
    // may differ. The environment's device goes first and the shared one is the fallback.
    const std::string deviceLanguage = environment() && environment()->device
                                           ? environment()->device->language()
                                           : fw::Device::instance().language();
    if (usesChineseSocial(deviceLanguage)) {
        addChild(weiboBtn_);
    } else {
        addChild(facebookBtn_);
        addChild(twitterBtn_);
    }

    playBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "play"), [this](fw::Event&) {
        dispatchEventWith(Main::WORLD_SCREEN);
        click();
    });
    achievementBtn_->addEventListener(
        fw::Event::TRIGGERED, fw::ListenerKey(this, "achievements"), [this](fw::Event&) {
            // The page and the log entry are recorded even when nobody is signed in; only the
            // achievements view depends on the sign-in.
            KALMOService::instance().xitiSendPage("Parametres::Reussites");
            if (auto* services = gameServices(); services && services->isSignedIn()) {
                services->showAchievements();
            }
            Logs::getInstance().logEvent("displayAchievement");
            click();
        });
    facebookBtn_->addEventListener(
        fw::Event::TRIGGERED, fw::ListenerKey(this, "facebook"), [this](fw::Event&) {
            KALMOService::instance().xitiSendPage("Reseaux_sociaux::Facebook", "exitPage");
            openUrl(FACEBOOK_PAGE_URL);
        });
    twitterBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "twitter"), [this](fw::Event&) {
        KALMOService::instance().xitiSendPage("Reseaux_sociaux::Twitter", "exitPage");
        openUrl(twitterFollowUrl(TWITTER_ACCOUNT_ID));
    });
    moreGamesBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "moreGames"),
                                    [this](fw::Event&) {
                                        openUrl(MORE_GAMES_URL);
                                        click();
                                    });

    // The manager is shared and keeps its handler beyond this screen, so a later title screen
    // finds one and adds no second. For the same reason the text callback captures nothing of this
    // screen.
    if (!LeaderboardManager::getInstance().hasHandler()) {
        LBGoogleGamesHandler::Environment lb;
        lb.games = gameServices();
        lb.dialogs = StoryContext::dialogs();
        lb.achievements = &ZindoAchievement::getInstance();
        lb.text = [](const std::string& key) { return T::instance().trans(key); };
        LeaderboardManager::getInstance().addHandler(std::make_shared<LBGoogleGamesHandler>(lb));
    }
    // The answers use achievementBtn_ and moreGamesBtn_, so both must exist before this point,
    // even if an answer comes at once. A player who is already signed in skips the request and
    // gets the services directly.
    if (!PlayGamesManager::getInstance().isSignedIn()) {
        signIn(true, &TitleScreen::initServices, &TitleScreen::addSignInButton);
    } else {
        initServices();
    }

    versionTF_ = std::make_shared<fw::TextField>(
        100, 26,
        "v" + (Main::getInstance() ? Main::getInstance()->versionNumber() : Constants::VERSION_NUMBER),
        FM::instance().getFont(Constants::FONT_REGULAR), 12, 0x089298);
    versionTF_->setName("versionTF");
    versionTF_->setHAlign(fw::TextField::HAlign::Right);
    versionTF_->setVAlign(fw::TextField::VAlign::Top);
    // Keeps the label from catching touches meant for what lies under it.
    versionTF_->setTouchable(false);
    addChild(versionTF_);

    SoundEngine::instance().playMusic("theme", 0.3);
    Logs::getInstance().logEvent("splashScreen");
    if (const auto* env = environment(); env && env->push) {
        env->push->registerForRemoteNotifications();
    }
    // The handler captures nothing, so it does not depend on the screen's lifetime. Without an
    // engine in the environment the key does nothing.
    setBackButtonHandler([] {
        if (const auto* env = environment(); env && env->engine) {
            env->engine->quit();
        }
    });
}

// Turns two member functions into the callbacks of one sign-in request. Each callback drops the
// service's arguments and tests the token before it touches `this`, so the raw pointer is not
// followed once alive_ has been revoked.
void TitleScreen::signIn(bool force, void (TitleScreen::*success)(), void (TitleScreen::*failure)()) {
    // The answer may come after the screen is gone: it then does nothing.
    auto alive = alive_.watch();
    auto answer = [this, alive](void (TitleScreen::*step)()) {
        return [this, alive, step](const PlayGamesManager::Arguments&) {
            if (!!alive) {
                (this->*step)();
            }
        };
    };
    PlayGamesManager::getInstance().signIn(answer(success), std::nullopt, answer(failure), std::nullopt,
                                           force);
}

// Reached from initialize(), from a successful first try and from removeSignInButton(), so it has
// to stand being run again: the parent test prevents a second add, and hasHandler() a second
// handler.
void TitleScreen::initServices() {
    if (achievementBtn_ && !achievementBtn_->parent()) {
        addChild(achievementBtn_);
    }
    auto& achievements = ZindoAchievement::getInstance();
    // The handler takes the game services by reference, so a null pointer has to be ruled out
    // before it is dereferenced.
    if (!achievements.hasHandler() && gameServices()) {
        achievements.addAchievementHandler(std::make_shared<PlayCenterHandler>(*gameServices()));
    }
}

void TitleScreen::showConnectionAlert() {
    // Static, so the numbers go on across alerts and across title screens: 1800, then 1801 and so
    // on. Without dialogs nothing is shown and no number is used up.
    static int nextAlertId = 1800;
    if (auto* dialogs = StoryContext::dialogs()) {
        fw::AlertRequest request;
        request.id = nextAlertId++;
        request.title = "";
        request.message = T::instance().trans("SERVER_CONNECTION_FAILED");
        request.buttons = {"OK"};
        dialogs->showAlert(request);
    }
}

// The failure step of the first sign-in. The alert is shown on each call, but the button is made
// just once.
void TitleScreen::addSignInButton() {
    showConnectionAlert();
    if (signInBtn_) {
        return;
    }
    signInBtn_ = roundButton("btn_google");
    signInBtn_->setName("signInBtn");
    const double S = Constants::STAGE_WIDTH;
    const double H = Constants::STAGE_HEIGHT;
    // The same formula as in layout(), repeated because the answer may come after the only layout
    // pass. The button's right edge lands at S - moreGames width - 2, while moreGamesBtn_ starts
    // at S - its width + 9, which leaves 11 between them.
    signInBtn_->setX(S - signInBtn_->width() - moreGamesBtn_->width() - 2);
    signInBtn_->setY(H - signInBtn_->height() - 2);
    signInBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "signIn"), [this](fw::Event&) {
        click();
        // The button is already on the screen here, so the failure step only shows the alert, and
        // success takes the button away before the services are set up.
        signIn(false, &TitleScreen::removeSignInButton, &TitleScreen::signInFail);
        Logs::getInstance().logEvent("SignIn");
    });
    addChild(signInBtn_);
}

// The success step of a sign-in made through the button. The button is tested first, so a repeated
// answer finds nothing left to remove.
void TitleScreen::removeSignInButton() {
    if (signInBtn_) {
        signInBtn_->removeEventListenersOf(this);
        signInBtn_->removeFromParent(true);
        signInBtn_.reset();
    }
    if (auto* main = Main::getInstance(); main && main->user()) {
        // The flag has to be set before saveUserData(), so that the save includes it. Without a
        // user this is skipped and the services are still set up.
        main->user()->saveParams("userConnected", true);
        main->user()->saveUserData();
    }
    initServices();
}

void TitleScreen::signInFail() {
    showConnectionAlert();
}

void TitleScreen::draw() {
    // Later draws must leave the positions alone: a second layout would move widgets in mid-tween
    // and start the entrance again.
    if (!layoutSet_) {
        layoutSet_ = true;
        layout();
    }
}

// Sets the resting positions. Order matters where one widget is placed from another: zindo_ before
// heart_, soundBtn_ before the social buttons, twitterBtn_ before facebookBtn_. The animation
// comes last because it takes these positions as its targets.
void TitleScreen::layout() {
    const double S = Constants::STAGE_WIDTH;
    const double H = Constants::STAGE_HEIGHT;
    logoImg_->setPosition((S - logoImg_->width()) / 2, 0);
    zindo_->setPosition((S - zindo_->width()) / 2 - 50, (H - zindo_->height()) / 2 + 20);
    heart_->setPosition(zindo_->x() + 82, zindo_->y() + 67);
    princess_->setPosition(S * 2.75 / 4, H / 2 - 20);
    playBtn_->setPosition((S - playBtn_->width()) / 2, H - playBtn_->height());
    soundBtn_->setPosition(5, H - soundBtn_->height());
    twitterBtn_->setPosition(5, soundBtn_->y() - twitterBtn_->height());
    // The same spot as twitterBtn_; the two do not clash because initialize() adds only one of
    // them to the screen.
    weiboBtn_->setPosition(5, soundBtn_->y() - weiboBtn_->height());
    facebookBtn_->setPosition(5, twitterBtn_->y() - facebookBtn_->height());
    if (signInBtn_) {
        signInBtn_->setPosition(S - signInBtn_->width() - moreGamesBtn_->width() - 2,
                                H - signInBtn_->height() - 2);
    }
    achievementBtn_->setPosition(moreGamesBtn_->x() - achievementBtn_->width() - 5,
                                 H - achievementBtn_->height());
    versionTF_->setPosition(S - versionTF_->boxWidth() - 5, 0);
    startTitleAnimation();
}

// The widget's present position is taken as the target, then it is moved to the start and tweened
// back, so it must already be laid out. It waits at the start during the delay. A call in
// mid-tween would take the passing position as the target. Without a juggler the widget simply
// stays where it rests.
template <typename T>
void TitleScreen::animateFrom(const std::shared_ptr<T>& widget, double startX, double startY, double duration,
                              double delay) {
    auto* clock = StoryContext::juggler();
    if (!widget || !clock) {
        return;
    }
    const double x = widget->x();
    const double y = widget->y();
    widget->setX(startX);
    widget->setY(startY);
    clock->tween(widget, duration, {{"x", x}, {"y", y}}, "easeOutBack")->setDelay(delay);
}

void TitleScreen::startTitleAnimation() {
    const double S = Constants::STAGE_WIDTH;
    constexpr double base = 0.35;
    animateFrom(logoImg_, logoImg_->x(), -logoImg_->height(), 0.5, base);
    animateFrom(zindo_, -zindo_->width() / 2, 399, 0.5, base);
    animateFrom(princess_, S, princess_->y(), 0.5, base);
    if (auto* clock = StoryContext::juggler()) {
        heart_->setScaleX(0.1);
        heart_->setScaleY(0.1);
        // Hidden until its tween starts, or a heart at a tenth of its size would show during the
        // 0.65 s delay. Without a juggler this whole block is skipped and the heart stays visible
        // at full size.
        heart_->setVisible(false);
        std::weak_ptr<fw::Image> heart = heart_;
        clock->tween(heart_, 0.4, {{"scaleX", 1.0}, {"scaleY", 1.0}}, "easeOutBack")
            ->setDelay(base + 0.3)
            .onStart([heart] {
                if (auto h = heart.lock()) {
                    h->setVisible(true);
                }
            });
    }
    animateFrom(playBtn_, playBtn_->x(), START_Y, 0.5, base + 0.4);
    // Buttons that are not on the screen are moved too, so an achievementBtn_ added later by
    // initServices() is already in its tween or at its resting place.
    for (const auto& button : {achievementBtn_, twitterBtn_, weiboBtn_, facebookBtn_}) {
        animateFrom(button, button->x(), START_Y, 0.5, base + 0.5);
    }
    animateFrom(soundBtn_, soundBtn_->x(), START_Y, 0.5, base + 0.5);
    if (signInBtn_) {
        animateFrom(signInBtn_, signInBtn_->x(), START_Y, 0.5, base + 0.6);
    }
}

void TitleScreen::dispose() {
    // Comes first, so that no sign-in answer can reach widgets that are about to be released.
    alive_.revoke();
    auto* clock = StoryContext::juggler();
    // The list holds its own shared pointers, so each part outlives its removal from the screen
    // until the loop is done. The members are reset afterwards.
    for (const std::shared_ptr<fw::DisplayObject>& part :
         std::initializer_list<std::shared_ptr<fw::DisplayObject>>{
             bg_, logoImg_, moreGamesBtn_, zindo_, heart_, princess_, playBtn_, soundBtn_, achievementBtn_,
             facebookBtn_, twitterBtn_, weiboBtn_, signInBtn_, versionTF_}) {
        // bg_ and signInBtn_ may never have been made, and none of the parts exist if initialize()
        // did not run.
        if (!part) {
            continue;
        }
        part->removeEventListenersOf(this);
        // A tween left in the juggler would go on moving a disposed widget.
        if (clock) {
            clock->removeTweens(part.get());
        }
        part->removeFromParent(true);
    }
    bg_.reset();
    logoImg_.reset();
    moreGamesBtn_.reset();
    zindo_.reset();
    heart_.reset();
    princess_.reset();
    playBtn_.reset();
    soundBtn_.reset();
    achievementBtn_.reset();
    facebookBtn_.reset();
    twitterBtn_.reset();
    weiboBtn_.reset();
    signInBtn_.reset();
    versionTF_.reset();
    fw::Screen::dispose();
}

}  // namespace zindo::story
