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
constexpr double DIAMOND_EXPLOSION_FPS = 36;
constexpr double COIN_EXPLOSION_FPS = 16;
}  // namespace

SceneManager::SceneManager(CoreContext& context) : _context(context) {
    _obstacleContainer = std::make_shared<fw::Sprite>();
    _obstacleContainer->setTouchable(false);
    _animationContainer = std::make_shared<fw::Sprite>();
    _animationContainer->setTouchable(false);
    addChild(_obstacleContainer);
    addChild(_animationContainer);
}

SceneManager::~SceneManager() = default;

void SceneManager::setTranslator(std::function<std::string(const std::string&)> translator) {
    _translator = std::move(translator);
}

void SceneManager::init(const LevelPartitionPtr& levelPartition, const fw::Rectangle& levelSpace,
                        const fw::Rectangle& partitionSize, const fw::Point& playerPosition,
                        const ObstacleDataList& /*obstacleDataList*/,
                        const std::vector<std::string>& tutorialList) {
    _juggler = std::make_shared<fw::Juggler>();
    GAME_JUGGLER = _juggler;
    _context.juggler = _juggler.get();

    _levelPartition = levelPartition;
    _levelSpace = levelSpace;
    _partitionSize = partitionSize;
    _levelPartitionColumn = _levelPartition ? static_cast<std::int32_t>(_levelPartition->size()) : 0;
    _levelPartitionRow = _levelPartition && !_levelPartition->empty()
                             ? static_cast<std::int32_t>(_levelPartition->front().size())
                             : 0;
    _touchedCoinList.clear();
    _animationList.clear();
    _timeCount = 0;
    _clearCoinList = false;

    _hero = std::make_shared<Player>(_context);
    _hero->initObject(playerPosition, fw::Point(0, 0.1), Player::HERO_MASS);
    _hero->setBodyAnimation(Player::IDLE_TEXTURE);
    fw::listen(*_hero, Coin::COIN_TOUCHED, fw::ListenerKey(this, "coinTouched"),
               [this](const std::shared_ptr<Coin>& coin) { onCoinTouched(coin); });
    fw::listen(*_hero, Player::COIN_COLLECTED, fw::ListenerKey(this, "coinCollected"),
               [this](const std::shared_ptr<Coin>& coin) { onCoinCollected(coin); });
    _hero->handleBodyInclination();
    addChildAt(_hero, getChildIndex(_obstacleContainer.get()));
    fw::dispatch(*this, PHYSIC_OBJECT_ADDED, _hero);

    const double width = _context.stageWidth;
    const double height = _context.stageHeight;
    *_viewRect = fw::Rectangle(playerPosition.x - width / 2, playerPosition.y - height / 2, width, height);
    _hero->setPosition(width / 2, height / 2);

    _visibleObstacleList.clear();
    _obstacleByObstacleData.clear();
    streamObstacles(fw::Point(_viewRect->width, _viewRect->height));

    if (!tutorialList.empty()) {
        _tutorialManager = std::make_shared<TutorialManager>(_context);
        _tutorialManager->setTranslator(_translator);
        _tutorialCont = std::make_shared<fw::Sprite>();
        _tutorialCont->setTouchable(false);
        _tutorialManager->init(_hero, _tutorialCont, &_animationList);
        for (const auto& name : tutorialList) {
            _tutorialManager->addTutorial(name);
        }
        addChildAt(_tutorialCont, getChildIndex(_hero.get()));
        fw::listen(*_tutorialManager, TutorialManager::TUTORIAL_ADDED, fw::ListenerKey(this, "tutorialAdded"),
                   [this](const std::shared_ptr<ATutorial>& tutorial) {
                       fw::dispatch(*this, TutorialManager::TUTORIAL_ADDED, tutorial);
                   });
    }

    fw::listen(*_obstacleContainer, AObstacle::OBSTACLE_DESTROYED, fw::ListenerKey(this, "bombDestroyed"),
               [this](const ObstaclePtr& obstacle, fw::Event& event) {
                   event.stopPropagation();
                   if (obstacle) {
                       onBombDestroyed(obstacle);
                   }
               });
    _revertibleDestroyedObstacleDataDictionnary.clear();
}

