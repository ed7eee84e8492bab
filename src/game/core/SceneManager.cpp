/*
 * Keeps only the part of a level near the view alive: obstacle records sit in a grid of cells, and
 * as the view rectangle moves, records whose zone meets it become obstacle objects and most of
 * those left behind are taken down again. init sets up the juggler, the hero and the first screen;
 * moveMap then shifts the view, places what is shown and streams the rest. Obstacles used up in a
 * run leave the grid through removeForRun, and revertible ones are remembered for
 * recreateDestroyedObstacle. Clips play in their own layer, driven by the juggler. clean takes the
 * level down, and destroy drops what is still held.
 */
#include "game/core/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "game/core/GameController.h"
#include "game/core/level/LevelGenerator.h"
#include "game/core/level/WallObstacleData.h"
#include "game/core/physics/Player.h"
#include "game/core/physics/StickablePhysicObject.h"
#include "game/events/LevelEvent.h"
#include "game/obstacle/AObstacle.h"
#include "game/obstacle/Coin.h"
#include "game/obstacle/wall/AWall.h"
#include "game/obstacle/wheel/AWheel.h"
#include "game/obstacle/wheel/BasicWheel.h"
#include "game/obstacle/wheel/BombWheel.h"
#include "game/obstacle/wheel/HaflWheel.h"
#include "game/obstacle/wheel/WarpWheel.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/Int32.h"
#include "utils/MathUtils.h"

