/*
 * Presents the result of a level as a chain of timed animations on the juggler it is given.
 * setData() clears the previous run, takes the new numbers and may post a time to the leaderboard.
 * startAnimation() then fills the coin gauge, which lights stars on its way; its end starts the
 * time count, and the end of that brings the medal, the record line and the share buttons. The
 * longer-lived callbacks watch alive_, which destroy() and the destructor revoke. Menu, replay and
 * next leave as events, while sharing opens an address.
 */
#include "game/ui/GameCompletePopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>

#include "Constants.h"
#include "assets/EmbeddedParticles.h"
#include "assets/StoryAssets.h"
#include "game/ui/ClipSprite.h"
#include "leaderboard/LeaderboardManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/ParticleConfig.h"
#include "platform/display/ParticleSystem.h"
#include "platform/display/Quad.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextField.h"
#include "platform/runtime/HttpClient.h"
#include "platform/runtime/UrlOpener.h"
#include "services/KALMOService.h"
#include "sound/SoundEngine.h"
#include "story/StoryController.h"
#include "ui/GamepadButton.h"
#include "utils/Assets.h"
#include "utils/FM.h"
#include "utils/NumberFormatter.h"
#include "utils/T.h"

namespace zindo::story {

namespace {

// Plain text stays readable on the blue and on the yellow background in the outline's plum; the new record
// stands out in red.
constexpr std::uint32_t kTextColour = 0x3B2A4A;
constexpr std::uint32_t kRecordColour = 0xD0342C;

// Registers a sound with the engine the first time its tag is asked for; later calls find it
// there. A tag without a sound, or a missing asset manager, ends in silence instead of an error.
void playRegistered(const std::string& tag) {
    auto& sound = SoundEngine::instance();
    if (!sound.hasSoundRegistered(tag)) {
        const auto& assets = Assets::assets();
        if (auto s = assets ? assets->getSound(tag) : nullptr) {
            sound.registerSound(tag, s);
        }
    }
    if (sound.hasSoundRegistered(tag)) {
        sound.playSound(tag);
    }
}

// Changes ASCII a to z and nothing else. The bytes of accented or non-Latin UTF-8 letters lie
// outside that range and pass through, so "été" becomes "éTé".
std::string upper(std::string text) {
    for (auto& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

}  // namespace

// A stored best below MIN_POSTED_TIME is passed over in favour of the time of this run. Whichever
// value is chosen must then be strictly above the minimum, otherwise the empty result tells
// setData() to post nothing.
std::optional<std::int64_t> GameCompletePopup::leaderboardTime(std::int64_t storedBest, std::int64_t time) {
    const std::int64_t value = storedBest < MIN_POSTED_TIME ? time : storedBest;
    if (value > MIN_POSTED_TIME) {
        return value;
    }
    return std::nullopt;
}

// The thresholds are thirds and are inclusive: 20 of 60 coins give one star, 39 still one, 40 give
// two, and the third needs the full 60.
int GameCompletePopup::starsAt(double fraction) {
    if (fraction >= 1) {
        return 3;
    }
    if (fraction >= 0.6666666666666666) {
        return 2;
    }
    if (fraction >= 0.3333333333333333) {
        return 1;
    }
    return 0;
}

// An exact, case-sensitive match: a plain "zh" or any other tag gets the Facebook and Twitter
// pair.
bool GameCompletePopup::usesChineseShare(const std::string& deviceLanguage) {
    return deviceLanguage == "zh-CN" || deviceLanguage == "zh-TW";
}

namespace {

// An empty host takes the fallback. Trailing slashes go in both cases, because the callers append
// paths that begin with one and would otherwise produce a double slash.
std::string trimmedHost(const std::string& host, const std::string& fallback) {
    std::string h = host.empty() ? fallback : host;
    while (!h.empty() && h.back() == '/') {
        h.pop_back();
    }
    return h;
}

// Replaces each {0} by the time and each {1} by the level, so "Level {1}: {0}" with level 4 starts
// as "Level 4: ". A text without markers comes back unchanged.
std::string filled(std::string text, const std::string& time, const std::string& level) {
    for (const auto& [marker, value] : {std::pair<std::string, std::string>{"{0}", time}, {"{1}", level}}) {
        // The search resumes behind the inserted value; starting over from its beginning would
        // loop forever on a value that contains its own marker.
        for (auto at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + value.size())) {
            text.replace(at, marker.size(), value);
        }
    }
    return text;
}

// Drops trailing slashes so that file names can be appended with a single one.
std::string gameAddress() {
    std::string address = Constants::GAME_WEB_URL;
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    return address;
}

}  // namespace

// Joins the query by hand, so each value is percent-encoded on its own: an "&" or "=" inside a
// translated text would otherwise be read as the start of another parameter. The time and level
// markers are filled in the caption, while the name and message go in as they are.
std::string GameCompletePopup::feedDialogUrl(const ShareTexts& texts, std::int32_t time,
                                             const std::string& level) {
    const std::string shown = NumberFormatter::beautifyTime(time);
    const std::string game = gameAddress();
    return trimmedHost(Constants::SHARE_FEED_HOST, DEFAULT_FEED_HOST) + "/dialog/feed" +
           "?app_id=" + fw::HttpClient::percentEncode(NumberFormatter::wholeNumber(Constants::FB_APP_ID)) +
           "&caption=" + fw::HttpClient::percentEncode(filled(texts.caption, shown, level)) +
           "&link=" + fw::HttpClient::percentEncode(game + "/getzindohop.html") +
           "&redirect_uri=" + fw::HttpClient::percentEncode(game) +
           "&name=" + fw::HttpClient::percentEncode(texts.name) +
           "&description=" + fw::HttpClient::percentEncode(texts.message) +
           "&picture=" + fw::HttpClient::percentEncode(game + "/zindohopIcon.png");
}

std::string GameCompletePopup::tweetIntentUrl(const ShareTexts& texts, std::int32_t time,
                                              const std::string& level) {
    // The hashtag is joined on before encoding, so that a "#" becomes part of the text parameter
    // and does not cut the address off as a fragment.
    const std::string message =
        filled(texts.caption, NumberFormatter::beautifyTime(time), level) + SHARE_HASHTAG;
    return trimmedHost(Constants::SHARE_TWEET_HOST, DEFAULT_TWEET_HOST) + "/intent/tweet" +
           "?url=" + fw::HttpClient::percentEncode(gameAddress() + "/getzindohop.html") +
           "&text=" + fw::HttpClient::percentEncode(message);
}

// The translations are looked up at each call, so a share uses the texts current at that moment.
// They fill the struct by position, so their order has to follow its fields.
GameCompletePopup::ShareTexts GameCompletePopup::currentShareTexts() {
    auto& t = T::instance();
    return {t.trans("SHARE_LEVEL_TIME_SUB_TITLE"), t.trans("SHARE_LEVEL_TIME_TITLE"),
            t.trans("SHARE_LEVEL_TIME_MSG")};
}

// Builds the parts once, with the animated ones hidden or at zero; only the sparkle is left to
// makeSparkle(). The order of the addChild() calls is the drawing order: the flash covers the
// background, frame and title but lies beneath the gauge, texts and buttons. Many positions are
// derived from parts placed earlier, so moving one block can shift those after it.
GameCompletePopup::GameCompletePopup(fw::Juggler& clock, const std::string& deviceLanguage,
                                     fw::UrlOpener* urlOpener)
    : clock_(clock), urlOpener_(urlOpener) {
    setName("gameCompletePopup");
    setTouchable(false);
    bgWidth_ = 400;
    bgHeight_ = 280;

    // The animated background: the picture and two ray wheels turning about its centre, cut to its bounds.
    // It lies inside the frame, whose rounded pieces would let its edges show around them.
    const double bgX = 14, bgY = 30, bgW = bgWidth_ - 2 * bgX, bgH = bgHeight_ - bgY - 20;
    // With the 400 by 280 panel this is an area of 372 by 230 at (14, 30). Children of the clip
    // sprite use coordinates relative to that corner.
    animatedBg_ = std::make_shared<ClipSprite>(bgW, bgH);
    animatedBg_->setName("popupBackground");
    animatedBg_->setTouchable(false);
    animatedBg_->setPosition(bgX, bgY);
    addChild(animatedBg_);
    bg_ = StoryAssets::imageOrBlank("bg_lose", bgW, bgH);
    // Forces the picture to the clip area, whatever size its texture has.
    bg_->setWidth(bgW);
    bg_->setHeight(bgH);
    animatedBg_->addChild(bg_);
    for (auto& rays : sunrays_) {
        rays = std::make_shared<fw::Sprite>();
        rays->setName("sunrays");
        // The picture is one quarter whose bottom-right corner is the centre of the rays.
        const std::pair<double, double> mirrors[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        for (const auto& [sx, sy] : mirrors) {
            if (auto quarter = StoryAssets::image("sunray")) {
                quarter->setScaleX(sx);
                quarter->setScaleY(sy);
                // Puts the centre corner of each mirrored quarter on the origin. For a 100 wide
                // picture, scale 1 at x -100 covers -100 to 0, and scale -1 at x 100 covers 0 to
                // 100, so the four meet without a gap and turn about that point.
                quarter->setPosition(sx > 0 ? -quarter->width() : quarter->width(),
                                     sy > 0 ? -quarter->height() : quarter->height());
                rays->addChild(quarter);
            }
        }
        // The middle of the clip area, (186, 115), becomes the centre of rotation.
        rays->setPosition(bgW / 2, bgH / 2);
        rays->setVisible(false);
        animatedBg_->addChild(rays);
    }

    // The frame: the two sides under the top and the bottom, the right side the left one turned round.
    frame_ = std::make_shared<fw::Sprite>();
    frame_->setName("popupFrame");
    frame_->setTouchable(false);
    auto left = StoryAssets::imageOrBlank("pop_up_finish_border", 30, 260);
    left->setPosition(0, 10);
    frame_->addChild(left);
    auto right = StoryAssets::imageOrBlank("pop_up_finish_border", 30, 260);
    right->setScaleX(-1);
    right->setScaleY(-1);
    // Scaling by -1 on both axes draws leftwards and upwards from the position, so the piece is
    // anchored at its bottom-right corner to cover the same height as the left side.
    right->setPosition(bgWidth_, 10 + right->height());
    frame_->addChild(right);
    auto bottom = StoryAssets::imageOrBlank("pop_up_finish_bottom", bgWidth_, 30);
    bottom->setPosition(0, bgHeight_ - bottom->height());
    frame_->addChild(bottom);
    auto top = StoryAssets::imageOrBlank("pop_up_finish_top", bgWidth_, 60);
    frame_->addChild(top);
    addChild(frame_);
    // The plate of the frame's top names the level.
    title_ = std::make_shared<fw::TextField>(250, 38, "", FM::instance().getFont(Constants::FONT_SMALL_TITLE),
                                             26, 0xFFFFFF);
    title_->setName("popupTitle");
    title_->setHAlign(fw::TextField::HAlign::Center);
    title_->setAutoScale(true);
    title_->setTouchable(false);
    title_->setPosition((bgWidth_ - title_->width()) / 2, 11);
    addChild(title_);

    flash_ = std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0xFFFFFF);
    flash_->setName("popupFlash");
    // Centres the stage-sized quad on the panel, which gives negative offsets when the stage is
    // the larger; it covers the whole stage when the panel stands in the middle of it.
    flash_->setPosition((bgWidth_ - Constants::STAGE_WIDTH) / 2, (bgHeight_ - Constants::STAGE_HEIGHT) / 2);
    flash_->setTouchable(false);
    flash_->setVisible(false);
    addChild(flash_);

    coinIcon_ = StoryAssets::imageOrBlank("coins_big", 44, 44);
    coinIcon_->setPosition(34, 66);
    addChild(coinIcon_);
    gaugeBg_ = StoryAssets::imageOrBlank("gauge_bg", 240, 24);
    gaugeBg_->setPosition(coinIcon_->x() + coinIcon_->width() + 12, coinIcon_->y() + 10);
    addChild(gaugeBg_);
    // The charge keeps a margin of 4 on each side inside its background: a 240 wide gauge leaves
    // 232. showGauge() scales from this full width.
    gaugeWidth_ = gaugeBg_->width() - 8;
    gaugeCharge_ = StoryAssets::imageOrBlank("gauge_charge", gaugeWidth_, gaugeBg_->height() - 8);
    gaugeCharge_->setName("gaugeCharge");
    gaugeCharge_->setWidth(gaugeWidth_);
    gaugeCharge_->setPosition(gaugeBg_->x() + 4, gaugeBg_->y() + 4);
    addChild(gaugeCharge_);
    for (int n = 1; n <= 3; ++n) {
        auto& star = stars_[n - 1];
        starTextures_[n - 1] = "star_big_" + std::to_string(n) + "_off";
        star = StoryAssets::imageOrBlank(starTextures_[n - 1], 50, 48);
        // With the pivot in the centre, the growth in lightStar() spreads evenly instead of
        // pushing the star down and to the right.
        star->setPivot(star->width() / 2, star->height() / 2);
        // The stars follow the thirds used by starsAt(): on a 240 wide gauge they stand 70, 150
        // and 230 from its left edge.
        star->setPosition(gaugeBg_->x() + gaugeBg_->width() * n / 3.0 - 10,
                          gaugeBg_->y() + gaugeBg_->height());
        addChild(star);
    }
    const std::string numbers = FM::instance().getFont(Constants::FONT_BIG_NUMBERS);
    total_ = std::make_shared<fw::TextField>(100, 68, "/0", numbers, 48, 0xFFFFFF);
    total_->setAutoScale(true);
    total_->setName("popupTotal");
    total_->setHAlign(fw::TextField::HAlign::Left);
    total_->setVAlign(fw::TextField::VAlign::Bottom);
    total_->setTouchable(false);
    total_->setPosition(bgWidth_ / 2 - 10, 104);
    addChild(total_);
    collected_ = std::make_shared<fw::TextField>(100, 68, "0", numbers, 52, 0xFFFFFF);
    collected_->setAutoScale(true);
    collected_->setName("popupCollected");
    collected_->setHAlign(fw::TextField::HAlign::Right);
    collected_->setVAlign(fw::TextField::VAlign::Bottom);
    collected_->setTouchable(false);
    // The right-aligned count ends where the left-aligned total begins, at x 190, so the two read
    // as one "12/60" however many digits they have.
    collected_->setPosition(total_->x() - collected_->width(), 104);
    addChild(collected_);
    const std::string regular = FM::instance().getFont(Constants::FONT_REGULAR);
    time_ =
        std::make_shared<fw::TextField>(140, 40, NumberFormatter::beautifyTime(0), regular, 32, kTextColour);
    time_->setName("popupTime");
    time_->setHAlign(fw::TextField::HAlign::Center);
    time_->setTouchable(false);
    // Gives 100. The resting x of the time, medal and record is kept in a member because
    // timeTweenCompleted() slides them away and setData() must put them back.
    timeX_ = 40 + (bgWidth_ - 140 - 140) / 2;
    time_->setPosition(timeX_, 168);
    addChild(time_);
    medal_ = StoryAssets::imageOrBlank("chronoGold", 30, 30);
    medal_->setPivot(medal_->width() / 2, medal_->height() / 2);
    medalX_ = time_->x() + time_->width() - 15;
    medal_->setPosition(medalX_, time_->y() + time_->height() / 2);
    medal_->setVisible(false);
    addChild(medal_);
    record_ = std::make_shared<fw::TextField>(200, 20, upper(T::instance().trans("NEW_TIME_RECORD")), regular,
                                              16, kRecordColour);
    record_->setName("popupRecord");
    record_->setHAlign(fw::TextField::HAlign::Center);
    record_->setTouchable(false);
    // The horizontal pivot makes the line grow from its middle, so recordX_ is a centre and not a
    // left edge.
    record_->setPivotX(record_->width() / 2);
    recordX_ = time_->x() + time_->width() / 2;
    record_->setPosition(recordX_, time_->y() + 38);
    record_->setVisible(false);
    addChild(record_);

    // The share buttons at the right of the frame, under their label.
    const double shareScale = 0.7;
    auto shareButton = [shareScale](const std::string& texture) {
        auto button = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn(texture, 60, 60));
        button->setName(texture);
        // Validated before the callers read the button's width to place it.
        button->validate();
        button->setScale(shareScale);
        return button;
    };
    shareLabel_ = std::make_shared<fw::TextField>(110, 18, T::instance().trans("SHARE_SCORE"), regular, 13,
                                                  kTextColour);
    shareLabel_->setName("popupShareLabel");
    shareLabel_->setHAlign(fw::TextField::HAlign::Center);
    shareLabel_->setAutoScale(true);
    shareLabel_->setTouchable(false);
    shareLabel_->setPosition(bgWidth_ - 30 - shareLabel_->width(), 160);
    shareLabel_->setVisible(false);
    addChild(shareLabel_);
    const double shareY = shareLabel_->y() + shareLabel_->height() + 2;
    const double shareCentre = shareLabel_->x() + shareLabel_->width() / 2;
    // Just one set of buttons is created, so the pointers of the other stay null for the life of
    // the popup; code that walks over them has to check.
    if (usesChineseShare(deviceLanguage)) {
        weiboBtn_ = shareButton("btn_weibo");
        weiboBtn_->setPosition(shareCentre - weiboBtn_->width() / 2, shareY);
        weiboBtn_->setVisible(false);
        addChild(weiboBtn_);
    } else {
        facebookBtn_ = shareButton("btn_facebook");
        twitterBtn_ = shareButton("btn_twitter");
        facebookBtn_->setPosition(shareCentre - facebookBtn_->width() - 3, shareY);
        twitterBtn_->setPosition(shareCentre + 3, shareY);
        facebookBtn_->setVisible(false);
        twitterBtn_->setVisible(false);
        addChild(facebookBtn_);
        addChild(twitterBtn_);
        // The listeners read timeForTween, the animated value. The share buttons become visible
        // only in timeTweenCompleted(), which first sets it to the final time, so no half-counted
        // time is shared.
        facebookBtn_->addEventListener(
            fw::Event::TRIGGERED, fw::ListenerKey(this, "facebook"), [this](fw::Event&) {
                share("Reseaux_sociaux::Partage::Score::Facebook",
                      feedDialogUrl(currentShareTexts(), timeForTween, currentLevelName()));
            });
        twitterBtn_->addEventListener(
            fw::Event::TRIGGERED, fw::ListenerKey(this, "twitter"), [this](fw::Event&) {
                share("Reseaux_sociaux::Partage::Score::Twitter",
                      tweetIntentUrl(currentShareTexts(), timeForTween, currentLevelName()));
            });
    }

    menuBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_menu", 60, 60), "", nullptr,
                                               GamepadButton::BUTTON_B);
    replayBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_retry", 60, 60), "",
                                                 nullptr, GamepadButton::BUTTON_Y);
    nextBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_next_level", 60, 60), "",
                                               nullptr, GamepadButton::BUTTON_A);
    // The pad hint may be absent, hence the check before it is nudged.
    if (const auto& hint = nextBtn_->gamepadButton()) {
        hint->setPosition(hint->x() - 5, hint->y() - 5);
    }
    menuBtn_->setName("popupMenu");
    replayBtn_->setName("popupReplay");
    nextBtn_->setName("popupNext");
    // The centres of the three buttons lie 90 apart, at 110, 200 and 290, so the middle one is on
    // the panel's centre line.
    double x = bgWidth_ / 2 - 90;
    for (auto* btn : {menuBtn_.get(), replayBtn_.get(), nextBtn_.get()}) {
        btn->validate();
        // Reaches past the panel's lower edge: a 60 high button starts at 244 and ends at 304,
        // with the panel ending at 280.
        btn->setPosition(x - btn->width() / 2, bgHeight_ - btn->height() / 2 - 6);
        x += 90;
    }
    addChild(menuBtn_);
    addChild(replayBtn_);
    addChild(nextBtn_);
    // The popup does not leave the level itself; it only announces the choice. The listener key
    // carries this, by which destroy() finds and removes the listeners.
    menuBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "menu"),
                               [this](fw::Event&) { dispatchEventWith(EXIT_LEVEL); });
    replayBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "replay"),
                                 [this](fw::Event&) { dispatchEventWith(RESTART_LEVEL); });
    nextBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "next"), [this](fw::Event&) {
        // Settled before NEXT_LEVEL goes out, so that its listeners find the answer of the
        // optional hook for this very press. Without a hook it is false.
        rateBoxDisplayed = false;
        if (ratePromptEvent) {
            rateBoxDisplayed = ratePromptEvent();
        }
        dispatchEventWith(NEXT_LEVEL);
    });
}

