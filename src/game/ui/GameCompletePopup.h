#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/AliveToken.h"
#include "platform/core/DelayedCallHandle.h"
#include "platform/display/Sprite.h"

namespace fw {
class Image;
class Juggler;
class Quad;
class TextField;
class Tween;
}  // namespace fw

namespace zindo::story {

class GamepadButton;

// The result panel of a story level: counts the collected coins up a gauge that lights a star at one
// third, two thirds and all of the level's coins, then counts the level time up and shows the medal and a
// new-record label. Menu, replay and next report "exitLevel", "restartLevel" and "nextLevel"; next also
// counts one event for the rate-the-app prompt (rateBoxDisplayed says whether it showed itself).
// Its animations run on the clock it is given (the display's main clock).
class GameCompletePopup : public fw::Sprite {
public:
    static inline const std::string RESTART_LEVEL = "restartLevel";
    static inline const std::string EXIT_LEVEL = "exitLevel";
    static inline const std::string NEXT_LEVEL = "nextLevel";
    static constexpr double GAUGE_TIME = 1.3;
    static constexpr std::int64_t MIN_POSTED_TIME = 1500;

    explicit GameCompletePopup(fw::Juggler& clock);
    ~GameCompletePopup() override;

    // The time to post to the level's leaderboard: the stored best, or this result's time when the stored
    // best is below MIN_POSTED_TIME; nothing when the value is not above MIN_POSTED_TIME.
    static std::optional<std::int64_t> leaderboardTime(std::int64_t storedBest, std::int64_t time);
    // The stars lit by the gauge at a fraction f of the level's coins.
    static int starsAt(double fraction);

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

    fw::Juggler& clock_;
    std::shared_ptr<fw::Image> bg_;
    std::shared_ptr<fw::Image> frame_;
    std::shared_ptr<fw::Quad> flash_;
    std::shared_ptr<fw::Image> coinIcon_;
    std::shared_ptr<fw::Image> gaugeBg_;
    std::shared_ptr<fw::Quad> gaugeCharge_;
    std::shared_ptr<fw::Image> stars_[3];
    std::string starTextures_[3];
    std::shared_ptr<fw::TextField> collected_;
    std::shared_ptr<fw::TextField> total_;
    std::shared_ptr<fw::TextField> time_;
    std::shared_ptr<fw::TextField> record_;
    std::shared_ptr<fw::Image> medal_;
    std::shared_ptr<GamepadButton> replayBtn_;
    std::shared_ptr<GamepadButton> menuBtn_;
    std::shared_ptr<GamepadButton> nextBtn_;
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
