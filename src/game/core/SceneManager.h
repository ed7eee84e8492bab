#pragma once

#include "utils/FrontEndTexts.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/CoreContext.h"
#include "game/core/IGameClip.h"
#include "game/core/level/LevelInfo.h"
#include "platform/core/EventType.h"
#include "platform/core/Juggler.h"
#include "platform/display/Sprite.h"
#include "utils/optimization/PointPool.h"

namespace zindo {

class AObstacle;
class Coin;
class Player;
class TutorialManager;

// The world of one run as the player sees it: the view rectangle, the obstacles materialised from the
// level grid while they are near the view, the hero, the collect animations and explosions, and the
// tutorial pictures. Each frame `moveMap` moves the view by the camera's offset, places everything on
// screen, streams obstacles in and out and checks the death line.
//
// Events: the ones below, TutorialManager::TUTORIAL_ADDED forwarded from its tutorial manager and the
// bubbling LevelEvent::ASK_REVIVE when the hero's death began.
class SceneManager : public fw::Sprite {
public:
    using ObstaclePtr = std::shared_ptr<AObstacle>;
    // The hero, inside init.
    static constexpr fw::EventType<std::shared_ptr<Player>> PHYSIC_OBJECT_ADDED{"physciObjectAdded"};
    // An obstacle came into view.
    static constexpr fw::EventType<ObstaclePtr> OBSTACLE_ADDED{"obstacleAdded"};
    // It left the view (destroyed after the listeners).
    static constexpr fw::EventType<ObstaclePtr> OBSTACLE_REMOVED{"obstacleRemoved"};
    // A wheel removed for the run.
    static constexpr fw::EventType<ObstaclePtr> OBSTACLE_DESTROYED{"obstacleDestroyed"};
    static constexpr double DEATH_LINE_MARGIN = 30;

    // The scene keeps `context` and replaces its clock at every run start.
    explicit SceneManager(CoreContext& context);
    ~SceneManager() override;

    // The game-time clock of the current run (none before the first run).
    static const std::shared_ptr<fw::Juggler>& juggler() { return GAME_JUGGLER; }
    // This scene's own game clock (the static one is that of the scene that started a run last; a run
    // controller advances its own scene's).
    const std::shared_ptr<fw::Juggler>& gameJuggler() const { return juggler_; }

    void init(const LevelPartitionPtr& levelPartition, const fw::Rectangle& levelSpace,
              const fw::Rectangle& partitionSize, const fw::Point& playerPosition,
              const ObstacleDataList& obstacleDataList, const std::vector<std::string>& tutorialList);
    void moveMap(const fw::Point& offset, double time);
    void updateObstaclePosition();
    void handleHeroDeath();
    void recreateDestroyedObstacle();
    void replaceHeroRevive();

    const std::shared_ptr<Player>& getHero() const { return hero_; }
    const std::vector<std::shared_ptr<AObstacle>>& getObstacleList() const { return visibleObstacleList_; }
    // The live view rectangle (level units), the same object all along.
    const std::shared_ptr<fw::Rectangle>& getViewRect() const { return viewRect_; }
    const fw::Rectangle& getLevelSpace() const { return levelSpace_; }
    double getTimeCount() const { return timeCount_; }
    std::vector<std::shared_ptr<fw::DisplayObject>>& getAnimationList() { return animationList_; }
    const std::shared_ptr<TutorialManager>& getTutorialManager() const { return tutorialManager_; }
    const std::shared_ptr<fw::Sprite>& getObstacleContainer() const { return obstacleContainer_; }
    const std::shared_ptr<fw::Sprite>& getAnimationContainer() const { return animationContainer_; }
    const std::shared_ptr<fw::Sprite>& getTutorialContainer() const { return tutorialCont_; }
    std::size_t coinAnimationPoolSize() const { return coinAnimationPool_.size(); }
    std::size_t diamondAnimationPoolSize() const { return diamondAnimationPool_.size(); }
    bool isRemembered(const ObstacleData* record) const;
    // Gives the tutorial manager the fixed texts; the scene forwards it to every new manager.
    void setTranslator(std::function<std::string(const std::string&)> translator);