namespace zindo {

namespace {
constexpr const char* DIAMOND_EXPLOSION = "diamond_explosion";
constexpr const char* COIN_EXPLOSION = "coin_explode0";
// The two rates must stay different: onCollectAnimationComplete compares a finished clip's rate
// with this one to choose the pool it returns to.
constexpr double DIAMOND_EXPLOSION_FPS = 36;
constexpr double COIN_EXPLOSION_FPS = 16;
}  // namespace

SceneManager::SceneManager(CoreContext& context) : context_(context) {
    obstacleContainer_ = std::make_shared<fw::Sprite>();
    obstacleContainer_->setTouchable(false);
    animationContainer_ = std::make_shared<fw::Sprite>();
    animationContainer_->setTouchable(false);
    // Child order is drawing order, so the clips added second appear over the obstacles.
    addChild(obstacleContainer_);
    addChild(animationContainer_);
}

SceneManager::~SceneManager() = default;

// The translator is only stored here and is handed on when init creates the tutorial manager, so
// set it before init.
void SceneManager::setTranslator(std::function<std::string(const std::string&)> translator) {
    translator_ = std::move(translator);
}

// The order matters: the hero and the view rectangle must be ready before the first
// streamObstacles call, because materialize gives hero_ to wheels as their target and places each
// obstacle relative to the view.
void SceneManager::init(const LevelPartitionPtr& levelPartition, const fw::Rectangle& levelSpace,
                        const fw::Rectangle& partitionSize, const fw::Point& playerPosition,
                        const ObstacleDataList& /*obstacleDataList*/,
                        const std::vector<std::string>& tutorialList) {
    juggler_ = std::make_shared<fw::Juggler>();
    GAME_JUGGLER = juggler_;
    // The context holds a raw pointer while juggler_ and GAME_JUGGLER share ownership, so destroy
    // has to clear the context's copy.
    context_.juggler = juggler_.get();

    levelPartition_ = levelPartition;
    levelSpace_ = levelSpace;
    partitionSize_ = partitionSize;
    levelPartitionColumn_ = levelPartition_ ? static_cast<std::int32_t>(levelPartition_->size()) : 0;
    // The grid is addressed as [column][row]. The row count comes from the first column, so the
    // columns must be equally long.
    levelPartitionRow_ = levelPartition_ && !levelPartition_->empty()
                             ? static_cast<std::int32_t>(levelPartition_->front().size())
                             : 0;
    // One entry per cell, stored flat at column * rows + row: with 3 rows, column 2 and row 1
    // share entry 7. The entries are filled when cellIndex first needs them.
    cellIndex_.assign(
        static_cast<std::size_t>(levelPartitionColumn_) * static_cast<std::size_t>(levelPartitionRow_),
        CellIndex{});
    touchedCoinList_.clear();
    animationList_.clear();
    timeCount_ = 0;
    clearCoinList_ = false;

    hero_ = std::make_shared<Player>(context_);
    hero_->initObject(playerPosition, fw::Point(0, 0.1), Player::HERO_MASS);
    hero_->setBodyAnimation(Player::IDLE_TEXTURE);
    // The key carries this object, which lets clean remove both hero listeners in one call.
    fw::listen(*hero_, Coin::COIN_TOUCHED, fw::ListenerKey(this, "coinTouched"),
               [this](const std::shared_ptr<Coin>& coin) { onCoinTouched(coin); });
    fw::listen(*hero_, Player::COIN_COLLECTED, fw::ListenerKey(this, "coinCollected"),
               [this](const std::shared_ptr<Coin>& coin) { onCoinCollected(coin); });
    hero_->handleBodyInclination();
    // Taking the obstacle layer's own index pushes that layer up by one, so the hero is drawn
    // behind the obstacles.
    addChildAt(hero_, getChildIndex(obstacleContainer_.get()));
    fw::dispatch(*this, PHYSIC_OBJECT_ADDED, hero_);

    // The view is centred on the player: at (1000, 500) on a 480 x 320 stage it starts at (760,
    // 340) and the hero stands at (240, 160) on screen. The rectangle is overwritten in place, so
    // whoever shares the pointer sees the new view.
    const double width = context_.stageWidth;
    const double height = context_.stageHeight;
    *viewRect_ = fw::Rectangle(playerPosition.x - width / 2, playerPosition.y - height / 2, width, height);
    hero_->setPosition(width / 2, height / 2);

    visibleObstacleList_.clear();
    obstacleByObstacleData_.clear();
    // An offset as large as the view makes the uncovered strips span the whole of it, so the first
    // screen is filled by the same path as later moves.
    streamObstacles(fw::Point(viewRect_->width, viewRect_->height));

    if (!tutorialList.empty()) {
        tutorialManager_ = std::make_shared<TutorialManager>(context_);
        tutorialManager_->setTranslator(translator_);
        tutorialCont_ = std::make_shared<fw::Sprite>();
        tutorialCont_->setTouchable(false);
        // The tutorial manager receives the address of the animation list, and any picture in that
        // list is shifted by moveMap.
        tutorialManager_->init(hero_, tutorialCont_, &animationList_);
        for (const auto& name : tutorialList) {
            tutorialManager_->addTutorial(name);
        }
        // Inserted at the hero's index, the tutorial layer lies behind the hero.
        addChildAt(tutorialCont_, getChildIndex(hero_.get()));
        // The event is passed on from this object, so outside listeners need not know the tutorial
        // manager.
        fw::listen(*tutorialManager_, TutorialManager::TUTORIAL_ADDED, fw::ListenerKey(this, "tutorialAdded"),
                   [this](const std::shared_ptr<ATutorial>& tutorial) {
                       fw::dispatch(*this, TutorialManager::TUTORIAL_ADDED, tutorial);
                   });
    }

    // Listening on the container catches the event as it bubbles up from an obstacle, so no
    // obstacle needs its own listener. Stopping it here keeps it from travelling further up the
    // display tree.
    fw::listen(*obstacleContainer_, AObstacle::OBSTACLE_DESTROYED, fw::ListenerKey(this, "bombDestroyed"),
               [this](const ObstaclePtr& obstacle, fw::Event& event) {
                   event.stopPropagation();
                   if (obstacle) {
                       onBombDestroyed(obstacle);
                   }
               });
    revertibleDestroyedObstacleDataDictionnary_.clear();
}

// Screen position is world position minus the view's corner: (800, 400) with the view at (760,
// 340) lands on (40, 60).
void SceneManager::placeOnScreen(fw::DisplayObject& object, const fw::Point& world) const {
    object.setPosition(world.x - viewRect_->x, world.y - viewRect_->y);
}

// The view has to move first, since placing and streaming both read it. Offsets are in world
// points, and time is added to the level's clock.
void SceneManager::moveMap(const fw::Point& offset, double time) {
    viewRect_->x += offset.x;
    viewRect_->y += offset.y;
    updateObstaclePosition();
    // The list may lose pictures while it is walked (none does here; a copy keeps that safe).
    for (const auto& object : std::vector<std::shared_ptr<fw::DisplayObject>>(animationList_)) {
        // These pictures have no world position to recompute from, so they are moved by the
        // opposite of the view's offset.
        object->setPosition(object->x() - offset.x, object->y() - offset.y);
    }
    streamObstacles(offset);
    // onCoinCollected only raises this flag; the coins that report themselves taken are detached
    // and dropped here, on the next move.
    if (clearCoinList_) {
        clearCoinList_ = false;
        std::erase_if(touchedCoinList_, [](const std::shared_ptr<Coin>& coin) {
            if (coin->isTaken()) {
                coin->removeFromParent();
                return true;
            }
            return false;
        });
    }
    // Touched coins have left visibleObstacleList_, so updateObstaclePosition no longer reaches
    // them and they are ticked and placed here.
    for (const auto& coin : std::vector<std::shared_ptr<Coin>>(touchedCoinList_)) {
        coin->tick(0);
        placeOnScreen(*coin, coin->getPosition());
    }
    // materialize passes this running total to initWheel, so a wheel that appears late still
    // learns how much level time has gone by.
    timeCount_ += time;
}

void SceneManager::updateObstaclePosition() {
    for (const auto& obstacle : visibleObstacleList_) {
        placeOnScreen(*obstacle, obstacle->getPosition());
    }
    // An inactive hero is left where it is and is not tested against the death line.
    if (hero_ && hero_->getState() != StickablePhysicObject::STATE_INACTIVE) {
        placeOnScreen(*hero_, hero_->getPosition());
        hero_->handleBodyInclination();
        // y grows downwards, so the hero falls once it is more than the margin below the level's
        // bottom edge.
        if (hero_->getPosition().y > levelSpace_.bottom() + DEATH_LINE_MARGIN) {
            hero_->fall();
        }
    }
}

void SceneManager::streamObstacles(const fw::Point& offset) {
    // After clean there is no grid, and a move then streams nothing.
    if (!levelPartition_) {
        return;
    }
    // Leaving, from the last materialised to the first, on a snapshot (removal changes the list).
    const auto visible = visibleObstacleList_;
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        const auto& obstacle = *it;
        const auto& record = obstacle->getObstacleData();
        if (MathUtils::hitTestRectangleRectangle(record->getZone(), *viewRect_)) {
            continue;
        }
        if (auto bomb = std::dynamic_pointer_cast<BombWheel>(obstacle)) {
            // A burning bomb that leaves the view is taken out of the grid as well, so scrolling
            // back does not bring it in unlit.
            if (bomb->getState() == BombWheel::STATE_BURNING) {
                removeForRun(record, true);
                continue;
            }
        } else if (auto warp = std::dynamic_pointer_cast<WarpWheel>(obstacle)) {
            // A used warp wheel stays materialised even out of view; the others lose their object
            // but keep their record in the grid.
            if (warp->isUsed()) {
                continue;
            }
        }
        removeFromScreen(record);
    }

