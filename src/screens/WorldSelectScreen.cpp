/*
 * Shows the worlds as a carousel of cards, one per page, in front of a parallax strip that moves
 * along with it. initialize() builds at once if the world data is there, shows the load error if
 * loading has failed, and otherwise waits for the controller to report either. Once built,
 * scrolling drives the strip and the page dots through onScroll(), while a chosen card goes
 * through onChange(). left_ is shared by onChange() and back(), so the screen asks to be left only
 * once.
 */
#include "screens/WorldSelectScreen.h"

#include "Constants.h"
#include "Main.h"
#include "User.h"
#include "assets/StoryAssets.h"
#include "game/core/AssetGameArt.h"
#include "game/core/ParallaxBackgroundWorldSelectScreen.h"
#include "mobile/advert/InterstitialPacer.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/core/EventType.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/List.h"
#include "platform/ui/PageIndicator.h"
#include "renderers/WorldItemRenderer.h"
#include "screens/SelectScreenParts.h"
#include "services/KALMOService.h"
#include "sound/SoundEngine.h"
#include "story/StoryController.h"
#include "ui/GamepadButton.h"
#include "utils/Assets.h"
#include "utils/FM.h"
#include "utils/logger/Logs.h"

namespace zindo::story {

// The side padding centres the first and last card, and the gap lets 0.4 of each neighbour show at
// the edges. With a card of 200 on a 480 by 320 stage, the sides are 140, the gap 140 - 80 = 60
// and the distance 260. The vertical margin of 60 is split into 45 above and 75 below, so cards
// sit a little above the middle.
WorldSelectScreen::Carousel WorldSelectScreen::carouselFor(double S, double H) {
    Carousel c;
    c.gap = (S - CARD_SIZE) / 2 - 0.4 * CARD_SIZE;
    c.distBetweenItems = c.gap + CARD_SIZE;
    const double m = (H - CARD_SIZE) / 2;
    c.paddingTop = 0.75 * m;
    c.paddingBottom = 1.25 * m;
    c.paddingSide = (S - CARD_SIZE) / 2;
    return c;
}

// Scrolling by one card moves the strip by one stage width: with a distance of 260 and a stage of
// 480, a scroll of 130 gives 240. A distance of zero or less gives 0 instead of a division.
double WorldSelectScreen::stripDistance(double scrollChange, double stageWidth, double distBetweenItems) {
    return distBetweenItems > 0 ? scrollChange * stageWidth / distBetweenItems : 0.0;
}

WorldSelectScreen::WorldSelectScreen() {
    setName("worldSelectScreen");
}

WorldSelectScreen::~WorldSelectScreen() {
    stopWaiting();
}

void WorldSelectScreen::initialize() {
    KALMOService::instance().xitiSendPage("Monde::Menu_monde");
    // The back key works from the start, also while the worlds file is awaited or
    // after it failed.
    setBackButtonHandler([this] { back(); });
    auto& model = StoryController::getInstance();
    if (model.isInitialized()) {
        build();
        return;
    }
    // The controller keeps its error, so a load that failed before this screen opened is shown at
    // once; waiting for an event would leave the screen empty.
    if (model.loadError()) {
        showError(*model.loadError());
        return;
    }
    // Raised together with the listeners, because stopWaiting() does nothing while it is down.
    waiting_ = true;
    fw::listen(model.dispatcher(), StoryController::COMPLETE, fw::ListenerKey(this, "worldsComplete"),
               [this] {
                   stopWaiting();
                   build();
               });
    fw::listen(model.dispatcher(), StoryController::ERROR, fw::ListenerKey(this, "worldsError"),
               [this](const std::string&) {
                   stopWaiting();
                   const auto& error = StoryController::getInstance().loadError();
                   showError(error ? *error : "The worlds file could not be read");
               });
}

// Either event ends the wait for both, and disposal and destruction end it too, since the
// listeners hold `this`. The flag makes repeated calls harmless, and hasInstance() keeps a
// teardown from asking for a controller that no longer exists.
void WorldSelectScreen::stopWaiting() {
    if (!waiting_) {
        return;
    }
    waiting_ = false;
    if (StoryController::hasInstance()) {
        auto& dispatcher = StoryController::getInstance().dispatcher();
        fw::unlisten(dispatcher, StoryController::COMPLETE, fw::ListenerKey(this, "worldsComplete"));
        fw::unlisten(dispatcher, StoryController::ERROR, fw::ListenerKey(this, "worldsError"));
    }
}

void WorldSelectScreen::showError(const std::string& message) {
    const double S = Constants::STAGE_WIDTH;
    const double H = Constants::STAGE_HEIGHT;
    errorTF_ = std::make_shared<fw::TextField>(S - 40, H - 80, message,
                                               FM::instance().getFont(Constants::FONT_REGULAR), 18, 0xFFFFFF);
    errorTF_->setName("worldsErrorTF");
    errorTF_->setHAlign(fw::TextField::HAlign::Center);
    errorTF_->setVAlign(fw::TextField::VAlign::Center);
    errorTF_->setAutoScale(true);
    errorTF_->setTouchable(false);
    errorTF_->setPosition(20, 20);
    addChild(errorTF_);
    // build() does not run after an error, so the way back has to be offered here.
    if (!backBtn_) {
        makeBackButton();
        addChild(backBtn_);
    }
}

// Leaves adding the button to the caller, because the moment of adding decides what it lies in
// front of: build() adds it after the list.
void WorldSelectScreen::makeBackButton() {
    backBtn_ = SelectScreenParts::backButton("worldBack");
    backBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "back"),
                               [this](fw::Event&) { back(); });
}