void SceneManager::placeOnScreen(fw::DisplayObject& object, const fw::Point& world) const {
    object.setPosition(world.x - _viewRect->x, world.y - _viewRect->y);
}

void SceneManager::moveMap(const fw::Point& offset, double time) {
    _viewRect->x += offset.x;
    _viewRect->y += offset.y;
    updateObstaclePosition();
    // The list may lose pictures while it is walked (none does here; a copy keeps that safe).
    for (const auto& object : std::vector<std::shared_ptr<fw::DisplayObject>>(_animationList)) {
        object->setPosition(object->x() - offset.x, object->y() - offset.y);
    }
    streamObstacles(offset);
    if (_clearCoinList) {
        _clearCoinList = false;
        std::erase_if(_touchedCoinList, [](const std::shared_ptr<Coin>& coin) {
            if (coin->isTaken()) {
                coin->removeFromParent();
                return true;
            }
            return false;
        });
    }
    for (const auto& coin : std::vector<std::shared_ptr<Coin>>(_touchedCoinList)) {
        coin->tick(0);
        placeOnScreen(*coin, coin->getPosition());
    }
    _timeCount += time;
}

void SceneManager::updateObstaclePosition() {
    for (const auto& obstacle : _visibleObstacleList) {
        placeOnScreen(*obstacle, obstacle->getPosition());
    }
    if (_hero && _hero->getState() != StickablePhysicObject::STATE_INACTIVE) {
        placeOnScreen(*_hero, _hero->getPosition());
        _hero->handleBodyInclination();
        if (_hero->getPosition().y > _levelSpace.bottom() + DEATH_LINE_MARGIN) {
            _hero->fall();
        }
    }
}

void SceneManager::streamObstacles(const fw::Point& offset) {
    if (!_levelPartition) {
        return;
    }
    // Leaving, from the last materialised to the first, on a snapshot (removal changes the list).
    const auto visible = _visibleObstacleList;
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        const auto& obstacle = *it;
        const auto& record = obstacle->getObstacleData();
        if (MathUtils::hitTestRectangleRectangle(record->getZone(), *_viewRect)) {
            continue;
        }
        if (auto bomb = std::dynamic_pointer_cast<BombWheel>(obstacle)) {
            if (bomb->getState() == BombWheel::STATE_BURNING) {
                removeForRun(record, true);
                continue;
            }
        } else if (auto warp = std::dynamic_pointer_cast<WarpWheel>(obstacle)) {
            if (warp->isUsed()) {
                continue;
            }
        }
        removeFromScreen(record);
    }

    // Entering, through the strips the move uncovered.
    auto& pool = GameController::pointPool();
    _cells.clear();
    const auto& view = *_viewRect;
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
    _examined.clear();
    for (auto& cell : _cells) {
        const auto column = static_cast<std::size_t>(cell->x);
        const auto row = static_cast<std::size_t>(cell->y);
        // A copy of the cell: materialising never changes the grid, but a listener might.
        const LevelCell records = (*_levelPartition)[column][row];
        for (const auto& record : records) {
            if (std::find(_examined.begin(), _examined.end(), record.get()) != _examined.end()) {
                continue;
            }
            _examined.push_back(record.get());
            if (_obstacleByObstacleData.contains(record.get())) {
                continue;
            }
            const bool sameName =
                std::any_of(_visibleObstacleList.begin(), _visibleObstacleList.end(),
                            [&](const auto& o) { return o->getName() == record->getName(); });
            if (sameName) {
                continue;
            }
            if (MathUtils::hitTestRectangleRectangle(record->getZone(), *_viewRect)) {
                materialize(record);
            }
        }
        pool.recycle(std::move(cell));
    }
    _cells.clear();
}