    // Entering, through the strips the move uncovered.
    auto& pool = GameController::pointPool();
    cells_.clear();
    const auto& view = *viewRect_;
    // Only the edge the view moved towards can reveal anything new. If a move of 10 to the right
    // leaves a 480 wide view at x = 100, the strip runs from 570 to 580.
    if (offset.x != 0) {
        const double w = std::abs(offset.x);
        const double x = offset.x > 0 ? view.right() - w : view.left();
        collectStrip(fw::Rectangle(x, view.y, w, view.height));
    }
    if (offset.y != 0) {
        const double h = std::abs(offset.y);
        const double y = offset.y > 0 ? view.bottom() - h : view.top();
        collectStrip(fw::Rectangle(view.x, y, view.width, h));
    }
    // Every streaming step has its own number, so that marking a record examined needs no list.
    static std::uint64_t lastStep = 0;
    // The counter is shared by all scene managers in the process, so a record that outlives one of
    // them does not meet a number it has already seen.
    const std::uint64_t step = ++lastStep;
    for (auto& cell : cells_) {
        const auto column = static_cast<std::size_t>(cell->x);
        const auto row = static_cast<std::size_t>(cell->y);
        // The cell's records that come into view, in the cell's order; they are made once the cell has been
        // looked at, since a listener of their arrival might change the grid. A record whose left edge lies
        // a whole widest zone left of the view, or right of it, cannot reach it.
        const auto& index = cellIndex(column, row);
        entering_.clear();
        // With the view's left at 500 and a widest zone of 80 the walk starts at left edges of
        // 420; a record at 410 could reach 490 at most.
        auto it = std::lower_bound(index.records.begin(), index.records.end(), view.left() - index.widest,
                                   [](const IndexedRecord& entry, double left) { return entry.left < left; });
        for (; it != index.records.end() && it->left < view.right(); ++it) {
            if (MathUtils::hitTestRectangleRectangle(it->record->getZone(), view)) {
                entering_.push_back(*it);
            }
        }
        // The index is sorted by left edge, so the entries are put back into cell order before
        // they are made; creation order also decides which obstacle is drawn on top.
        std::sort(entering_.begin(), entering_.end(),
                  [](const IndexedRecord& a, const IndexedRecord& b) { return a.order < b.order; });
        for (const auto& entry : entering_) {
            const auto& record = entry.record;
            // A record can lie in several cells and so turn up repeatedly in one step; later
            // meetings are skipped.
            if (!record->markExamined(step)) {
                continue;
            }
            // A visible obstacle with the same name also counts as shown, so records need distinct
            // names: a second one with the same name is not made while the first is on screen.
            const bool shown = obstacleByObstacleData_.contains(record.get()) ||
                               std::any_of(visibleObstacleList_.begin(), visibleObstacleList_.end(),
                                           [&](const auto& o) { return o->getName() == record->getName(); });
            if (!shown) {
                materialize(record);
            }
        }
        entering_.clear();
        // The coordinate object returns to the shared pool, leaving an emptied entry that the
        // clear after the loop discards.
        pool.recycle(std::move(cell));
    }
    cells_.clear();
}

