/*
 * Builds a paged grid of level tiles over a scrolling backdrop and turns the player's choice into
 * a screen change event. initialize() reads the world and its levels from StoryController, then
 * creates the backdrop, list, page indicator, back button and optional banner before it attaches
 * listeners. Scrolling passes through onScroll(), which moves the backdrop and banner by the
 * distance travelled. onChange() and back() share left_, so one instance asks for one departure at
 * most. dispose() undoes the listeners and parts.
 */
#include "screens/LevelSelectScreen.h"

#include <cmath>

#include "Constants.h"
#include "Main.h"
#include "User.h"
#include "assets/StoryAssets.h"
#include "debug/Debug.h"
#include "game/core/AssetGameArt.h"
#include "game/core/ParallaxBackground.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/core/Utf8.h"
#include "platform/display/Image.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/engine/Engine.h"
#include "platform/ui/List.h"
#include "platform/ui/PageIndicator.h"
#include "platform/ui/TiledRowsLayout.h"
#include "renderers/LevelItemRenderer.h"
#include "screens/ComicsScreen.h"
#include "screens/SelectScreenParts.h"
#include "services/KALMOService.h"
#include "sound/SoundEngine.h"
#include "story/StoryController.h"
#include "ui/GamepadButton.h"
#include "utils/Assets.h"
#include "utils/FM.h"
#include "utils/ScreenLoader.h"
#include "utils/T.h"
#include "utils/logger/Logs.h"