void SceneManager::collectStrip(const fw::Rectangle& strip) {
    LevelGenerator::getSpacialZoneCoordinatesForRectangle(strip, _levelSpace, _partitionSize,
                                                          _levelPartitionColumn, _levelPartitionRow, _cells);
}

std::shared_ptr<AObstacle> SceneManager::materialize(const std::shared_ptr<ObstacleData>& record) {
    std::shared_ptr<AObstacle> obstacle;
    if (record->getCategory() == AObstacle::CATEGORY_WALL) {
        auto wallData = std::dynamic_pointer_cast<WallObstacleData>(record);
        if (!wallData) {
            throw std::runtime_error("the wall record " + record->getName() + " has no wall body");
        }
        auto wall = std::make_shared<AWall>(wallData, _context);
        wall->initWall(fw::Point(record->number("xStart"), record->number("yStart")),
                       fw::Point(record->number("xEnd"), record->number("yEnd")), record->number("thickness"),
                       wallData->getLineEquation());
        obstacle = wall;
    } else if (record->getCategory() == AObstacle::CATEGORY_WHEEL) {
        auto wheel = AWheel::getWheelClassDefitionByType(record->getType())(record, _context);
        wheel->setBaseImage(record->text("image"));
        const double frequency = record->number("frequency");
        wheel->initWheel(
            fw::Point(record->number("x"), record->number("y")), fw::toInt32(record->number("radius")),
            frequency > 0 ? AWheel::CLOCKWISE : AWheel::COUNTER_CLOCKWISE, frequency, _timeCount);
        if (auto basic = std::dynamic_pointer_cast<BasicWheel>(wheel)) {
            basic->setTarget(_hero);
        } else if (auto half = std::dynamic_pointer_cast<HaflWheel>(wheel)) {
            half->setTarget(_hero);
        }
        obstacle = wheel;
    } else {
        auto coin = std::make_shared<Coin>(record, _context);
        coin->init(fw::Point(record->number("x"), record->number("y")));
        coin->setBaseImage(Coin::TEXTURE_NAME);
        obstacle = coin;
    }
    obstacle->setVisibilityZone(record->getZone());
    obstacle->setName(record->getName());
    _visibleObstacleList.push_back(obstacle);
    placeOnScreen(*obstacle, obstacle->getPosition());
    _obstacleContainer->addChild(obstacle);
    _obstacleByObstacleData[record.get()] = obstacle;
    fw::dispatch(*this, OBSTACLE_ADDED, obstacle);

    const WheelKinds& kinds = _context.kinds();
    if (kinds.isLinked(record->getType())) {
        auto warp = std::dynamic_pointer_cast<WarpWheel>(obstacle);
        const auto& entry = record->getData();
        const auto linked = entry.find("linkedWarpID");
        if (warp && linked != entry.end() && linked->is_number()) {
            for (const auto& other : _visibleObstacleList) {
                if (other == obstacle || !kinds.isLinked(other->getType())) {
                    continue;
                }
                const auto& otherEntry = other->getObstacleData()->getData();
                const auto id = otherEntry.find("warpID");
                if (id != otherEntry.end() && id->is_number() && *id == *linked) {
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
    std::erase_if(_visibleObstacleList, [obstacle](const auto& o) { return o.get() == obstacle; });
}

void SceneManager::removeFromScreen(const std::shared_ptr<ObstacleData>& record) {
    const auto it = _obstacleByObstacleData.find(record.get());
    if (it == _obstacleByObstacleData.end()) {
        throw std::logic_error("No related obstacle found for this obstacleData");
    }
    // Held here until every listener has heard of it; destroyed only afterwards.
    const std::shared_ptr<AObstacle> obstacle = it->second;
    _obstacleByObstacleData.erase(it);
    eraseVisible(obstacle.get());
    obstacle->removeFromParent();
    fw::dispatch(*this, OBSTACLE_REMOVED, obstacle);
    obstacle->destroy();
}

void SceneManager::removeForRun(const std::shared_ptr<ObstacleData>& record, bool leaveLayer) {
    if (const auto it = _obstacleByObstacleData.find(record.get()); it != _obstacleByObstacleData.end()) {
        const std::shared_ptr<AObstacle> obstacle = it->second;
        _obstacleByObstacleData.erase(it);
        eraseVisible(obstacle.get());
        if (leaveLayer) {
            obstacle->removeFromParent();
        }
        if (obstacle->getCategory() != AObstacle::CATEGORY_COIN) {
            fw::dispatch(*this, OBSTACLE_DESTROYED, obstacle);
            obstacle->destroy();
        }
    }
    const auto& cells = *record->getVisibilityZoneCoordList();
    if (_levelPartition) {
        for (const auto& cell : cells) {
            auto& list =
                (*_levelPartition)[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)];
            std::erase(list, record);
        }
    }
    if (_context.kinds().isRevertible(record->getType())) {
        auto& remembered = _revertibleDestroyedObstacleDataDictionnary[record];
        remembered.insert(remembered.end(), cells.begin(), cells.end());
    }
}

bool SceneManager::isRemembered(const ObstacleData* record) const {
    return std::any_of(_revertibleDestroyedObstacleDataDictionnary.begin(),
                       _revertibleDestroyedObstacleDataDictionnary.end(),
                       [record](const auto& entry) { return entry.first.get() == record; });
}

void SceneManager::onCoinTouched(const std::shared_ptr<Coin>& coin) {
    if (!coin) {
        return;
    }
    removeForRun(coin->getObstacleData(), false);
    _touchedCoinList.push_back(coin);
}

void SceneManager::onCoinCollected(const std::shared_ptr<Coin>& coin) {
    if (!coin) {
        return;
    }
    if (!coin->hasTarget() &&
        std::find(_touchedCoinList.begin(), _touchedCoinList.end(), coin) == _touchedCoinList.end()) {
        _touchedCoinList.push_back(coin);
        removeForRun(coin->getObstacleData(), false);
    }
    _clearCoinList = true;
    playCollectAnimation(*coin);
}

void SceneManager::playCollectAnimation(const Coin& coin) {
    const bool diamond = coin.isDiamond();
    auto& pool = diamond ? _diamondAnimationPool : _coinAnimationPool;
    std::shared_ptr<IGameClip> clip;
    if (!pool.empty()) {
        clip = pool.back();
        pool.pop_back();
    } else {
        clip = _context.art->clip(diamond ? DIAMOND_EXPLOSION : COIN_EXPLOSION,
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
    display->setRotation(_context.random->nextDouble() * 2 * std::numbers::pi);
    _animationList.push_back(display);
    _animationContainer->addChild(display);
    clip->setLoop(false);
    std::weak_ptr<IGameClip> weak = clip;
    clip->setOnComplete([this, weak]() {
        if (auto done = weak.lock()) {
            onCollectAnimationComplete(done);
        }
    });
    _playingClips.push_back(clip);
    clip->play();
    _juggler->add(clip);
}

void SceneManager::onCollectAnimationComplete(const std::shared_ptr<IGameClip>& clip) {
    clip->stop();
    clip->setOnComplete({});
    if (_juggler) {
        _juggler->remove(clip.get());
    }
    auto display = clip->display();
    std::erase(_animationList, display);
    display->removeFromParent();
    std::erase(_playingClips, clip);
    (clip->fps() == DIAMOND_EXPLOSION_FPS ? _diamondAnimationPool : _coinAnimationPool).push_back(clip);
}

void SceneManager::onBombDestroyed(const std::shared_ptr<AObstacle>& obstacle) {
    const auto record = obstacle->getObstacleData();
    if (auto bomb = std::dynamic_pointer_cast<BombWheel>(obstacle)) {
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
                std::erase(_animationList, shown);
                shown->removeFromParent(true);
                std::erase(_playingClips, done);
                if (_juggler) {
                    _juggler->remove(done.get());
                }
            });
            _playingClips.push_back(explosion);
            explosion->play();
            _juggler->add(explosion);
            _animationContainer->addChild(display);
            _animationList.push_back(display);
        }
    }
    if (_obstacleByObstacleData.contains(record.get())) {
        removeForRun(record, true);
    }
}

void SceneManager::handleHeroDeath() {
    if (!_hero) {
        return;
    }
    _hero->setAlpha(0.8);
    _hero->setBodyAnimation(Player::DEAD_TEXTURE);
    addChildAt(_hero, getChildIndex(_obstacleContainer.get()) + 1);
    _juggler->tween(_hero, 1.0, {{"y", _hero->y() - 75}});
    fw::dispatch(*this, LevelEvent::ASK_REVIVE);
}

void SceneManager::recreateDestroyedObstacle() {
    auto remembered = std::move(_revertibleDestroyedObstacleDataDictionnary);
    _revertibleDestroyedObstacleDataDictionnary.clear();
    for (const auto& [record, cells] : remembered) {
        if (_levelPartition) {
            for (const auto& cell : cells) {
                (*_levelPartition)[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)]
                    .push_back(record);
            }
        }
        if (!_obstacleByObstacleData.contains(record.get()) &&
            MathUtils::hitTestRectangleRectangle(record->getZone(), *_viewRect)) {
            materialize(record);
        }
    }
}

void SceneManager::replaceHeroRevive() {
    if (_hero) {
        addChildAt(_hero, getChildIndex(_obstacleContainer.get()));
    }
}

void SceneManager::dropAnimationLayer() {
    for (const auto& clip : std::vector<std::shared_ptr<IGameClip>>(_playingClips)) {
        clip->setOnComplete({});
        clip->stop();
    }
    _playingClips.clear();
    _animationContainer->removeChildren();
    _animationList.clear();
}

void SceneManager::clean() {
    if (_hero) {
        _hero->removeEventListenersOf(this);
    }
    _obstacleContainer->removeEventListenersOf(this);
    const auto visible = _visibleObstacleList;
    for (const auto& obstacle : visible) {
        removeFromScreen(obstacle->getObstacleData());
    }
    if (_juggler) {
        _juggler->purge();
    }
    _levelPartition.reset();
    _levelSpace = fw::Rectangle();
    _partitionSize = fw::Rectangle();
    _revertibleDestroyedObstacleDataDictionnary.clear();
    if (_hero) {
        _hero->removeFromParent();
        _hero->destroy();
        _hero.reset();
    }
    for (auto it = _touchedCoinList.rbegin(); it != _touchedCoinList.rend(); ++it) {
        (*it)->removeFromParent(true);
        (*it)->destroy();
    }
    _touchedCoinList.clear();
    dropAnimationLayer();
    if (_tutorialManager) {
        _tutorialManager->removeEventListenersOf(this);
        _tutorialManager->destroy();
        _tutorialManager.reset();
        if (_tutorialCont) {
            _tutorialCont->removeChildren(0, -1, true);
            _tutorialCont->removeFromParent();
            _tutorialCont.reset();
        }
    }
    _timeCount = 0;
}

void SceneManager::destroy() {
    _coinAnimationPool.clear();
    _diamondAnimationPool.clear();
    _visibleObstacleList.clear();
    _obstacleByObstacleData.clear();
    _touchedCoinList.clear();
    _animationList.clear();
    _hero.reset();
    if (_juggler) {
        _juggler->purge();
        if (_context.juggler == _juggler.get()) {
            _context.juggler = nullptr;
        }
        if (GAME_JUGGLER == _juggler) {
            GAME_JUGGLER.reset();
        }
        _juggler.reset();
    }
}

}  // namespace zindo