    void clean();
    void destroy();

private:
    void streamObstacles(const fw::Point& offset);
    void collectStrip(const fw::Rectangle& strip);
    std::shared_ptr<AObstacle> materialize(const std::shared_ptr<ObstacleData>& record);
    void removeFromScreen(const std::shared_ptr<ObstacleData>& record);
    void removeForRun(const std::shared_ptr<ObstacleData>& record, bool leaveLayer);
    void eraseVisible(const AObstacle* obstacle);
    void placeOnScreen(fw::DisplayObject& object, const fw::Point& world) const;
    void onCoinTouched(const std::shared_ptr<Coin>& coin);
    void onCoinCollected(const std::shared_ptr<Coin>& coin);
    void onBombDestroyed(const std::shared_ptr<AObstacle>& obstacle);
    void playCollectAnimation(const Coin& coin);
    void onCollectAnimationComplete(const std::shared_ptr<IGameClip>& clip);
    void dropAnimationLayer();

    static inline std::shared_ptr<fw::Juggler> GAME_JUGGLER;

    CoreContext& context_;
    std::shared_ptr<fw::Juggler> juggler_;
    std::shared_ptr<fw::Rectangle> viewRect_ = std::make_shared<fw::Rectangle>();
    LevelPartitionPtr levelPartition_;
    fw::Rectangle levelSpace_;
    fw::Rectangle partitionSize_;
    std::int32_t levelPartitionColumn_ = 0;
    std::int32_t levelPartitionRow_ = 0;
    std::vector<std::shared_ptr<AObstacle>> visibleObstacleList_;
    std::map<const ObstacleData*, std::shared_ptr<AObstacle>> obstacleByObstacleData_;
    double timeCount_ = 0.0;
    std::shared_ptr<Player> hero_;
    std::shared_ptr<fw::Sprite> tutorialCont_;
    std::shared_ptr<fw::Sprite> obstacleContainer_;
    std::shared_ptr<fw::Sprite> animationContainer_;
    std::vector<std::shared_ptr<fw::DisplayObject>> animationList_;
    std::vector<std::shared_ptr<Coin>> touchedCoinList_;
    bool clearCoinList_ = false;
    std::vector<std::shared_ptr<IGameClip>> coinAnimationPool_;
    std::vector<std::shared_ptr<IGameClip>> diamondAnimationPool_;
    // Collect animations and explosions on screen, by their display.
    std::vector<std::shared_ptr<IGameClip>> playingClips_;
    std::shared_ptr<TutorialManager> tutorialManager_;
    std::map<std::shared_ptr<ObstacleData>, std::vector<fw::Point>>
        revertibleDestroyedObstacleDataDictionnary_;
    // Tutorial texts: the running front end's lookup unless the owner gives another one.
    std::function<std::string(const std::string&)> translator_ = [](const std::string& key) {
        return FrontEndTexts::trans(key);
    };
    // The records of each cell of the run's grid by the left edge of their zones, so that a frame looks
    // only at the records of a cell that may reach the view, however many the cell holds.
    struct IndexedRecord {
        double left = 0;
        std::size_t order = 0;  // its place in the cell
        std::shared_ptr<ObstacleData> record;
    };
    struct CellIndex {
        std::vector<IndexedRecord> records;
        double widest = 0;
        bool stale = true;
    };
    CellIndex& cellIndex(std::size_t column, std::size_t row);
    std::vector<CellIndex> cellIndex_;
    // Scratch lists of the streaming step, kept to avoid allocating per frame.
    std::vector<PointPool::PointPtr> cells_;
    std::vector<IndexedRecord> entering_;
};

}  // namespace zindo
