#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/AliveToken.h"
#include "platform/display/Sprite.h"

namespace fw {
class Button;
class Image;
class Juggler;
class Random;
class Scale9Image;
class TextField;
class UrlOpener;
}  // namespace fw

namespace zindo::orvid {

class CoinCounter;
class IMiniRanking;
class IRunSocial;
class ShopButton;
class ZindoDataManager;

// The panel that comes down over the run screen when a run is over: the distance and the coins counting
// up, the player's gold, a login invitation or the three-row friends ranking, and buttons to replay, open
// the shop, go back to the map and share the distance. Filled by setData, it also saves the best distance
// and sends the best distance to the social network's score list. The run screen moves it.
class EndGamePopup : public fw::Sprite {
public:
    static constexpr double POPUP_WIDTH = 430;
    static constexpr double POPUP_HEIGHT = 320;
    static constexpr const char* RESTART_LEVEL = "restartLevel";
    static constexpr const char* DISPLAY_SHOP = "displayShop";
    static constexpr const char* MAP = "map";
    static constexpr double DISTANCE_TIME = 0.5;
    static constexpr double COIN_DELAY = 0.75;

    struct Services {
        // The framework's clock the count-ups run on.
        std::shared_ptr<fw::Juggler> clock;
        // The buttons' random growth time; none: no random part.
        fw::Random* random = nullptr;
        // Where the share addresses open; none: they are only traced.
        fw::UrlOpener* urlOpener = nullptr;
        // nullptr: RunSocial's.
        IRunSocial* social = nullptr;
        // nullptr: Main's.
        ZindoDataManager* store = nullptr;
    };

    explicit EndGamePopup(Services services);
    ~EndGamePopup() override;

    void setData(std::int32_t distance = -1, std::int32_t coinCollected = 0);
    void startAnimation();
    void deactivate();
    void destroy();

    // The coin count-up's length for a run's coin total.
    static double coinDuration(std::int32_t coinCollected) { return coinCollected < 5 ? 0.25 : 0.5; }

    std::int32_t distance() const { return distance_; }
    std::int32_t coinCollected() const { return coinCollected_; }
    fw::TextField* distanceField() const { return distanceTF_.get(); }
    fw::TextField* coinField() const { return coinTF_.get(); }
    CoinCounter* coinCounter() const { return coinCounter_.get(); }
    fw::Button* replayButton() const { return replayBtn_.get(); }
    ShopButton* shopButton() const { return shopBtn_.get(); }
    fw::Button* mapButton() const { return mapBtn_.get(); }
    fw::Button* facebookButton() const { return facebookBtn_.get(); }
    fw::Button* twitterButton() const { return twitterBtn_.get(); }
    fw::DisplayObject* loginButton() const { return loginBtn_.get(); }
    IMiniRanking* miniRanking() const { return leaderboard_.get(); }

private:
    ZindoDataManager& store() const;
    bool isLinked() const;
    void showMiniRanking();
    void listenLogin();
    void loginPressed();
    void sendScore();
    void readScores();
    void replayPressed();
    void shopPressed();
    void mapPressed();
    void shareFacebook();
    void shareTwitter();
    void open(const std::string& url);
    void growButton(fw::DisplayObject& button, double delay);
    void showCoins(double value, std::int32_t baseGold);

    Services services_;
    IRunSocial* social_;
    std::int32_t distance_ = 0;
    std::int32_t coinCollected_ = 0;
    bool destroyed_ = false;
    fw::AliveToken alive_;

    std::shared_ptr<fw::Image> bg_;
    std::shared_ptr<fw::Image> sunshine_;
    std::shared_ptr<fw::Image> scoreBg_;
    std::shared_ptr<fw::TextField> distanceTF_;
    std::shared_ptr<fw::Scale9Image> coinBg_;
    std::shared_ptr<fw::Image> coinIcon_;
    std::shared_ptr<fw::TextField> coinTF_;
    std::shared_ptr<fw::Button> facebookBtn_;
    std::shared_ptr<fw::Button> twitterBtn_;
    std::shared_ptr<ShopButton> shopBtn_;
    std::shared_ptr<fw::Button> replayBtn_;
    std::shared_ptr<fw::Button> mapBtn_;
    std::shared_ptr<CoinCounter> coinCounter_;
    std::shared_ptr<fw::DisplayObject> loginBtn_;
    std::shared_ptr<IMiniRanking> leaderboard_;
    std::shared_ptr<fw::Sprite> counters_;  // the target of the count-up tweens
};

}  // namespace zindo::orvid