namespace zindo::story {

// Splits the height left over by three rows into 20% above and 80% below, which keeps the tiles
// high on the stage. For 568 x 320, m = (320 - 234) / 2 = 43, giving 17.2 above and 68.8 below,
// and the sides get (568 - 410) / 2 = 79 each. A stage smaller than the grid would give negative
// paddings.
LevelSelectScreen::Grid LevelSelectScreen::gridFor(double S, double H) {
    Grid g;
    const double m = (H - ROWS * TILE_SIZE) / 2;
    g.paddingTop = 0.4 * m;
    g.paddingBottom = 1.6 * m;
    g.paddingSide = (S - (COLUMNS * TILE_SIZE + (COLUMNS - 1) * HORIZONTAL_GAP)) / 2;
    return g;
}

// Clears the sheets of all the labels before adding the chosen one, so repeated choices don't pile
// up atlases in the group. worldLabel should be among allLabels, since its own earlier entry is
// dropped by that loop. The extra "home" picture is likewise removed first and added back for that
// world alone.
void LevelSelectScreen::setGameAssetsForWorld(const std::string& worldLabel,
                                              const std::vector<std::string>& allLabels) {
    auto& loader = ScreenLoader::instance();
    for (const auto& label : allLabels) {
        loader.removeAssetForScreen(Main::GAME_SCREEN, label + "sheet");
    }
    loader.addAssetForScreen(Main::GAME_SCREEN, {{"name", worldLabel + "sheet"}, {"atlas", true}});
    loader.removeAssetForScreen(Main::GAME_SCREEN, "homeBg05");
    if (worldLabel == "home") {
        loader.addAssetForScreen(Main::GAME_SCREEN,
                                 {{"name", "homeBg05"}, {"atlas", false}, {"type", "jpg"}, {"repeat", true}});
    }
}

LevelSelectScreen::LevelSelectScreen() {
    setName("levelSelectScreen");
}

// Covers a screen destroyed without dispose(): the engine's activation signal would otherwise keep
// an entry keyed to this object. After dispose() the flag is false and nothing happens here.
LevelSelectScreen::~LevelSelectScreen() {
    if (listensToActivation_ && Main::getInstance() && Main::getInstance()->environment().engine) {
        Main::getInstance()->environment().engine->activated().removeAllOf(this);
    }
}

void LevelSelectScreen::initialize() {
    const double S = Constants::STAGE_WIDTH;
    const double H = Constants::STAGE_HEIGHT;
    // Set before the early return below, so the back key still leads out when there are no worlds.
    // In that case the list, indicator and button stay null.
    setBackButtonHandler([this] { back(); });
    auto& model = StoryController::getInstance();
    if (!model.isInitialized()) {
        // The world select only leads here once the worlds are in; without them
        // there is nothing to show.
        Debug::log("The level select has no worlds to show");
        return;
    }
    const int worldId = model.currentWorldId();
    const auto world = model.getWorld();
    // World ids count from 0 while the page names count from 1, so world 0 is reported as
    // "Monde::Monde1".
    KALMOService::instance().xitiSendPage("Monde::Monde" + std::to_string(worldId + 1));

    if (const auto& assets = Assets::assets()) {
        art_ = std::make_unique<AssetGameArt>(*assets);
        viewRect_ = std::make_shared<fw::Rectangle>(0, 30, 568, 320);
        backdrop_ =
            std::make_unique<ParallaxBackground>(*art_, viewRect_, fw::Rectangle(0, 0, S, H), true, S, H);
        // A failure in init() is logged and the screen carries on, with both backdrop layers still
        // added below. They take child positions 0 and 1, behind the list and the controls.
        try {
            backdrop_->init(world.value("worldBackground", nlohmann::json::array()));
        } catch (const std::exception& e) {
            Debug::log(std::string("The level select backdrop is incomplete: ") + e.what());
        }
        addChildAt(backdrop_->getBackGround(), 0);
        addChildAt(backdrop_->getForeGround(), 1);
    }

    if (auto* main = Main::getInstance(); main && main->user()) {
        main->user()->getStoredData();
    }
    const auto levels = model.getLevels();
    // Each tile gets its own shared copy of the level's JSON. onChange() reads the selected item
    // back as this same type, so the two must change together.
    std::vector<std::shared_ptr<nlohmann::json>> items;
    for (const auto& level : levels) {
        items.push_back(std::make_shared<nlohmann::json>(level));
    }

    const auto grid = gridFor(S, H);
    auto layout = std::make_shared<fw::TiledRowsLayout>();
    layout->setHorizontalGap(HORIZONTAL_GAP);
    layout->setVerticalGap(0);
    layout->setPadding(grid.paddingTop, grid.paddingSide, grid.paddingBottom, grid.paddingSide);
    layout->setHorizontalAlign(fw::ListLayout::HorizontalAlign::Center);
    list_ = std::make_shared<fw::List>();
    list_->setName("levelList");
    list_->setLayout(layout);
    list_->setIsSelectable(false);
    list_->setSnapToPages(true);
    list_->setSnapScrollPositionsToPixels(true);
    list_->setHorizontalScrollPolicy(fw::ScrollPolicy::On);
    list_->setVerticalScrollPolicy(fw::ScrollPolicy::Off);
    list_->setClipContent(false);
    list_->setItemRendererFactory([] { return std::make_shared<LevelItemRenderer>(); });
    list_->setItems(items);
    list_->setSize(S, H);
    addChild(list_);
    // Layout has to happen now, because the page count below depends on the list's actual width
    // and scroll range.
    list_->validate();

    const double width = list_->actualWidth();
    // The scroll range is the content beyond the first page, hence the + 1: a range of 1136 over a
    // width of 568 gives 2 + 1 = 3 pages. A width of zero falls back to one page rather than
    // dividing by it.
    indicator_ = SelectScreenParts::pageIndicator(
        "levelPageIndicator",
        width > 0 ? static_cast<int>(std::ceil(list_->maxHorizontalScrollPosition() / width)) + 1 : 1);
    addChild(indicator_);

    backBtn_ = SelectScreenParts::backButton("levelBack");
    addChild(backBtn_);
    makeBanner(levels);

    // Attached after the indicator exists, since onScroll() dereferences it without a check.
    list_->addEventListener(fw::List::SCROLL, fw::ListenerKey(this, "scroll"),
                            [this](fw::Event&) { onScroll(); });
    list_->addEventListener(fw::Event::CHANGE, fw::ListenerKey(this, "change"),
                            [this](fw::Event&) { onChange(); });
    SelectScreenParts::linkIndicator(*indicator_, *list_, followingList_, this);
    backBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "back"),
                               [this](fw::Event&) { back(); });
    if (auto* main = Main::getInstance(); main && main->environment().engine) {
        listensToActivation_ = true;
        // The callback captures nothing and looks Main up again on each activation. The key still
        // names this screen so that removeAllOf(this) can find the entry.
        main->environment().engine->activated().add(fw::ListenerKey(this, "activated"), [] {
            if (auto* root = Main::getInstance(); root && root->user()) {
                root->user()->getStoredData();
            }
        });
    }

    // Opens on the page of the current level without an animation: level 17 gives 17 / 15 = 1, the
    // second page. It comes after the listeners, so a scroll event it raises also shifts the
    // backdrop and banner.
    list_->scrollToPageIndex(pageOf(model.currentLevelId()), 0);
    Logs::getInstance().logEvent("levelSelectScreen" + std::to_string(worldId + 1));
    SoundEngine::instance().playMusic("theme", 0.3);
}