// Gives an empty name when there is no initialised story; the title then stays empty and the level
// marker of a share text is replaced by nothing.
std::string GameCompletePopup::currentLevelName() {
    if (StoryController::hasInstance() && StoryController::getInstance().isInitialized()) {
        return StoryController::getInstance().currentWorldLevelLbl();
    }
    return "";
}

// Reports the page first, whether or not the address can be opened. Without an opener nothing more
// happens, and a failed opening is logged without disturbing the popup.
void GameCompletePopup::share(const std::string& page, const std::string& url) {
    KALMOService::instance().xitiSendPage(page, "action");
    if (urlOpener_ != nullptr && !urlOpener_->open(url)) {
        std::cerr << "GameCompletePopup: the share page could not be opened\n";
    }
}

// Revokes the guard before touching the juggler, so a callback that still fires returns early. The
// juggler has to outlive the popup, since it is called here.
GameCompletePopup::~GameCompletePopup() {
    alive_.revoke();
    stopAnimations();
}

// Prepares the popup for a run and can be called again for the next one. It has to come before
// startAnimation(), which reads the numbers stored here.
void GameCompletePopup::setData(std::int32_t coinsCollected, std::int32_t numCoins, std::int32_t time,
                                int medal, bool newRecords) {
    // Both calls precede the reset, because a gauge or time tween still running would write the
    // old run's values over the fresh ones.
    stopAnimations();
    deactivate();
    coinsCollected_ = coinsCollected;
    numCoins_ = numCoins;
    time_ms_ = time;
    numMedal_ = medal;
    newRecords_ = newRecords;
    // Blocks the buttons until startAnimation() enables them.
    setTouchable(false);
    bgTexture_ = "bg_lose";
    // A texture that is not found leaves the current picture in place; the same holds for the
    // stars and the medal.
    if (auto t = StoryAssets::texture(bgTexture_)) {
        bg_->setTexture(t);
    }
    for (auto& rays : sunrays_) {
        clock_.removeTweens(rays.get());
        rays->setRotation(0);
        rays->setVisible(false);
    }
    // Needed because stopAnimations() may have removed the fade whose completion would have hidden
    // the flash.
    flash_->setVisible(false);
    total_->setText("/" + std::to_string(numCoins_));
    collected_->setText("0");
    for (int n = 1; n <= 3; ++n) {
        starTextures_[n - 1] = "star_big_" + std::to_string(n) + "_off";
        if (auto t = StoryAssets::texture(starTextures_[n - 1])) {
            stars_[n - 1]->setTexture(t);
        }
        stars_[n - 1]->setScale(1);
    }
    showGauge(0);
    coinsCollectedForTween = 0;
    numStarsShown = 0;
    timeForTween = 0;
    time_->setText(NumberFormatter::beautifyTime(0));
    // Undoes the slide to the left at the end of the previous run; without it the next slide would
    // start from the shifted place.
    time_->setX(timeX_);
    record_->setVisible(false);
    record_->setX(recordX_);
    record_->setScale(1);
    medal_->setVisible(false);
    medal_->setX(medalX_);
    medal_->setScale(1);
    for (auto* part : shareParts()) {
        part->setVisible(false);
        part->setAlpha(1);
    }
    title_->setText(currentLevelName().empty() ? ""
                                               : T::instance().trans("LEVEL") + " " + currentLevelName());
    playRegistered("resultPopupFall");

    if (StoryController::hasInstance() && StoryController::getInstance().isInitialized()) {
        auto& model = StoryController::getInstance();
        try {
            // The post is made at once and does not wait for the animation. An exception is only
            // logged, so a leaderboard failure cannot keep the result from showing.
            if (auto posted = leaderboardTime(model.getBestTimeAndMedal().time, time)) {
                LeaderboardManager::getInstance().postLeaderboardTime(static_cast<std::int32_t>(*posted),
                                                                      model.leaderboardKey());
            }
        } catch (const std::exception& error) {
            std::cerr << "GameCompletePopup: no leaderboard post: " << error.what() << "\n";
        }
    }
}