SceneManager::CellIndex& SceneManager::cellIndex(std::size_t column, std::size_t row) {
    auto& index = cellIndex_[column * static_cast<std::size_t>(levelPartitionRow_) + row];
    const auto& cell = (*levelPartition_)[column][row];
    // A different record count reveals a cell that grew or shrank outside the index; a change that
    // keeps the count is noticed only through the stale flag.
    if (index.stale || index.records.size() != cell.size()) {
        index.records.clear();
        index.widest = 0;
        for (std::size_t i = 0; i < cell.size(); ++i) {
            const auto& zone = cell[i]->getZone();
            // The record's place in the cell is stored next to its left edge, because the sort
            // below would otherwise lose it.
            index.records.push_back({zone.left(), i, cell[i]});
            index.widest = std::max(index.widest, zone.width);
        }
        std::stable_sort(index.records.begin(), index.records.end(),
                         [](const IndexedRecord& a, const IndexedRecord& b) { return a.left < b.left; });
        index.stale = false;
    }
    return index;
}

void SceneManager::collectStrip(const fw::Rectangle& strip) {
    LevelGenerator::getSpacialZoneCoordinatesForRectangle(strip, levelSpace_, partitionSize_,
                                                          levelPartitionColumn_, levelPartitionRow_, cells_);
}

