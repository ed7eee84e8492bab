/*
 * Puts a comics' loaded pages in a horizontally snapping list and turns them by timer, button,
 * swipe or page indicator. adjustAssets() works on static state and must run before the screen is
 * initialized, since initialize() copies the name chosen there and looks for its textures. The
 * indicator's selected index is the current page: next() and back() change that index, and its
 * CHANGE listener scrolls the list. In the other direction onListScroll() copies the list's page
 * back to the indicator. followingList_ and scrollTarget_ keep these two directions from feeding
 * each other. Leaving means dispatching an event whose type is the id of the next screen.
 */
#include "screens/ComicsScreen.h"

#include <algorithm>

#include "Constants.h"
#include "Main.h"
#include "assets/StoryAssets.h"
#include "debug/Debug.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/core/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchPhase.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/List.h"
#include "platform/ui/PageIndicator.h"
#include "renderers/ImageItemRenderer.h"
#include "sound/SoundEngine.h"
#include "story/StoryContext.h"
#include "ui/GamepadButton.h"
#include "utils/Assets.h"
#include "utils/FM.h"
#include "utils/ScreenLoader.h"

namespace zindo::story {

// Page textures are numbered from 1, so {"endForest", 2} stands for endForest1 and endForest2. A
// comics missing here gets no assets from adjustAssets().
const std::map<std::string, int>& ComicsScreen::pageTable() {
    static const std::map<std::string, int> table = {{"introHome", 4}, {"endHome", 4},     {"introForest", 1},
                                                     {"endForest", 2}, {"endMountain", 2}, {"endSwamp", 4}};
    return table;
}

// Removes the pages of all comics in the table first, not just those of the previous one, so the
// result does not depend on earlier calls. The name is stored even when the table lacks it; the
// screen then opens without pages unless matching textures are already loaded.
void ComicsScreen::adjustAssets(const std::string& comicsName) {
    currentComics_ = comicsName;
    auto& loader = ScreenLoader::instance();
    for (const auto& [name, pages] : pageTable()) {
        for (int n = 1; n <= pages; ++n) {
            loader.removeAssetForScreen(GROUP, name + std::to_string(n));
        }
    }
    const auto found = pageTable().find(comicsName);
    if (found == pageTable().end()) {
        Debug::log("The comics \"" + comicsName + "\" has no pages");
        return;
    }
    for (int n = 1; n <= found->second; ++n) {
        loader.addAssetForScreen(
            GROUP, {{"name", comicsName + std::to_string(n)}, {"atlas", false}, {"type", "jpg"}});
    }
}

// Centres the window on the picture. A picture 568 wide on a stage 480 wide gives x = (568 - 480)
// / 2 = 44 and width 480, so 44 points are cut from each side.
std::pair<double, double> ComicsScreen::pageWindow(double pictureWidth, double stageWidth) {
    if (stageWidth >= pictureWidth) {
        return {0.0, pictureWidth};
    }
    return {(pictureWidth - stageWidth) / 2.0, stageWidth};
}

ComicsScreen::ComicsScreen() {
    setName("comicsScreen");
}

// The repeating call captures this, so it must not outlive the screen even when dispose() was not
// called.
ComicsScreen::~ComicsScreen() {
    autoAdvance_.cancel();
}

// Answers 0 before initialize() and after dispose(), when there is no indicator.
int ComicsScreen::currentPage() const {
    return indicator_ ? indicator_->selectedIndex() : 0;
}

void ComicsScreen::initialize() {
    // A copy of the static name, so a later adjustAssets() does not change where this screen leads
    // when it is left.
    comicsName_ = currentComics_;
    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;
    const auto& assets = Assets::assets();
    // Without an asset manager the loop ends at once and the screen takes its empty form.
    for (int n = 1; assets && assets->hasTexture(comicsName_ + std::to_string(n)); ++n) {
        auto picture = assets->getTexture(comicsName_ + std::to_string(n));
        const auto [x, width] = pageWindow(picture->width(), w);
        // Each page is a region of the loaded picture, cut to the middle part in width and to the
        // stage height at most, measured from the top.
        pages_.push_back(
            fw::Texture::fromTexture(picture, fw::Rectangle(x, 0, width, std::min(h, picture->height()))));
    }

    std::vector<std::shared_ptr<ImageItem>> items;
    for (const auto& page : pages_) {
        items.push_back(std::make_shared<ImageItem>(ImageItem{page}));
    }
    list_ = std::make_shared<fw::List>();
    list_->setName("comicsList");
    list_->setSize(w, h);
    list_->setSnapToPages(true);
    list_->setHorizontalScrollPolicy(fw::ScrollPolicy::On);
    list_->setVerticalScrollPolicy(fw::ScrollPolicy::Off);
    list_->setIsSelectable(false);
    list_->setPageWidth(w);
    list_->setLayout(std::make_shared<fw::HorizontalLayout>());
    // Width and height are captured by value because the list can call the factory after this
    // method has returned.
    list_->setItemRendererFactory([w, h] {
        auto renderer = std::make_shared<ImageItemRenderer>();
        renderer->setSize(w, h);
        return renderer;
    });
    list_->setItems(items);
    addChild(list_);

    if (pages_.empty()) {
        // Nothing to show: say so and keep the buttons, so the player can go on or back.
        Debug::log("The comics \"" + comicsName_ +
                   "\" has no loaded page; the screen only offers its buttons");
        noPageTF_ = std::make_shared<fw::TextField>(
            w - 40, 40, "...", FM::instance().getFont(Constants::FONT_REGULAR), 30, 0xFFFFFF);
        noPageTF_->setName("noPageTF");
        noPageTF_->setHAlign(fw::TextField::HAlign::Center);
        noPageTF_->setTouchable(false);
        noPageTF_->setPosition(20, (h - 40) / 2);
        addChild(noPageTF_);
    }

    indicator_ = std::make_shared<fw::PageIndicator>(StoryAssets::texture("btn_page_off"),
                                                     StoryAssets::texture("btn_page_on"));
    indicator_->setName("comicsPageIndicator");
    indicator_->setGap(10);
    // The indicator is given at least one page even when there are none; it is then hidden, as it
    // is for a single page.
    indicator_->setPageCount(std::max(1, pageCount()));
    // Validated before its width is read, because the centring below needs the laid-out size. The
    // buttons follow the same order.
    indicator_->validate();
    indicator_->setX((w - indicator_->width()) / 2);
    indicator_->setY(h - 35);
    indicator_->setVisible(pageCount() > 1);
    addChild(indicator_);

    backBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_back", 60, 60), "", nullptr,
                                               GamepadButton::BUTTON_B);
    backBtn_->setName("comicsBack");
    backBtn_->setAlpha(0.5);
    backBtn_->validate();
    backBtn_->setPosition(10, h - backBtn_->height() - 5);
    addChild(backBtn_);
    nextBtn_ = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_next", 60, 60), "", nullptr,
                                               GamepadButton::BUTTON_A);
    nextBtn_->setName("comicsNext");
    nextBtn_->validate();
    nextBtn_->setPosition(w - nextBtn_->width() - 10, h - nextBtn_->height() - 5);
    addChild(nextBtn_);

    backBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "back"),
                               [this](fw::Event&) { back(true); });
    nextBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "next"),
                               [this](fw::Event&) { next(true); });
    list_->addEventListener(fw::List::SCROLL, fw::ListenerKey(this, "scroll"),
                            [this](fw::Event&) { onListScroll(); });
    // A finger dragging the pages is the player taking over.
    list_->addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "swipe"), [this](fw::Event& e) {
        // Clearing the target hands the indicator back to the list, so it follows the finger even
        // if a programmed scroll was still under way.
        auto* te = fw::TouchEvent::from(e);
        if (te && te->getTouch(list_.get(), fw::TouchPhase::Moved)) {
            stopAutoAdvance();
            scrollTarget_ = -1;
        }
    });
    // CHANGE also fires for automatic page turns, so it cannot tell that the player acted. The end
    // of a touch on the indicator can.
    indicator_->addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "indicatorTouch"),
                                 [this](fw::Event& e) {
                                     auto* te = fw::TouchEvent::from(e);
                                     if (te && te->getTouch(indicator_.get(), fw::TouchPhase::Ended)) {
                                         stopAutoAdvance();
                                     }
                                 });
    indicator_->addEventListener(fw::Event::CHANGE, fw::ListenerKey(this, "indicatorChange"),
                                 [this](fw::Event&) {
                                     // A change made by onListScroll() only mirrors the list;
                                     // scrolling in answer to it would interfere with the player's
                                     // swipe.
                                     if (!followingList_) {
                                         scrollTarget_ = indicator_->selectedIndex();
                                         list_->scrollToPageIndex(scrollTarget_, PAGE_SCROLL_DURATION);
                                     }
                                 });
    setBackButtonHandler([this] { back(false); });

    // One call per page: with 4 pages the first three turn to pages 2, 3 and 4 and the fourth,
    // after 10 seconds, leaves the screen. Without a clock or pages nothing advances by itself.
    if (auto* clock = StoryContext::juggler(); clock && pageCount() > 0) {
        autoAdvance_ = clock->repeatCall([this] { next(false); }, AUTO_ADVANCE_DELAY, pageCount());
    }
}