// Collects the share widgets that exist, the label included, so that callers can skip the null
// checks. The pointers are borrowed from the members and must not outlive them.
std::vector<fw::DisplayObject*> GameCompletePopup::shareParts() const {
    std::vector<fw::DisplayObject*> parts;
    for (auto* part : {static_cast<fw::DisplayObject*>(facebookBtn_.get()),
                       static_cast<fw::DisplayObject*>(twitterBtn_.get()),
                       static_cast<fw::DisplayObject*>(weiboBtn_.get()),
                       static_cast<fw::DisplayObject*>(shareLabel_.get())}) {
        if (part != nullptr) {
            parts.push_back(part);
        }
    }
    return parts;
}

// Limits the fraction to 0 to 1, then cuts the texture window and the width by the same factor. At
// 0.5 the left half of the picture is drawn 116 of 232 wide, so the fill is uncovered and not
// squeezed.
void GameCompletePopup::showGauge(double fraction) {
    const double f = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    gaugeCharge_->setTexCoordWindow(fw::Rectangle(0, 0, f, 1));
    gaugeCharge_->setWidth(gaugeWidth_ * f);
    gaugeCharge_->setVisible(f > 0);
}

// Starts the chain and makes the buttons usable at once, so the player need not wait for the end.
// setData() must have run first.
void GameCompletePopup::startAnimation() {
    setTouchable(true);
    auto alive = alive_.watch();
    gaugeTween_ = fw::Tween::create(gaugeCharge_, GAUGE_TIME, "linear");
    // Aims at the number of coins in the level, not at the number collected, so the gauge fills at
    // the same pace for any result. With 30 of 60 coins, gaugeFilingUp() stops it after half of
    // GAUGE_TIME.
    gaugeTween_->animate([this] { return coinsCollectedForTween; },
                         [this](double v) { coinsCollectedForTween = v; }, static_cast<double>(numCoins_));
    gaugeTween_->onUpdate([this, alive](double) {
        if (!!alive) {
            gaugeFilingUp();
        }
    });
    clock_.add(gaugeTween_);
    playRegistered("trumpet");
    playRegistered("resultPopupStart");
}