// Turns a record into a live obstacle and registers it in the list, the layer and the map. A
// category that is neither wall nor wheel is built as a coin.
std::shared_ptr<AObstacle> SceneManager::materialize(const std::shared_ptr<ObstacleData>& record) {
    std::shared_ptr<AObstacle> obstacle;
    if (record->getCategory() == AObstacle::CATEGORY_WALL) {
        auto wallData = std::dynamic_pointer_cast<WallObstacleData>(record);
        if (!wallData) {
            throw std::runtime_error("the wall record " + record->getName() + " has no wall body");
        }
        auto wall = std::make_shared<AWall>(wallData, context_);
        const auto& entry = record->getData();
        wall->initWall(fw::Point(entry.xStart, entry.yStart), fw::Point(entry.xEnd, entry.yEnd),
                       entry.thickness, wallData->getLineEquation());
        obstacle = wall;
    } else if (record->getCategory() == AObstacle::CATEGORY_WHEEL) {
        auto wheel = AWheel::getWheelClassDefitionByType(record->getType())(record, context_);
        const auto& entry = record->getData();
        wheel->setBaseImage(entry.image);
        const double frequency = entry.frequency;
        // The sign of the frequency picks the direction, and zero counts as counter-clockwise. The
        // signed value itself is passed on as well.
        wheel->initWheel(fw::Point(entry.x, entry.y), fw::toInt32(entry.radius),
                         frequency > 0 ? AWheel::CLOCKWISE : AWheel::COUNTER_CLOCKWISE, frequency,
                         timeCount_);
        if (auto basic = std::dynamic_pointer_cast<BasicWheel>(wheel)) {
            basic->setTarget(hero_);
        } else if (auto half = std::dynamic_pointer_cast<HaflWheel>(wheel)) {
            half->setTarget(hero_);
        }
        obstacle = wheel;
    } else {
        auto coin = std::make_shared<Coin>(record, context_);
        coin->init(fw::Point(record->getData().x, record->getData().y));
        coin->setBaseImage(Coin::TEXTURE_NAME);
        obstacle = coin;
    }
    obstacle->setVisibilityZone(record->getZone());
    obstacle->setName(record->getName());
    // The obstacle is listed, placed, drawn and mapped before the event goes out, so a listener
    // finds it fully registered.
    visibleObstacleList_.push_back(obstacle);
    placeOnScreen(*obstacle, obstacle->getPosition());
    obstacleContainer_->addChild(obstacle);
    obstacleByObstacleData_[record.get()] = obstacle;
    fw::dispatch(*this, OBSTACLE_ADDED, obstacle);

    const WheelKinds& kinds = context_.kinds();
    // Linked wheels are joined by whichever is made second: a wheel whose linkedWarpID is 7
    // searches the visible ones for warpID 7 and sets the link on both sides. If the partner is
    // not on screen, no link is made in this call.
    if (kinds.isLinked(record->getType())) {
        auto warp = std::dynamic_pointer_cast<WarpWheel>(obstacle);
        const auto& linked = record->getData().linkedWarpID;
        if (warp && linked) {
            for (const auto& other : visibleObstacleList_) {
                if (other == obstacle || !kinds.isLinked(other->getType())) {
                    continue;
                }
                const auto& id = other->getObstacleData()->getData().warpID;
                if (id && *id == *linked) {
                    auto partner = std::dynamic_pointer_cast<WarpWheel>(other);
                    if (partner) {
                        warp->setLinkedWheel(partner);
                        partner->setLinkedWheel(warp);
                    }
                    break;
                }
            }
        }
    }
    return obstacle;
}

void SceneManager::eraseVisible(const AObstacle* obstacle) {
    std::erase_if(visibleObstacleList_, [obstacle](const auto& o) { return o.get() == obstacle; });
}

// Takes down the obstacle but leaves its record in the grid, so streaming can make it again.
// Calling it for a record with no live obstacle is a logic error and throws.
void SceneManager::removeFromScreen(const std::shared_ptr<ObstacleData>& record) {
    const auto it = obstacleByObstacleData_.find(record.get());
    if (it == obstacleByObstacleData_.end()) {
        throw std::logic_error("No related obstacle found for this obstacleData");
    }
    // Held here until every listener has heard of it; destroyed only afterwards.
    const std::shared_ptr<AObstacle> obstacle = it->second;
    // Both registries forget the obstacle before the event is sent, so a listener that looks for
    // it no longer finds it there.
    obstacleByObstacleData_.erase(it);
    eraseVisible(obstacle.get());
    obstacle->removeFromParent();
    fw::dispatch(*this, OBSTACLE_REMOVED, obstacle);
    obstacle->destroy();
}

