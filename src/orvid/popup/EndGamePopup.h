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

    std::int32_t distance() const { return _distance; }
    std::int32_t coinCollected() const { return _coinCollected; }
    fw::TextField* distanceField() const { return _distanceTF.get(); }
    fw::TextField* coinField() const { return _coinTF.get(); }
    CoinCounter* coinCounter() const { return _coinCounter.get(); }
    fw::Button* replayButton() const { return _replayBtn.get(); }
    ShopButton* shopButton() const { return _shopBtn.get(); }
    fw::Button* mapButton() const { return _mapBtn.get(); }
    fw::Button* facebookButton() const { return _facebookBtn.get(); }
    fw::Button* twitterButton() const { return _twitterBtn.get(); }
    fw::DisplayObject* loginButton() const { return _loginBtn.get(); }
    IMiniRanking* miniRanking() const { return _leaderboard.get(); }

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
    std::int32_t _distance = 0;
    std::int32_t _coinCollected = 0;
    bool destroyed_ = false;
    fw::AliveToken alive_;

    std::shared_ptr<fw::Image> _bg;
    std::shared_ptr<fw::Image> _sunshine;
    std::shared_ptr<fw::Image> _scoreBg;
    std::shared_ptr<fw::TextField> _distanceTF;
    std::shared_ptr<fw::Scale9Image> _coinBg;
    std::shared_ptr<fw::Image> _coinIcon;
    std::shared_ptr<fw::TextField> _coinTF;
    std::shared_ptr<fw::Button> _facebookBtn;
    std::shared_ptr<fw::Button> _twitterBtn;
    std::shared_ptr<ShopButton> _shopBtn;
    std::shared_ptr<fw::Button> _replayBtn;
    std::shared_ptr<fw::Button> _mapBtn;
    std::shared_ptr<CoinCounter> _coinCounter;
    std::shared_ptr<fw::DisplayObject> _loginBtn;
    std::shared_ptr<IMiniRanking> _leaderboard;
    std::shared_ptr<fw::Sprite> counters_;  // the target of the count-up tweens
};

}  // namespace zindo::orvid