// Runs on each update of the gauge tween and brings the count, the gauge and the stars in line
// with coinsCollectedForTween.
void GameCompletePopup::gaugeFilingUp() {
    if (coinsCollectedForTween >= coinsCollected_) {
        // Takes back any overshoot of the last step, so that the displayed count ends on the exact
        // number.
        coinsCollectedForTween = coinsCollected_;
        // Clearing the pointer lets the time animation start only once, even if this method runs
        // again after the target is reached.
        if (gaugeTween_) {
            clock_.remove(gaugeTween_.get());
            gaugeTween_.reset();
            startTimeAnimation();
        }
    }
    // The cast cuts off the fraction: 12.7 is shown as 12.
    collected_->setText(std::to_string(static_cast<int>(coinsCollectedForTween)));
    // A level without coins would divide by zero; it counts as an empty gauge and lights no star.
    const double f = numCoins_ > 0 ? coinsCollectedForTween / numCoins_ : 0.0;
    showGauge(f);
    const int target = starsAt(f);
    // The highest level is tested first, and numStarsShown keeps a star from being lit again on
    // the following updates.
    if (numStarsShown < 3 && target == 3) {
        numStarsShown = 3;
        for (auto& rays : sunrays_) {
            rays->setVisible(true);
        }
        flash_->setVisible(true);
        // Back to full strength, since the fade of an earlier run leaves the alpha at 0.
        flash_->setAlpha(1);
        clock_.tween(flash_, 0.3, {{"alpha", 0.0}}, "easeIn")->onComplete([f = flash_.get()] {
            f->setVisible(false);
        });
        bgTexture_ = "bg_win";
        if (auto t = StoryAssets::texture(bgTexture_)) {
            bg_->setTexture(t);
        }
        // One turn every 30 s, the other wheel the opposite way every 45 s, without end.
        const double turns[2] = {6.28, -6.28};
        const double times[2] = {SUNRAY_TURN_TIME, SUNRAY_BACK_TURN_TIME};
        for (int i = 0; i < 2; ++i) {
            clock_.removeTweens(sunrays_[i].get());
            // Each wheel starts from 0 and covers 6.28 radians, almost exactly a full circle, so
            // the jump at each repeat is not noticeable.
            sunrays_[i]->setRotation(0);
            clock_.tween(sunrays_[i], times[i], {{"rotation", turns[i]}})->setRepeatCount(0);
        }
        lightStar(3);
        playRegistered("allStarLevel");
    } else if (numStarsShown < 2 && target >= 2) {
        numStarsShown = 2;
        lightStar(2);
        playRegistered("starLevelTwo");
    } else if (numStarsShown == 0 && target >= 1) {
        // Created ahead of lightStar(1), whose callback moves the emitter to the star and fires
        // it.
        makeSparkle();
        numStarsShown = 1;
        lightStar(1);
        playRegistered("starLevelOne");
    }
}