// Takes a record out of the grid until it is restored, whether or not its obstacle is on screen.
// With leaveLayer false the sprite stays in its layer, which lets a touched coin go on being
// drawn.
void SceneManager::removeForRun(const std::shared_ptr<ObstacleData>& record, bool leaveLayer) {
    if (const auto it = obstacleByObstacleData_.find(record.get()); it != obstacleByObstacleData_.end()) {
        const std::shared_ptr<AObstacle> obstacle = it->second;
        obstacleByObstacleData_.erase(it);
        eraseVisible(obstacle.get());
        if (leaveLayer) {
            obstacle->removeFromParent();
        }
        // Coins are neither announced nor destroyed here, because they live on in touchedCoinList_
        // until they are taken or the level is cleaned.
        if (obstacle->getCategory() != AObstacle::CATEGORY_COIN) {
            fw::dispatch(*this, OBSTACLE_DESTROYED, obstacle);
            obstacle->destroy();
        }
    }
    // The record must already know its cells, since the list is dereferenced without a test.
    const auto& cells = *record->getVisibilityZoneCoordList();
    if (levelPartition_) {
        for (const auto& cell : cells) {
            const auto column = static_cast<std::size_t>(cell.x);
            const auto row = static_cast<std::size_t>(cell.y);
            std::erase((*levelPartition_)[column][row], record);
            // The index keeps its order when a record leaves it.
            auto& index = cellIndex_[column * static_cast<std::size_t>(levelPartitionRow_) + row];
            std::erase_if(index.records, [&](const IndexedRecord& entry) { return entry.record == record; });
        }
    }
    // The cells are stored with the record so that recreateDestroyedObstacle knows where to put it
    // back.
    if (context_.kinds().isRevertible(record->getType())) {
        auto& remembered = revertibleDestroyedObstacleDataDictionnary_[record];
        remembered.insert(remembered.end(), cells.begin(), cells.end());
    }
}

// The map is keyed by shared pointers and the caller has a raw one, so the entries are searched
// one by one.
bool SceneManager::isRemembered(const ObstacleData* record) const {
    return std::any_of(revertibleDestroyedObstacleDataDictionnary_.begin(),
                       revertibleDestroyedObstacleDataDictionnary_.end(),
                       [record](const auto& entry) { return entry.first.get() == record; });
}

void SceneManager::onCoinTouched(const std::shared_ptr<Coin>& coin) {
    if (!coin) {
        return;
    }
    // The coin leaves the grid and the visible list but keeps its sprite; from here on moveMap
    // looks after it through touchedCoinList_.
    removeForRun(coin->getObstacleData(), false);
    touchedCoinList_.push_back(coin);
}

void SceneManager::onCoinCollected(const std::shared_ptr<Coin>& coin) {
    if (!coin) {
        return;
    }
    // A coin that was touched first is already listed and out of the grid. Only one collected
    // without that step needs both done here.
    if (!coin->hasTarget() &&
        std::find(touchedCoinList_.begin(), touchedCoinList_.end(), coin) == touchedCoinList_.end()) {
        touchedCoinList_.push_back(coin);
        removeForRun(coin->getObstacleData(), false);
    }
    clearCoinList_ = true;
    playCollectAnimation(*coin);
}

