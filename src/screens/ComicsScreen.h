#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DelayedCallHandle.h"
#include "platform/ui/Screen.h"

namespace fw {
class Event;
class List;
class PageIndicator;
class TextField;
class Texture;
}  // namespace fw

namespace zindo::story {

class GamepadButton;

// A short picture story shown page by page: an intro comics before certain levels, an end comics after
// a world's last standard level. The caller names it first with adjustAssets(), which puts exactly its
// pages into the "comics" asset group, so the screen loader loads them behind the loader screen.
//
// The pages are the textures comics name + 1, + 2, ... that are loaded, up to the first gap. They
// scroll sideways one stage width at a time and advance by themselves every AUTO_ADVANCE_DELAY seconds
// (at most once a page) until the player swipes, uses the page indicator or presses a button. Next on
// the last page leads on: "world" after an end comics, "game" after any other. Back on the first page,
// or the device back key on any page, leads to "level".
class ComicsScreen : public fw::Screen {
public:
    static inline const std::string GROUP = "comics";
    static constexpr double AUTO_ADVANCE_DELAY = 2.5;
    static constexpr double PAGE_SCROLL_DURATION = 0.25;
    // Width of the page pictures: the stage shows their middle part.
    static constexpr double PAGE_WIDTH = 568;

    // Comics name -> number of pages.
    static const std::map<std::string, int>& pageTable();

    // Makes `comicsName` the current comics and leaves exactly its pages in the "comics" group. A name
    // outside the page table adds no page.
    static void adjustAssets(const std::string& comicsName);
    static const std::string& currentComics() { return currentComics_; }

    // The window of a page picture `pictureWidth` wide that a stage `stageWidth` wide shows: x and width
    // (the whole picture when the stage is wider).
    static std::pair<double, double> pageWindow(double pictureWidth, double stageWidth);

    ComicsScreen();
    ~ComicsScreen() override;

    int pageCount() const { return static_cast<int>(pages_.size()); }
    int currentPage() const;
    bool isAutoAdvancing() const { return autoAdvance_.isActive(); }
    fw::List* pageList() const { return list_.get(); }
    fw::PageIndicator* pageIndicator() const { return indicator_.get(); }
    GamepadButton* backButton() const { return backBtn_.get(); }
    GamepadButton* nextButton() const { return nextBtn_.get(); }

    void dispose() override;

protected:
    void initialize() override;

private:
    void next(bool pressed);
    void back(bool pressed);
    void stopAutoAdvance();
    void goToPage(int page);
    void onListScroll();
    void leave(const std::string& screenId);

    static inline std::string currentComics_;

    std::string comicsName_;
    std::vector<std::shared_ptr<fw::Texture>> pages_;
    std::shared_ptr<fw::List> list_;
    std::shared_ptr<fw::PageIndicator> indicator_;
    std::shared_ptr<GamepadButton> backBtn_;
    std::shared_ptr<GamepadButton> nextBtn_;
    std::shared_ptr<fw::TextField> noPageTF_;
    fw::DelayedCallHandle autoAdvance_;
    bool followingList_ = false;
    int scrollTarget_ = -1;
    bool left_ = false;
};

}  // namespace zindo::story