// Creates the particle system when it is first needed and keeps it for later runs. A missing
// texture or an unreadable configuration leaves sparkle_ null, and the popup goes on without the
// effect.
void GameCompletePopup::makeSparkle() {
    if (sparkle_) {
        // Removing before adding keeps the system in the juggler once; deactivate() may or may not
        // have taken it out already.
        clock_.remove(sparkle_.get());
        clock_.add(sparkle_);
        return;
    }
    auto texture = StoryAssets::texture("star_big_1_on");
    if (!texture) {
        return;
    }
    try {
        auto config = fw::ParticleConfig::fromXml(EmbeddedParticles::stardustParticleXML, "stardust");
        sparkle_ = std::make_shared<fw::ParticleSystem>(config, texture, 7);
    } catch (const std::exception& error) {
        std::cerr << "GameCompletePopup: no sparkle: " << error.what() << "\n";
        return;
    }
    sparkle_->setName("popupSparkle");
    sparkle_->setTouchable(false);
    sparkle_->setCapacity(30);
    // The lower edge of the gauge is also the height of the star centres; the x follows later in
    // lightStar(), star by star.
    sparkle_->setEmitterY(gaugeBg_->y() + gaugeBg_->height());
    addChild(sparkle_);
    clock_.add(sparkle_);
}