// Reuses a finished clip of the right kind when there is one. The pivot is set only on a new clip,
// since a pooled one keeps it.
void SceneManager::playCollectAnimation(const Coin& coin) {
    const bool diamond = coin.isDiamond();
    auto& pool = diamond ? diamondAnimationPool_ : coinAnimationPool_;
    std::shared_ptr<IGameClip> clip;
    if (!pool.empty()) {
        clip = pool.back();
        pool.pop_back();
    } else {
        clip = context_.art->clip(diamond ? DIAMOND_EXPLOSION : COIN_EXPLOSION,
                                  diamond ? DIAMOND_EXPLOSION_FPS : COIN_EXPLOSION_FPS);
        auto display = clip->display();
        if (diamond) {
            display->setPivot(clip->frameWidth() * 0.44, display->height() * 0.57);
        } else {
            display->setPivot(clip->frameWidth() / 2, display->height() / 2);
        }
    }
    auto display = clip->display();
    placeOnScreen(*display, coin.getPosition());
    display->setRotation(context_.random->nextDouble() * 2 * std::numbers::pi);
    // The list makes the picture scroll with the map, while the container makes it visible; both
    // are needed.
    animationList_.push_back(display);
    animationContainer_->addChild(display);
    clip->setLoop(false);
    // The clip stores this callback, so capturing a shared pointer would make it own itself and
    // never be freed.
    std::weak_ptr<IGameClip> weak = clip;
    clip->setOnComplete([this, weak]() {
        if (auto done = weak.lock()) {
            onCollectAnimationComplete(done);
        }
    });
    playingClips_.push_back(clip);
    clip->play();
    juggler_->add(clip);
}

void SceneManager::onCollectAnimationComplete(const std::shared_ptr<IGameClip>& clip) {
    clip->stop();
    // The old callback is cleared before the clip goes to the pool; playCollectAnimation sets a
    // new one on each use.
    clip->setOnComplete({});
    if (juggler_) {
        juggler_->remove(clip.get());
    }
    auto display = clip->display();
    std::erase(animationList_, display);
    display->removeFromParent();
    std::erase(playingClips_, clip);
    (clip->fps() == DIAMOND_EXPLOSION_FPS ? diamondAnimationPool_ : coinAnimationPool_).push_back(clip);
}

void SceneManager::onBombDestroyed(const std::shared_ptr<AObstacle>& obstacle) {
    // The record is copied as a shared pointer, so it remains valid after removeForRun has
    // destroyed the obstacle.
    const auto record = obstacle->getObstacleData();
    if (auto bomb = std::dynamic_pointer_cast<BombWheel>(obstacle)) {
        // The explosion is moved into the animation layer before the bomb is removed, and
        // playingClips_ keeps it alive until it completes.
        if (auto explosion = bomb->getExplosionAnimation()) {
            auto display = explosion->display();
            placeOnScreen(*display, obstacle->getPosition());
            explosion->setLoop(false);
            std::weak_ptr<IGameClip> weak = explosion;
            explosion->setOnComplete([this, weak]() {
                auto done = weak.lock();
                if (!done) {
                    return;
                }
                done->stop();
                done->setOnComplete({});
                auto shown = done->display();
                std::erase(animationList_, shown);
                // Unlike the collect clips, a finished explosion goes to no pool.
                shown->removeFromParent(true);
                std::erase(playingClips_, done);
                if (juggler_) {
                    juggler_->remove(done.get());
                }
            });
            playingClips_.push_back(explosion);
            explosion->play();
            juggler_->add(explosion);
            animationContainer_->addChild(display);
            animationList_.push_back(display);
        }
    }
    // An obstacle already taken out of the map is not removed a second time.
    if (obstacleByObstacleData_.contains(record.get())) {
        removeForRun(record, true);
    }
}

void SceneManager::handleHeroDeath() {
    if (!hero_) {
        return;
    }
    hero_->setAlpha(0.8);
    hero_->setBodyAnimation(Player::DEAD_TEXTURE);
    // One above the obstacle layer's index brings the hero in front of the obstacles;
    // replaceHeroRevive undoes this.
    addChildAt(hero_, getChildIndex(obstacleContainer_.get()) + 1);
    // Subtracting from y moves upwards: a hero at y = 160 rises to 85.
    juggler_->tween(hero_, 1.0, {{"y", hero_->y() - 75}});
    fw::dispatch(*this, LevelEvent::ASK_REVIVE);
}

