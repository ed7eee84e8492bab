#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/level/ObstacleData.h"
#include "game/obstacle/wheel/WheelKinds.h"
#include "platform/core/Random.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace zindo {

// The grid of a level: columns of rows of cells, each cell the records filed under it in record order.
using LevelCell = std::vector<std::shared_ptr<ObstacleData>>;
using LevelPartition = std::vector<std::vector<LevelCell>>;
using LevelPartitionPtr = std::shared_ptr<LevelPartition>;
using ObstacleDataList = std::vector<std::shared_ptr<ObstacleData>>;

// The level model: the records of one level, their bounds, the fixed grid that files them by the cells
// their zones cover, the hero's start point and the tutorial names. The run screen reads it once and plays
// every run on a `copy`; the copy shares the records' entry objects (and so every key written into them)
// but has its own zones, grid and start point.
class LevelInfo {
public:
    using PointPtr = std::shared_ptr<fw::Point>;
    // Reports a start request that the level cannot honour.
    using ProblemHandler = std::function<void(const std::string&)>;

    LevelInfo(const fw::Rectangle& levelSpace, LevelPartitionPtr levelPartition,
              const fw::Rectangle& partitionSize, const fw::Point& playerPosition,
              ObstacleDataList obstacleList, std::shared_ptr<const std::vector<std::string>> tutorialList,
              std::int32_t numCoins = -1);

    const fw::Rectangle& getLevelSpace() const { return levelSpace_; }
    const LevelPartitionPtr& getLevelPartition() const { return levelPartition_; }
    const fw::Rectangle& getPartitionSize() const { return partitionSize_; }
    std::int32_t getNumColumn() const { return numColumn_; }
    std::int32_t getNumRown() const { return numRow_; }
    // The start point itself: the placements move it.
    const PointPtr& getPlayerPosition() const { return playerPosition_; }
    const ObstacleDataList& getObstacleDataList() const { return obstacleList_; }
    const std::vector<std::string>& getTutorialList() const { return *tutorialList_; }
    const ObstacleDataList& getCoinList() const { return coinList_; }
    void setCoinList(ObstacleDataList list) { coinList_ = std::move(list); }
    std::int32_t numCoins() const { return numCoins_; }
    const ObstacleDataList& getCheckPointList() const { return checkPointList_; }

    // The per-run copy: each record copied once however many cells hold it.
    std::shared_ptr<LevelInfo> copy() const;
    // The grid with every record replaced by its copy (the map remembers the copies; `order`, when given,
    // receives each copy once, in the order first met).
    static LevelPartitionPtr copyLevelPartition(
        const LevelPartition& partition, std::map<const ObstacleData*, std::shared_ptr<ObstacleData>>& copies,
        ObstacleDataList* order = nullptr);

    // Writes "time" and "index" into every numbered checkpoint's entry, in order of "x" (the list is sorted
    // once).
    void updateCheckPointInfo(const std::vector<std::int32_t>& checkPointInfo);
    // Moves the start point 50 units above checkpoint n (from 1). A number the level lacks puts the start
    // back at the level's own start and is reported.
    const PointPtr& placeZindoOnCheckPoint(std::int32_t checkPointNumber);
    // Moves the start point 50 units above the payable checkpoint of that name; a name the level lacks
    // puts the start back at the level's own start and is reported.
    const PointPtr& placeZindoOnPCP(const std::string& pcpName);
    // The diamond draw of one run: one number of `random` per coin, a diamond when below the probability
    // of the diamond level (clamped to 0..5).
    void updateDiamandPosition(fw::Random& random, std::int32_t diamondLevel);
    // The "x" of each checkpoint in order, truncated.
    std::vector<std::int32_t> getCheckPointPositionList() const;

    void setProblemHandler(ProblemHandler handler) { problemHandler_ = std::move(handler); }
    // The wheel kinds that tell which records are checkpoints (the shared registry unless set; copies
    // keep it).
    void setWheelKinds(const WheelKinds& kinds) { wheelKinds_ = &kinds; }

    void destroy();

private:
    void report(const std::string& problem) const;
    void placeAbove(const ObstacleData& record);

    fw::Rectangle levelSpace_;
    LevelPartitionPtr levelPartition_;
    fw::Rectangle partitionSize_;
    std::int32_t numColumn_ = 0;
    std::int32_t numRow_ = 0;
    PointPtr playerPosition_;
    fw::Point levelStart_;
    ObstacleDataList obstacleList_;
    ObstacleDataList coinList_;
    std::int32_t numCoins_ = 0;
    std::shared_ptr<const std::vector<std::string>> tutorialList_;
    ObstacleDataList checkPointList_;
    bool checkPointsSorted_ = false;
    std::map<std::string, std::shared_ptr<ObstacleData>> pcpDictionaryByName_;
    bool pcpDictionaryBuilt_ = false;
    ProblemHandler problemHandler_;
    const WheelKinds* wheelKinds_ = &WheelKinds::shared();
};

}  // namespace zindo