// Lets star n, from 1 to 3, swell to one and a half times its size in 0.1 s, swaps the texture at
// the peak and shrinks it back in another 0.1 s. The burst of particles starts at the moment of
// the swap.
void GameCompletePopup::lightStar(int n) {
    auto& star = stars_[n - 1];
    starTextures_[n - 1] = "star_big_" + std::to_string(n) + "_on";
    // Ends a movement still under way, so that two tweens do not pull at the same scale.
    clock_.removeTweens(star.get());
    auto grow = clock_.tween(star, 0.1, {{"scaleX", 1.5}, {"scaleY", 1.5}}, "easeInBack");
    // The callback holds the star weakly, so that waiting in the juggler does not keep it alive,
    // and takes its own copy of the texture name, which setData() may replace in the meantime.
    std::weak_ptr<fw::Image> weak = star;
    const std::string texture = starTextures_[n - 1];
    auto alive = alive_.watch();
    grow->onComplete([this, alive, weak, texture] {
        auto s = weak.lock();
        if (!alive || !s) {
            return;
        }
        if (auto t = StoryAssets::texture(texture)) {
            s->setTexture(t);
        }
        clock_.tween(s, 0.1, {{"scaleX", 1.0}, {"scaleY", 1.0}});
        // A step that passed more than one threshold lit a higher star first: the sparkle comes now.
        if (!sparkle_) {
            makeSparkle();
        }
        if (sparkle_) {
            sparkle_->setEmitterX(s->x());
            sparkle_->start(0.2);
        }
    });
}

// Waits 0.1 s, then counts the time up from zero within one second. The handle of the delayed call
// is kept so that stopAnimations() can cancel it before the tween exists.
void GameCompletePopup::startTimeAnimation() {
    auto alive = alive_.watch();
    timeCall_ = clock_.delayedCall(
        [this, alive] {
            if (!alive) {
                return;
            }
            auto tween = fw::Tween::create(time_, 1.0, "easeOut");
            // The tween runs over doubles through this getter and setter, but its target object is
            // time_, which is how removeTweens(time_) in stopAnimations() finds it.
            tween->animate([this] { return static_cast<double>(timeForTween); },
                           [this](double v) {
                               timeForTween = static_cast<std::int32_t>(v);
                               time_->setText(NumberFormatter::beautifyTime(timeForTween));
                           },
                           static_cast<double>(time_ms_));
            tween->onComplete([this, alive] {
                if (!!alive) {
                    timeTweenCompleted();
                }
            });
            clock_.add(tween);
        },
        0.1);
}

