#pragma once

#include <memory>
#include <string>

#include "platform/ui/Screen.h"

namespace fw {
class List;
class PageIndicator;
class TextField;
}  // namespace fw

namespace zindo {
class AssetGameArt;
class ParallaxBackgroundWorldSelectScreen;
}  // namespace zindo

namespace zindo::story {

class GamepadButton;

// The world select: a carousel of world cards (one centred, its neighbours peeking in at the edges)
// over the backdrop strip. Choosing an available world makes it the current one and leads to "level";
// back leads to "title". Until the worlds file is in the screen waits for it (back still works); a
// worlds file that was refused shows why.
class WorldSelectScreen : public fw::Screen {
public:
    static constexpr double CARD_SIZE = 220;

    // The carousel's geometry on a stage S x H.
    struct Carousel {
        double gap = 0;               // between two cards
        double distBetweenItems = 0;  // one carousel step
        double paddingTop = 0;
        double paddingBottom = 0;
        double paddingSide = 0;
    };
    static Carousel carouselFor(double stageWidth, double stageHeight);
    // The strip distance for a change of the carousel's scroll position.
    static double stripDistance(double scrollChange, double stageWidth, double distBetweenItems);

    WorldSelectScreen();
    ~WorldSelectScreen() override;

    fw::List* worldList() const { return list_.get(); }
    fw::PageIndicator* pageIndicator() const { return indicator_.get(); }
    GamepadButton* backButton() const { return backBtn_.get(); }
    ParallaxBackgroundWorldSelectScreen* strip() const { return strip_.get(); }
    fw::TextField* errorField() const { return errorTF_.get(); }
    double distBetweenItems() const { return carousel_.distBetweenItems; }

    void dispose() override;

protected:
    void initialize() override;

private:
    void build();
    void makeBackButton();
    void showError(const std::string& message);
    void onScroll();
    void onChange();
    void back();
    void stopWaiting();

    Carousel carousel_;
    std::unique_ptr<AssetGameArt> art_;
    std::unique_ptr<ParallaxBackgroundWorldSelectScreen> strip_;
    std::shared_ptr<fw::List> list_;
    std::shared_ptr<fw::PageIndicator> indicator_;
    std::shared_ptr<GamepadButton> backBtn_;
    std::shared_ptr<fw::TextField> errorTF_;
    double lastHorizontalScrollPosition_ = 0;
    bool waiting_ = false;
    bool followingList_ = false;
    bool left_ = false;
};

}  // namespace zindo::story
