#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/Screen.h"
#include "orvid/map/CheckPointItemRenderer.h"
#include "platform/core/AliveToken.h"

namespace fw {
class Button;
class List;
class PageIndicator;
class Sprite;
}  // namespace fw

namespace zindo::orvid {

class CoinCounter;
class IRankingSource;
class LeaderboardPopup;
class LoginButton;
class MenuBackground;
class RankingButton;
class ShopButton;
class ZindoDataManager;

// The checkpoint map: a paged row of ten fortresses (the level start and the nine checkpoints) over the
// title's landscape, which scrolls with the row. Picking the start or a reached checkpoint chooses where
// the next run begins and leaves for "game"; the back button returns to "title". Around the row: the coin
// counter and the shop, the page indicator and the line strip.
class MapScreen : public Screen {
public:
    static constexpr double ITEM_GAP = 12;
    // The gap between the lines of the strip and the extra gap before the fading end.
    static constexpr double LINE_GAP = 49;
    static constexpr double LINE_FADING_GAP = 54;

    MapScreen();
    ~MapScreen() override;
    // The login and ranking buttons reach this far above the top edge.
    static constexpr double LOGIN_BUTTON_RISE = 10;

    // The ten entries from the store: the start (opened, named "T") and checkpoints 1 to 9 with their
    // stored values; `lastActive` marks the start selected in memory.
    static std::vector<std::shared_ptr<CheckPointItemRenderer::Entry>> entriesFrom(
        const ZindoDataManager& store);
    // Where a pick of entry `n` starts the run: nothing (at the checkpoint itself) when the next checkpoint
    // has been reached (`nextCheckPointValue` above 0); else the bought payable checkpoint of stretch n
    // (names whose first character is the digit n) that comes last, comparing the numbers in the names.
    static std::optional<std::string> payableCheckPointFor(int n, int nextCheckPointValue,
                                                           const std::vector<std::string>& bought);
    // Whether payable checkpoint name a comes before b: runs of digits compare as numbers, the rest as text.
    static bool payableNameLess(const std::string& a, const std::string& b);

    // Picks entry n as a tap would.
    void pickEntry(int n);

    fw::List* checkPointList() const { return list_.get(); }
    fw::PageIndicator* pageIndicator() const { return pageIndicator_.get(); }
    fw::Button* backButton() const { return backBtn_.get(); }
    ShopButton* shopButton() const { return shopBtn_.get(); }
    CoinCounter* coinCounter() const { return coinCounter_.get(); }
    fw::Sprite* lineStrip() const { return lineStrip_.get(); }
    fw::Button* inviteButton() const { return inviteBtn_.get(); }
    LoginButton* loginButton() const { return loginBtn_.get(); }
    RankingButton* rankingButton() const { return rankingBtn_.get(); }
    LeaderboardPopup* rankingPopup() const { return rankingPopup_.get(); }
    MenuBackground* backdrop() const { return backdrop_.get(); }
    // The renderer of entry n (after validation), or nullptr.
    CheckPointItemRenderer* entryRenderer(int n) const;

    void dispose() override;

protected:
    void initialize() override;

private:
    void buildList();
    void buildLineStrip();
    void fitShopButton(double rightWidth, bool besideLogin);
    void onScroll();
    void onBack();
    void onShop();
    void addLoginButton();
    void addRankingButton();
    void onLogin();
    void onLoggedIn();
    void onLoginFailed();
    void onRanking();
    void onInvite();
    // The social side of the rankings (nullptr while none is set).
    static std::shared_ptr<IRankingSource> rankingSource();

    std::unique_ptr<MenuBackground> backdrop_;
    std::shared_ptr<CoinCounter> coinCounter_;
    std::shared_ptr<ShopButton> shopBtn_;
    std::shared_ptr<fw::Button> backBtn_;
    std::shared_ptr<fw::List> list_;
    std::shared_ptr<fw::Sprite> lineStrip_;
    std::shared_ptr<fw::PageIndicator> pageIndicator_;
    std::shared_ptr<fw::Button> inviteBtn_;
    std::shared_ptr<LoginButton> loginBtn_;
    std::shared_ptr<RankingButton> rankingBtn_;
    std::shared_ptr<LeaderboardPopup> rankingPopup_;
    fw::AliveToken alive_;
    double shopBaseX_ = 0;
    double lastScrollPosition_ = 0;
    bool leaving_ = false;
};

}  // namespace zindo::orvid