void WorldSelectScreen::build() {
    const double S = Constants::STAGE_WIDTH;
    const double H = Constants::STAGE_HEIGHT;
    auto& model = StoryController::getInstance();

    if (auto* main = Main::getInstance(); main && main->user()) {
        main->user()->getStoredData();
    }
    const auto worlds = model.getWorlds();
    std::vector<std::shared_ptr<StoryController::WorldCard>> items;
    std::vector<nlohmann::json> backdrops;
    // Cards keep the order of the model's worlds, which is why a list index can serve as the world
    // id in onChange() and as the page to open on. Each card is a copy.
    for (const auto& world : worlds) {
        items.push_back(std::make_shared<StoryController::WorldCard>(world));
        backdrops.push_back(world.worldBackground);
    }

    // The strip is built on art_, so art_ is made first and released last. Without an asset
    // manager there is no strip, and the carousel works alone.
    if (const auto& assets = Assets::assets()) {
        art_ = std::make_unique<AssetGameArt>(*assets);
        strip_ = std::make_unique<ParallaxBackgroundWorldSelectScreen>(*art_);
        strip_->init(backdrops);
        addChildAt(strip_->getBackGround(), 0);
        strip_->getForeGround()->setTouchable(false);
        addChildAt(strip_->getForeGround(), 1);
    }

    carousel_ = carouselFor(S, H);
    auto layout = std::make_shared<fw::HorizontalLayout>();
    layout->setGap(carousel_.gap);
    layout->setPadding(carousel_.paddingTop, carousel_.paddingSide, carousel_.paddingBottom,
                       carousel_.paddingSide);
    list_ = std::make_shared<fw::List>();
    list_->setName("worldList");
    list_->setLayout(layout);
    list_->setIsSelectable(false);
    list_->setSnapToPages(true);
    // A page is one card plus one gap, so each snap brings the next card to the centre.
    list_->setPageWidth(carousel_.distBetweenItems);
    list_->setSnapScrollPositionsToPixels(true);
    list_->setHorizontalScrollPolicy(fw::ScrollPolicy::On);
    list_->setVerticalScrollPolicy(fw::ScrollPolicy::Off);
    list_->setItemRendererFactory([] { return std::make_shared<WorldItemRenderer>(); });
    list_->setItems(items);
    list_->setSize(S, H);
    addChild(list_);
    // The page count for the dots is read next and depends on the items, size and layout set
    // above.
    list_->validate();

    indicator_ = SelectScreenParts::pageIndicator("worldPageIndicator", list_->horizontalPageCount());
    addChild(indicator_);

    if (!backBtn_) {
        makeBackButton();
    }
    addChild(backBtn_);

    list_->addEventListener(fw::Event::CHANGE, fw::ListenerKey(this, "change"),
                            [this](fw::Event&) { onChange(); });
    list_->addEventListener(fw::List::SCROLL, fw::ListenerKey(this, "scroll"),
                            [this](fw::Event&) { onScroll(); });
    SelectScreenParts::linkIndicator(*indicator_, *list_, followingList_, this);

    // Comes after the scroll listener is in place, so that the strip and dots can follow the jump
    // to the current world.
    list_->scrollToPageIndex(model.currentWorldId(), 0);

    SoundEngine::instance().playMusic("theme", 0.3);
    Logs::getInstance().logEvent("worldSelectScreen");
    InterstitialPacer::getInstance().loadAd();
}

void WorldSelectScreen::onScroll() {
    const double position = list_->horizontalScrollPosition();
    if (strip_) {
        // The strip takes a movement, not a position, so the last scroll position is kept and only
        // the difference is passed on.
        strip_->update(fw::Point(stripDistance(position - lastHorizontalScrollPosition_,
                                               Constants::STAGE_WIDTH, carousel_.distBetweenItems),
                                 0));
    }
    lastHorizontalScrollPosition_ = position;
    SelectScreenParts::followList(*indicator_, *list_, followingList_);
}

void WorldSelectScreen::onChange() {
    const int index = list_->selectedIndex();
    if (index < 0 || left_) {
        return;
    }
    auto card = list_->selectedItem().as<StoryController::WorldCard>();
    // An unavailable world is ignored before left_ is raised, so the player can still choose
    // another card or go back.
    if (!card || !card->available) {
        return;
    }
    // Set before the event is sent, so whatever opens the level screen already finds the chosen
    // world.
    StoryController::getInstance().setCurrentWorldId(index);
    SoundEngine::instance().playSound("click", 0.4);
    left_ = true;
    dispatchEventWith(Main::LEVEL_SCREEN);
}

void WorldSelectScreen::back() {
    if (left_) {
        return;
    }
    // Raised before the event, so a second press or a card chosen meanwhile sends nothing more.
    left_ = true;
    dispatchEventWith(Main::TITLE_SCREEN);
    SoundEngine::instance().playSound("click", 0.4);
}

void WorldSelectScreen::dispose() {
    // Ends the wait first, so that a late event cannot build onto a disposed screen.
    stopWaiting();
    SelectScreenParts::dropParts(this, {backBtn_, list_, indicator_, errorTF_});
    backBtn_.reset();
    list_.reset();
    indicator_.reset();
    errorTF_.reset();
    if (strip_) {
        // The strip still refers to art_, so it is destroyed before art_ is released.
        strip_->destroy();
        strip_.reset();
    }
    art_.reset();
    fw::Screen::dispose();
}

}  // namespace zindo::story