// Shows the banner when the eleventh entry, which opens the grid's third row, is marked "soon".
// The size and object checks must come first, as value() throws on anything but an object.
void LevelSelectScreen::makeBanner(const nlohmann::json& levels) {
    if (!levels.is_array() || levels.size() <= 10 || !levels[10].is_object() ||
        !levels[10].value("soon", false)) {
        return;
    }
    const double S = Constants::STAGE_WIDTH;
    const double H = Constants::STAGE_HEIGHT;
    banner_ = std::make_shared<fw::Sprite>();
    banner_->setName("comingSoonBanner");
    banner_->setTouchable(false);
    auto picture = StoryAssets::imageOrBlank("banner_coming_soon", 260, 70);
    banner_->addChild(picture);
    // The text box leaves 20 units free on each side of the picture, so a 260 x 70 picture gives
    // 220 x 40. The lower bound of 1 keeps the box positive for a very small picture.
    auto text = std::make_shared<fw::TextField>(
        std::max(1.0, picture->width() - 40), std::max(1.0, picture->height() - 30),
        fw::utf8ToUpper(T::instance().trans("WORLD_SOON")), FM::instance().getFont(Constants::FONT_REGULAR),
        25, 0xFFFFFF);
    text->setHAlign(fw::TextField::HAlign::Center);
    text->setVAlign(fw::TextField::VAlign::Center);
    text->setAutoScale(true);
    text->setPosition(20, 17);
    banner_->addChild(text);
    banner_->setPosition((S - banner_->width()) / 2, (H - banner_->height()) / 2 + 50);
    addChild(banner_);
}

void LevelSelectScreen::onScroll() {
    const double position = list_->horizontalScrollPosition();
    // Works on differences, so the banner's total shift is -1.1 times the scroll position however
    // many events arrive: 100 units of scrolling move it 110 to the left. The last position must
    // be updated on each call, or distance would be counted twice.
    const double change = position - lastHorizontalScrollPosition_;
    if (backdrop_) {
        backdrop_->update(fw::Point(change, 0));
    }
    if (banner_) {
        banner_->setX(banner_->x() - 1.1 * change);
    }
    lastHorizontalScrollPosition_ = position;
    SelectScreenParts::followList(*indicator_, *list_, followingList_);
}

void LevelSelectScreen::onChange() {
    const int index = list_->selectedIndex();
    // A negative index means nothing is selected.
    if (index < 0 || left_) {
        return;
    }
    auto& model = StoryController::getInstance();
    // getLevel() further down takes no index, so the model has to know the choice by then.
    model.setCurrentLevelId(index);
    auto entry = list_->selectedItem().as<nlohmann::json>();
    if (!entry || !entry->is_object() || !entry->value("unlocked", false)) {
        return;
    }
    const auto& labels = model.getWorldsLabel();
    const int worldId = model.currentWorldId();
    // The label list is indexed by world id, so an id outside it skips the atlas change instead of
    // reading past the end.
    if (worldId >= 0 && worldId < static_cast<int>(labels.size())) {
        setGameAssetsForWorld(labels[static_cast<std::size_t>(worldId)], labels);
    }
    const auto level = model.getLevel();
    const std::string comics = level.is_object() ? level.value("comicsName", std::string()) : std::string();
    // Raised before the event goes out, so a handler that causes another change or back call finds
    // the screen already left. No member is used after the dispatch.
    left_ = true;
    if (isIntroComics(comics)) {
        ComicsScreen::adjustAssets(comics);
        dispatchEventWith(Main::COMICS_SCREEN);
    } else {
        dispatchEventWith(Main::GAME_SCREEN);
    }
    SoundEngine::instance().playSound("click", 0.4);
}

void LevelSelectScreen::back() {
    if (left_) {
        return;
    }
    left_ = true;
    dispatchEventWith(Main::WORLD_SCREEN);
    SoundEngine::instance().playSound("click", 0.4);
}

void LevelSelectScreen::dispose() {
    if (listensToActivation_ && Main::getInstance() && Main::getInstance()->environment().engine) {
        Main::getInstance()->environment().engine->activated().removeAllOf(this);
        listensToActivation_ = false;
    }
    SelectScreenParts::dropParts(this, {backBtn_, list_, indicator_, banner_});
    backBtn_.reset();
    list_.reset();
    indicator_.reset();
    banner_.reset();
    // The backdrop was built on *art_, so it is destroyed before the art is released.
    if (backdrop_) {
        backdrop_->destroy();
        backdrop_.reset();
    }
    art_.reset();
    fw::Screen::dispose();
}

}  // namespace zindo::story