// During a programmed scroll the list still reports the pages it passes. Copying those to the
// indicator would set currentPage() back, and a quick second press on next would count from the
// wrong page.
void ComicsScreen::onListScroll() {
    if (!indicator_ || !list_) {
        return;
    }
    if (scrollTarget_ >= 0) {
        // The pages move to the indicator's page: the indicator keeps it until they are there.
        if (list_->horizontalPageIndex() == scrollTarget_ && !list_->isScrolling()) {
            scrollTarget_ = -1;
        }
        return;
    }
    followingList_ = true;
    indicator_->setSelectedIndex(list_->horizontalPageIndex());
    followingList_ = false;
}

void ComicsScreen::stopAutoAdvance() {
    autoAdvance_.cancel();
}

// Only moves the indicator; the scroll itself comes from the CHANGE listener set in initialize().
void ComicsScreen::goToPage(int page) {
    indicator_->setSelectedIndex(page);
}

// pressed is true for the button and false for the timer, which makes no sound and keeps the
// automatic advance running. Without pages the test reads 0 >= -1, so the first press leaves.
void ComicsScreen::next(bool pressed) {
    if (left_) {
        return;
    }
    if (pressed) {
        SoundEngine::instance().playSound("click", 0.4);
        stopAutoAdvance();
    }
    if (currentPage() >= pageCount() - 1) {
        // Position 0 as the search limit makes this a prefix test: "endHome" matches, "introHome"
        // does not.
        leave(comicsName_.rfind("end", 0) == 0 ? Main::WORLD_SCREEN : Main::GAME_SCREEN);
        return;
    }
    goToPage(currentPage() + 1);
}

