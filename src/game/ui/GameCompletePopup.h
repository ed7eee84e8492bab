#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/AliveToken.h"
#include "platform/core/DelayedCallHandle.h"
#include "platform/display/Sprite.h"

namespace fw {
class DisplayObject;
class Image;
class Juggler;
class ParticleSystem;
class Quad;
class TextField;
class Tween;
class UrlOpener;
}  // namespace fw

namespace zindo::story {

class ClipSprite;
class GamepadButton;

// The result panel of a story level: counts the collected coins up a gauge that lights a star at one
// third, two thirds and all of the level's coins, then counts the level time up and shows the medal and a
// new-record label, and offers to share the time (the social network's feed dialog and the short-message
// service's tweet page; on a Chinese device only the Chinese service's button, which does nothing). Menu,
// replay and next report "exitLevel", "restartLevel" and "nextLevel"; next also counts one event for the
// rate-the-app prompt (rateBoxDisplayed says whether it showed itself). Its animations run on the clock it
// is given (the display's main clock).
class GameCompletePopup : public fw::Sprite {
public:
    static inline const std::string RESTART_LEVEL = "restartLevel";
    static inline const std::string EXIT_LEVEL = "exitLevel";
    static inline const std::string NEXT_LEVEL = "nextLevel";
    static constexpr double GAUGE_TIME = 1.3;
    static constexpr std::int64_t MIN_POSTED_TIME = 1500;

    static inline const std::string SHARE_HASHTAG = " #zindohop";
    static inline const std::string DEFAULT_FEED_HOST = "https://www.facebook.com";
    static inline const std::string DEFAULT_TWEET_HOST = "https://twitter.com";
    static constexpr double SUNRAY_TURN_TIME = 30;
    static constexpr double SUNRAY_BACK_TURN_TIME = 45;

    // `deviceLanguage` is the device's own ("zh-CN" and "zh-TW" get the Chinese share button alone);
    // `urlOpener` opens the share pages (none: the buttons only log).
    explicit GameCompletePopup(fw::Juggler& clock, const std::string& deviceLanguage = "",
                               fw::UrlOpener* urlOpener = nullptr);
    ~GameCompletePopup() override;

    // The time to post to the level's leaderboard: the stored best, or this result's time when the stored
    // best is below MIN_POSTED_TIME; nothing when the value is not above MIN_POSTED_TIME.
    static std::optional<std::int64_t> leaderboardTime(std::int64_t storedBest, std::int64_t time);
    // The stars lit by the gauge at a fraction f of the level's coins.
    static int starsAt(double fraction);
    static bool usesChineseShare(const std::string& deviceLanguage);
    // The share texts: the caption (time {0}, level {1}), the title and the message.
    struct ShareTexts {
        std::string caption;
        std::string name;
        std::string message;
    };
    // The share pages of a time on a level ("2-7"). Every query value is percent-encoded, the addresses
    // included, so no text or setting can break out of its field.
    static std::string feedDialogUrl(const ShareTexts& texts, std::int32_t time, const std::string& level);
    static std::string tweetIntentUrl(const ShareTexts& texts, std::int32_t time, const std::string& level);
    static ShareTexts currentShareTexts();

    void setData(std::int32_t coinsCollected, std::int32_t numCoins, std::int32_t time = 0, int medal = 0,
                 bool newRecords = false);
    void startAnimation();
    void deactivate();
    void destroy();

    double bgWidth() const { return bgWidth_; }
    double bgHeight() const { return bgHeight_; }
    bool rateBoxDisplayed = false;
    // Asked at the next button: counts one event for the rate-the-app prompt and answers whether it showed
    // itself. Unset: the prompt is not supported.
    std::function<bool()> ratePromptEvent;

    double coinsCollectedForTween = 0;
    std::int32_t timeForTween = 0;
    int numStarsShown = 0;

    const std::string& collectedText() const;
    const std::string& totalText() const;
    const std::string& timeText() const;
    bool medalShown() const;
    bool recordShown() const;
    bool sunraysShown() const;
    bool shareShown() const;
    bool flashShown() const;
    const std::string& backgroundTexture() const { return bgTexture_; }
    int sparkleParticles() const;
    // The share buttons on the popup (a Chinese device: only the third).
    GamepadButton* facebookButton() const { return facebookBtn_.get(); }
    GamepadButton* twitterButton() const { return twitterBtn_.get(); }
    GamepadButton* weiboButton() const { return weiboBtn_.get(); }
    const std::string& starTexture(int n) const { return starTextures_[static_cast<std::size_t>(n - 1)]; }
    GamepadButton* nextButton() const { return nextBtn_.get(); }
    GamepadButton* replayButton() const { return replayBtn_.get(); }
    GamepadButton* menuButton() const { return menuBtn_.get(); }

private:
    void gaugeFilingUp();
    void lightStar(int n);
    void startTimeAnimation();
    void timeTweenCompleted();
    void stopAnimations();
    void makeSparkle();
    void share(const std::string& page, const std::string& url);
    static std::string currentLevelName();
    std::vector<fw::DisplayObject*> shareParts() const;
    void showGauge(double fraction);

    fw::Juggler& clock_;
    fw::UrlOpener* urlOpener_;
    std::shared_ptr<ClipSprite> animatedBg_;
    std::shared_ptr<fw::Image> bg_;
    std::string bgTexture_ = "bg_lose";
    std::shared_ptr<fw::Sprite> sunrays_[2];
    std::shared_ptr<fw::Sprite> frame_;
    std::shared_ptr<fw::Quad> flash_;
    std::shared_ptr<fw::Image> coinIcon_;
    std::shared_ptr<fw::Image> gaugeBg_;
    std::shared_ptr<fw::Image> gaugeCharge_;
    std::shared_ptr<fw::ParticleSystem> sparkle_;
    std::shared_ptr<fw::Image> stars_[3];
    std::string starTextures_[3];
    std::shared_ptr<fw::TextField> title_;
    std::shared_ptr<fw::TextField> collected_;
    std::shared_ptr<fw::TextField> total_;
    std::shared_ptr<fw::TextField> time_;
    std::shared_ptr<fw::TextField> record_;
    std::shared_ptr<fw::Image> medal_;
    std::shared_ptr<GamepadButton> replayBtn_;
    std::shared_ptr<GamepadButton> menuBtn_;
    std::shared_ptr<GamepadButton> nextBtn_;
    std::shared_ptr<GamepadButton> facebookBtn_;
    std::shared_ptr<GamepadButton> twitterBtn_;
    std::shared_ptr<GamepadButton> weiboBtn_;
    std::shared_ptr<fw::TextField> shareLabel_;
    double timeX_ = 0;
    double recordX_ = 0;
    double medalX_ = 0;
    std::shared_ptr<fw::Tween> gaugeTween_;
    fw::DelayedCallHandle timeCall_;
    fw::AliveToken alive_;
    std::int32_t coinsCollected_ = 0;
    std::int32_t numCoins_ = 0;
    std::int32_t time_ms_ = 0;
    int numMedal_ = 0;
    bool newRecords_ = false;
    double bgWidth_ = 0;
    double bgHeight_ = 0;
    double gaugeWidth_ = 0;
};

}  // namespace zindo::story