// Last link of the chain: fixes the final time, pops up the medal and the record line, then makes
// room for the share buttons.
void GameCompletePopup::timeTweenCompleted() {
    // The setter truncates to whole numbers, so the exact result is written once more.
    timeForTween = time_ms_;
    time_->setText(NumberFormatter::beautifyTime(timeForTween));
    // Zero means no medal. The upper bound guards the array access, so a number beyond the table
    // shows none either.
    if (numMedal_ > 0 && numMedal_ < static_cast<int>(StoryController::medalCorresponcance.size())) {
        if (auto t = StoryAssets::texture(
                "chrono" + StoryController::medalCorresponcance[static_cast<std::size_t>(numMedal_)])) {
            medal_->setTexture(t);
        }
        medal_->setVisible(true);
        // Starts from nothing and grows about the centred pivot; the easing overshoots slightly
        // before it settles at full size.
        medal_->setScale(0);
        clock_.tween(medal_, 0.5, {{"scaleX", 1.0}, {"scaleY", 1.0}}, "easeOutBack");
    }
    if (newRecords_) {
        record_->setVisible(true);
        record_->setScale(0);
        // Begins 0.1 s after the medal, so that the two appear one after the other.
        clock_.tween(record_, 0.5, {{"scaleX", 1.0}, {"scaleY", 1.0}}, "easeOutBack")->setDelay(0.1);
    }
    // The time, the record and the medal make room for the share buttons.
    clock_.tween(time_, 0.5, {{"x", timeX_ - 15}}, "easeOut")->setDelay(0.5);
    // The slides run from 0.5 s to 1 s and change only x, so they can overlap the scaling: the
    // time goes from 100 to 85, the record from 170 to 145, the medal from 225 to 210. Hidden
    // parts move as well.
    clock_.tween(record_, 0.5, {{"x", recordX_ - 25}}, "easeOut")->setDelay(0.5);
    clock_.tween(medal_, 0.5, {{"x", medalX_ - 15}}, "easeOut")->setDelay(0.5);
    const std::pair<std::shared_ptr<fw::DisplayObject>, double> shares[] = {
        {facebookBtn_, 0.7}, {weiboBtn_, 0.7}, {twitterBtn_, 0.8}, {shareLabel_, 0.8}};
    for (const auto& [part, delay] : shares) {
        // Skips the buttons that were not created for this language.
        if (part) {
            part->setVisible(true);
            // Made transparent right away, because the part is already visible while its fade
            // waits for the delay. The last fades end after 0.8 + 0.5 = 1.3 s.
            part->setAlpha(0);
            clock_.tween(part, 0.5, {{"alpha", 1.0}}, "easeOut")->setDelay(delay);
        }
    }
}

// Cancels the pending call and the tweens of the gauge, time, flash, medal, record, share parts
// and stars. It leaves positions and visibility as they are, which setData() resets, and does not
// touch the rays or the sparkle, which belong to deactivate().
void GameCompletePopup::stopAnimations() {
    timeCall_.cancel();
    if (gaugeTween_) {
        clock_.remove(gaugeTween_.get());
        gaugeTween_.reset();
    }
    clock_.removeTweens(time_.get());
    clock_.removeTweens(flash_.get());
    clock_.removeTweens(medal_.get());
    clock_.removeTweens(record_.get());
    for (auto* part : shareParts()) {
        clock_.removeTweens(part);
    }
    for (auto& star : stars_) {
        clock_.removeTweens(star.get());
    }
}

// Halts what would otherwise run on after the result is shown: the particles and the endless
// turning of the rays. The sparkle object itself is kept for reuse by makeSparkle().
void GameCompletePopup::deactivate() {
    if (sparkle_) {
        sparkle_->stop(true);
        clock_.remove(sparkle_.get());
    }
    if (gaugeTween_) {
        clock_.remove(gaugeTween_.get());
        gaugeTween_.reset();
    }
    for (auto& rays : sunrays_) {
        clock_.removeTweens(rays.get());
    }
}

// Takes the popup apart: callbacks are disarmed first, then the animations stop, then the
// listeners go, and the children are removed last, when nothing drives them any more.
void GameCompletePopup::destroy() {
    alive_.revoke();
    deactivate();
    stopAnimations();
    // Includes the buttons of both share variants, of which one set is null.
    for (auto* btn : {menuBtn_.get(), replayBtn_.get(), nextBtn_.get(), facebookBtn_.get(), twitterBtn_.get(),
                      weiboBtn_.get()}) {
        if (btn != nullptr) {
            btn->removeEventListenersOf(this);
        }
    }
    removeChildren(0, -1, true);
}

const std::string& GameCompletePopup::collectedText() const {
    return collected_->text();
}
const std::string& GameCompletePopup::totalText() const {
    return total_->text();
}
const std::string& GameCompletePopup::timeText() const {
    return time_->text();
}
bool GameCompletePopup::medalShown() const {
    return medal_->visible();
}
bool GameCompletePopup::recordShown() const {
    return record_->visible();
}
bool GameCompletePopup::sunraysShown() const {
    return sunrays_[0]->visible() && sunrays_[1]->visible();
}
// True once the fades are practically complete. Visibility alone would not do, since the parts are
// visible from the start of their delay with an alpha of 0.
bool GameCompletePopup::shareShown() const {
    const auto parts = shareParts();
    return !parts.empty() && std::all_of(parts.begin(), parts.end(), [](const fw::DisplayObject* part) {
        return part->visible() && part->alpha() > 0.99;
    });
}
bool GameCompletePopup::flashShown() const {
    return flash_->visible();
}
// The system does not exist until a star has called for it, which counts as no particles.
int GameCompletePopup::sparkleParticles() const {
    return sparkle_ ? sparkle_->numParticles() : 0;
}

}  // namespace zindo::story