// pressed is false for the device back key, which leaves from whatever page is shown; the button
// goes back one page at a time.
void ComicsScreen::back(bool pressed) {
    if (left_) {
        return;
    }
    if (!pressed) {
        leave(Main::LEVEL_SCREEN);
        return;
    }
    SoundEngine::instance().playSound("click", 0.4);
    stopAutoAdvance();
    if (currentPage() <= 0) {
        leave(Main::LEVEL_SCREEN);
        return;
    }
    goToPage(currentPage() - 1);
}

// left_ is set before the event goes out and is not reset, so a further press or timer call cannot
// dispatch a second screen change.
void ComicsScreen::leave(const std::string& screenId) {
    left_ = true;
    stopAutoAdvance();
    dispatchEventWith(screenId);
}

// Listeners go first, while the parts still exist, so that taking the parts down cannot call back
// into this screen. The members are reset after the loop because it works on plain pointers to
// them.
void ComicsScreen::dispose() {
    stopAutoAdvance();
    if (backBtn_) {
        backBtn_->removeEventListenersOf(this);
    }
    if (nextBtn_) {
        nextBtn_->removeEventListenersOf(this);
    }
    if (list_) {
        list_->removeEventListenersOf(this);
    }
    if (indicator_) {
        indicator_->removeEventListenersOf(this);
    }
    for (auto* part :
         {static_cast<fw::DisplayObject*>(list_.get()), static_cast<fw::DisplayObject*>(indicator_.get()),
          static_cast<fw::DisplayObject*>(backBtn_.get()), static_cast<fw::DisplayObject*>(nextBtn_.get()),
          static_cast<fw::DisplayObject*>(noPageTF_.get())}) {
        // A part is null when dispose() runs before initialize(), and noPageTF_ exists only when
        // no page was loaded.
        if (part) {
            part->removeFromParent(true);
        }
    }
    list_.reset();
    indicator_.reset();
    backBtn_.reset();
    nextBtn_.reset();
    noPageTF_.reset();
    pages_.clear();
    fw::Screen::dispose();
}

}  // namespace zindo::story