void SceneManager::recreateDestroyedObstacle() {
    // The memory is emptied before the loop, so anything destroyed by a listener during it is
    // recorded afresh and does not disturb the walk.
    auto remembered = std::move(revertibleDestroyedObstacleDataDictionnary_);
    revertibleDestroyedObstacleDataDictionnary_.clear();
    for (const auto& [record, cells] : remembered) {
        if (levelPartition_) {
            for (const auto& cell : cells) {
                const auto column = static_cast<std::size_t>(cell.x);
                const auto row = static_cast<std::size_t>(cell.y);
                (*levelPartition_)[column][row].push_back(record);
                // The record returns at the end of its cell, so the index must be rebuilt to give
                // it its new order.
                cellIndex_[column * static_cast<std::size_t>(levelPartitionRow_) + row].stale = true;
            }
        }
        // Streaming looks only at newly uncovered strips and would miss a record already inside
        // the view, so those are made at once; the rest wait for the view to reach them.
        if (!obstacleByObstacleData_.contains(record.get()) &&
            MathUtils::hitTestRectangleRectangle(record->getZone(), *viewRect_)) {
            materialize(record);
        }
    }
}

void SceneManager::replaceHeroRevive() {
    if (hero_) {
        addChildAt(hero_, getChildIndex(obstacleContainer_.get()));
    }
}

void SceneManager::dropAnimationLayer() {
    // The walk is over a copy, and each callback is cleared before its clip stops, so no
    // completion handler changes the lists meanwhile. These clips are dropped, not pooled.
    for (const auto& clip : std::vector<std::shared_ptr<IGameClip>>(playingClips_)) {
        clip->setOnComplete({});
        clip->stop();
    }
    playingClips_.clear();
    animationContainer_->removeChildren();
    animationList_.clear();
}

// Listeners go first, so the teardown is not taken for pickups or explosions. The juggler is
// purged but kept until destroy or the next init.
void SceneManager::clean() {
    if (hero_) {
        hero_->removeEventListenersOf(this);
    }
    obstacleContainer_->removeEventListenersOf(this);
    // removeFromScreen erases from the visible list, so the loop needs its own copy.
    const auto visible = visibleObstacleList_;
    for (const auto& obstacle : visible) {
        removeFromScreen(obstacle->getObstacleData());
    }
    if (juggler_) {
        juggler_->purge();
    }
    levelPartition_.reset();
    cellIndex_.clear();
    levelSpace_ = fw::Rectangle();
    partitionSize_ = fw::Rectangle();
    revertibleDestroyedObstacleDataDictionnary_.clear();
    if (hero_) {
        hero_->removeFromParent();
        hero_->destroy();
        hero_.reset();
    }
    // Touched coins are no longer in the visible list, so the loop above has not reached them and
    // they are destroyed here.
    for (auto it = touchedCoinList_.rbegin(); it != touchedCoinList_.rend(); ++it) {
        (*it)->removeFromParent(true);
        (*it)->destroy();
    }
    touchedCoinList_.clear();
    dropAnimationLayer();
    if (tutorialManager_) {
        tutorialManager_->removeEventListenersOf(this);
        tutorialManager_->destroy();
        tutorialManager_.reset();
        if (tutorialCont_) {
            tutorialCont_->removeChildren(0, -1, true);
            tutorialCont_->removeFromParent();
            tutorialCont_.reset();
        }
    }
    timeCount_ = 0;
}

// Drops references without announcing or destroying single obstacles; clean does that, so it
// belongs before this call.
void SceneManager::destroy() {
    coinAnimationPool_.clear();
    diamondAnimationPool_.clear();
    visibleObstacleList_.clear();
    obstacleByObstacleData_.clear();
    touchedCoinList_.clear();
    animationList_.clear();
    hero_.reset();
    if (juggler_) {
        juggler_->purge();
        // The shared pointers are withdrawn only if they still name this juggler, so one published
        // later by another scene stays in place.
        if (context_.juggler == juggler_.get()) {
            context_.juggler = nullptr;
        }
        if (GAME_JUGGLER == juggler_) {
            GAME_JUGGLER.reset();
        }
        juggler_.reset();
    }
}

}  // namespace zindo
