#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/Screen.h"

namespace fw {
class List;
class PageIndicator;
class Rectangle;
class Sprite;
}  // namespace fw

namespace zindo {
class AssetGameArt;
class ParallaxBackground;
}  // namespace zindo

namespace zindo::story {

class GamepadButton;

// The level select: the current world's levels as a grid of tiles, five across and three down on each
// page, paged sideways over the world's menu backdrop. Choosing an open level makes it the current one,
// puts the world's atlas into the level screen's group and leads to the world's intro comics ("comics")
// or straight to the level ("game"); back leads to "world".
class LevelSelectScreen : public fw::Screen {
public:
    static constexpr double TILE_SIZE = 78;
    static constexpr int COLUMNS = 5;
    static constexpr int ROWS = 3;
    static constexpr int PER_PAGE = COLUMNS * ROWS;
    static constexpr double HORIZONTAL_GAP = 5;

    struct Grid {
        double paddingTop = 0;
        double paddingBottom = 0;
        double paddingSide = 0;
    };
    static Grid gridFor(double stageWidth, double stageHeight);
    // The page holding a level.
    static int pageOf(int levelId) { return levelId < 0 ? 0 : levelId / PER_PAGE; }
    // Leaves the "game" group with exactly the world's atlas (and the repeating "homeBg05" for "home").
    static void setGameAssetsForWorld(const std::string& worldLabel,
                                      const std::vector<std::string>& allLabels);
    // Whether a level's comics plays before it.
    static bool isIntroComics(const std::string& comicsName) { return comicsName.rfind("intro", 0) == 0; }

    LevelSelectScreen();
    ~LevelSelectScreen() override;

    fw::List* levelList() const { return list_.get(); }
    fw::PageIndicator* pageIndicator() const { return indicator_.get(); }
    GamepadButton* backButton() const { return backBtn_.get(); }
    fw::Sprite* comingSoonBanner() const { return banner_.get(); }

    void dispose() override;

protected:
    void initialize() override;

private:
    void onScroll();
    void onChange();
    void back();
    void makeBanner(const nlohmann::json& levels);

    std::unique_ptr<AssetGameArt> art_;
    std::shared_ptr<fw::Rectangle> viewRect_;
    std::unique_ptr<ParallaxBackground> backdrop_;
    std::shared_ptr<fw::List> list_;
    std::shared_ptr<fw::PageIndicator> indicator_;
    std::shared_ptr<GamepadButton> backBtn_;
    std::shared_ptr<fw::Sprite> banner_;
    double lastHorizontalScrollPosition_ = 0;
    bool followingList_ = false;
    bool left_ = false;
    bool listensToActivation_ = false;
};

}  // namespace zindo::story
