/*
 * Builds the level model, makes the per-run copies of it and moves the start point to a checkpoint
 * on request. A copy takes its record list from a walk of the grid but shares the records'
 * entries, so times, numbers and diamond marks written through one model show in its copies too.
 * updateCheckPointInfo has to run before a start by number or a position list is asked for, since
 * it alone fills the checkpoint list; the lookup by name builds itself on first use.
 */
#include "game/core/level/LevelInfo.h"

#include <algorithm>

#include "Constants.h"
#include "game/obstacle/AObstacle.h"
#include "game/obstacle/wheel/AWheel.h"
#include "platform/core/Int32.h"
#include "platform/log/LogChannel.h"

namespace zindo {

// The body reads the members because the grid and record arguments have already been moved from. A
// null tutorial list becomes an empty one, so getTutorialList can always dereference it.
LevelInfo::LevelInfo(const fw::Rectangle& levelSpace, LevelPartitionPtr levelPartition,
                     const fw::Rectangle& partitionSize, const fw::Point& playerPosition,
                     ObstacleDataList obstacleList,
                     std::shared_ptr<const std::vector<std::string>> tutorialList, std::int32_t numCoins)
    : levelSpace_(levelSpace),
      levelPartition_(std::move(levelPartition)),
      partitionSize_(partitionSize),
      playerPosition_(std::make_shared<fw::Point>(playerPosition)),
      levelStart_(playerPosition),
      obstacleList_(std::move(obstacleList)),
      tutorialList_(tutorialList ? std::move(tutorialList)
                                 : std::make_shared<const std::vector<std::string>>()) {
    if (levelPartition_) {
        numColumn_ = static_cast<std::int32_t>(levelPartition_->size());
        // The first column gives the row count for the whole grid; the empty check keeps front()
        // off an empty vector.
        numRow_ = levelPartition_->empty() ? 0 : static_cast<std::int32_t>(levelPartition_->front().size());
    }
    // -1 asks for the coins to be found and counted here. With any other value the coin list stays
    // empty until it is set separately, as copy() does.
    if (numCoins == -1) {
        for (const auto& record : obstacleList_) {
            if (record->getCategory() == AObstacle::CATEGORY_COIN) {
                coinList_.push_back(record);
            }
        }
        numCoins_ = static_cast<std::int32_t>(coinList_.size());
    } else {
        numCoins_ = numCoins;
    }
}

LevelPartitionPtr LevelInfo::copyLevelPartition(
    const LevelPartition& partition, std::map<const ObstacleData*, std::shared_ptr<ObstacleData>>& copies,
    ObstacleDataList* order) {
    auto result = std::make_shared<LevelPartition>();
    result->reserve(partition.size());
    for (const auto& column : partition) {
        auto& newColumn = result->emplace_back();
        newColumn.reserve(column.size());
        for (const auto& cell : column) {
            auto& newCell = newColumn.emplace_back();
            newCell.reserve(cell.size());
            for (const auto& record : cell) {
                // The lookup inserts a null pointer on first meeting, which marks the record as
                // not copied yet. A record filed in three cells is copied at the first, pushed to
                // `order` once, and the same copy is filed in all three.
                auto& copied = copies[record.get()];
                if (!copied) {
                    copied = record->copy();
                    if (order != nullptr) {
                        order->push_back(copied);
                    }
                }
                newCell.push_back(copied);
            }
        }
    }
    return result;
}

std::shared_ptr<LevelInfo> LevelInfo::copy() const {
    std::map<const ObstacleData*, std::shared_ptr<ObstacleData>> copies;
    // The records in the order the grid walk meets them, so that a copy is the same from run to run.
    ObstacleDataList records;
    // Without a grid nothing is walked and the copy's record list is empty. This call must come
    // before the records are moved into the constructor below.
    auto partition = levelPartition_ ? copyLevelPartition(*levelPartition_, copies, &records) : nullptr;
    auto result = std::make_shared<LevelInfo>(levelSpace_, std::move(partition), partitionSize_,
                                              playerPosition_ ? *playerPosition_ : levelStart_,
                                              std::move(records), tutorialList_, numCoins_);
    // The constructor took the current start point as the level's start, and a placement may have
    // moved it, so the real start is put back for later fallbacks.
    result->levelStart_ = levelStart_;
    // These are the source's coin records, not the copies in the new grid; diamond marks still
    // reach the copies through the shared entries. The checkpoint list and name lookup are not
    // carried over, so the copy builds them from its own records.
    result->coinList_ = coinList_;
    result->problemHandler_ = problemHandler_;
    result->wheelKinds_ = wheelKinds_;
    return result;
}

void LevelInfo::updateCheckPointInfo(const std::vector<std::int32_t>& checkPointInfo) {
    if (!checkPointsSorted_) {
        checkPointsSorted_ = true;
        for (const auto& record : obstacleList_) {
            if (wheelKinds_->isNumberedCheckPoint(record->getType())) {
                checkPointList_.push_back(record);
            }
        }
        // Checkpoints with equal x keep their record order, so numbering does not change between
        // runs.
        std::stable_sort(checkPointList_.begin(), checkPointList_.end(),
                         [](const auto& a, const auto& b) { return a->getData().x < b->getData().x; });
    }
    // With checkpoints at x 900 and 300 and a saved list of {40}, the one at 300 gets time 40 and
    // index 1, the one at 900 time -1 and index 2.
    for (std::size_t i = 0; i < checkPointList_.size(); ++i) {
        auto& entry = checkPointList_[i]->getData();
        // A saved list shorter than the level's checkpoints leaves the rest unreached.
        entry.time = i < checkPointInfo.size() ? checkPointInfo[i] : -1;
        entry.index = static_cast<std::int32_t>(i + 1);
    }
}

void LevelInfo::placeAbove(const ObstacleData& record) {
    // Writes into the existing point, so whoever holds the pointer from getPlayerPosition sees the
    // move. Y grows downwards: a checkpoint at y 400 gives a start at y 350.
    playerPosition_->x = record.getData().x;
    playerPosition_->y = record.getData().y - 50;
}

const LevelInfo::PointPtr& LevelInfo::placeZindoOnCheckPoint(std::int32_t checkPointNumber) {
    // Before updateCheckPointInfo has run the list is empty, so every number ends up here.
    if (checkPointNumber < 1 || checkPointNumber > static_cast<std::int32_t>(checkPointList_.size())) {
        report("no checkpoint " + std::to_string(checkPointNumber) + " in this level (" +
               std::to_string(checkPointList_.size()) + " known): the run starts at the level's start");
        *playerPosition_ = levelStart_;
        return playerPosition_;
    }
    placeAbove(*checkPointList_[static_cast<std::size_t>(checkPointNumber - 1)]);
    return playerPosition_;
}

const LevelInfo::PointPtr& LevelInfo::placeZindoOnPCP(const std::string& pcpName) {
    if (!pcpDictionaryBuilt_) {
        pcpDictionaryBuilt_ = true;
        for (const auto& record : obstacleList_) {
            if (wheelKinds_->isNamedCheckPoint(record->getType())) {
                // When two records carry the same name, the later one in the record list wins.
                pcpDictionaryByName_[record->getData().name] = record;
            }
        }
    }
    const auto it = pcpDictionaryByName_.find(pcpName);
    if (it == pcpDictionaryByName_.end()) {
        report("no payable checkpoint \"" + pcpName +
               "\" in this level: the run starts at the level's start");
        *playerPosition_ = levelStart_;
        return playerPosition_;
    }
    placeAbove(*it->second);
    return playerPosition_;
}

void LevelInfo::updateDiamandPosition(fw::Random& random, std::int32_t diamondLevel) {
    const auto last = static_cast<std::int32_t>(Constants::DIAMAND_PROBABILITY.size()) - 1;
    // The upper limit follows the table's size: with six entries, level 9 reads entry 5 and level
    // -2 reads entry 0.
    const auto level = std::clamp(diamondLevel, 0, last);
    const double probability = Constants::DIAMAND_PROBABILITY[static_cast<std::size_t>(level)];
    for (const auto& record : coinList_) {
        // Each call overwrites the marks of the previous draw, in coin list order, so the same
        // random sequence gives the same diamonds.
        record->getData().isDiamond = random.nextDouble() < probability;
    }
}

std::vector<std::int32_t> LevelInfo::getCheckPointPositionList() const {
    std::vector<std::int32_t> result;
    result.reserve(checkPointList_.size());
    for (const auto& record : checkPointList_) {
        result.push_back(fw::toInt32(record->getData().x));
    }
    return result;
}

// A handler replaces the log warning rather than adding to it.
void LevelInfo::report(const std::string& problem) const {
    if (problemHandler_) {
        problemHandler_(problem);
    } else {
        static const fw::LogChannel channel("LevelInfo");
        channel.warning(problem);
    }
}

void LevelInfo::destroy() {
    levelPartition_.reset();
    // A new point is made instead of writing into the old one, so a holder of the earlier pointer
    // keeps its last position.
    playerPosition_ = std::make_shared<fw::Point>(levelStart_);
    obstacleList_.clear();
    checkPointList_.clear();
    pcpDictionaryByName_.clear();
    levelSpace_ = fw::Rectangle();
    partitionSize_ = fw::Rectangle();
}

}  // namespace zindo
