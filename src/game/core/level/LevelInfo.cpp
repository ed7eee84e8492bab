#include "game/core/level/LevelInfo.h"

#include <algorithm>

#include "Constants.h"
#include "game/obstacle/AObstacle.h"
#include "game/obstacle/wheel/AWheel.h"
#include "platform/core/Int32.h"
#include "platform/log/LogChannel.h"

namespace zindo {

LevelInfo::LevelInfo(const fw::Rectangle& levelSpace, LevelPartitionPtr levelPartition,
                     const fw::Rectangle& partitionSize, const fw::Point& playerPosition,
                     ObstacleDataList obstacleList,
                     std::shared_ptr<const std::vector<std::string>> tutorialList, std::int32_t numCoins)
    : _levelSpace(levelSpace),
      _levelPartition(std::move(levelPartition)),
      _partitionSize(partitionSize),
      _playerPosition(std::make_shared<fw::Point>(playerPosition)),
      _levelStart(playerPosition),
      _obstacleList(std::move(obstacleList)),
      _tutorialList(tutorialList ? std::move(tutorialList)
                                 : std::make_shared<const std::vector<std::string>>()) {
    if (_levelPartition) {
        _numColumn = static_cast<std::int32_t>(_levelPartition->size());
        _numRow = _levelPartition->empty() ? 0 : static_cast<std::int32_t>(_levelPartition->front().size());
    }
    if (numCoins == -1) {
        for (const auto& record : _obstacleList) {
            if (record->getCategory() == AObstacle::CATEGORY_COIN) {
                _coinList.push_back(record);
            }
        }
        _numCoins = static_cast<std::int32_t>(_coinList.size());
    } else {
        _numCoins = numCoins;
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
    auto partition = _levelPartition ? copyLevelPartition(*_levelPartition, copies, &records) : nullptr;
    auto result = std::make_shared<LevelInfo>(_levelSpace, std::move(partition), _partitionSize,
                                              _playerPosition ? *_playerPosition : _levelStart,
                                              std::move(records), _tutorialList, _numCoins);
    result->_levelStart = _levelStart;
    result->_coinList = _coinList;
    result->_problemHandler = _problemHandler;
    result->_wheelKinds = _wheelKinds;
    return result;
}

void LevelInfo::updateCheckPointInfo(const std::vector<std::int32_t>& checkPointInfo) {
    if (!_checkPointsSorted) {
        _checkPointsSorted = true;
        for (const auto& record : _obstacleList) {
            if (_wheelKinds->isNumberedCheckPoint(record->getType())) {
                _checkPointList.push_back(record);
            }
        }
        std::stable_sort(_checkPointList.begin(), _checkPointList.end(),
                         [](const auto& a, const auto& b) { return a->number("x") < b->number("x"); });
    }
    for (std::size_t i = 0; i < _checkPointList.size(); ++i) {
        auto& entry = _checkPointList[i]->getData();
        // A saved list shorter than the level's checkpoints leaves the rest unreached.
        entry["time"] = i < checkPointInfo.size() ? checkPointInfo[i] : -1;
        entry["index"] = static_cast<std::int32_t>(i + 1);
    }
}

void LevelInfo::placeAbove(const ObstacleData& record) {
    _playerPosition->x = record.number("x");
    _playerPosition->y = record.number("y") - 50;
}

const LevelInfo::PointPtr& LevelInfo::placeZindoOnCheckPoint(std::int32_t checkPointNumber) {
    if (checkPointNumber < 1 || checkPointNumber > static_cast<std::int32_t>(_checkPointList.size())) {
        report("no checkpoint " + std::to_string(checkPointNumber) + " in this level (" +
               std::to_string(_checkPointList.size()) + " known): the run starts at the level's start");
        *_playerPosition = _levelStart;
        return _playerPosition;
    }
    placeAbove(*_checkPointList[static_cast<std::size_t>(checkPointNumber - 1)]);
    return _playerPosition;
}

const LevelInfo::PointPtr& LevelInfo::placeZindoOnPCP(const std::string& pcpName) {
    if (!_pcpDictionaryBuilt) {
        _pcpDictionaryBuilt = true;
        for (const auto& record : _obstacleList) {
            if (_wheelKinds->isNamedCheckPoint(record->getType())) {
                _pcpDictionaryByName[record->text("name")] = record;
            }
        }
    }
    const auto it = _pcpDictionaryByName.find(pcpName);
    if (it == _pcpDictionaryByName.end()) {
        report("no payable checkpoint \"" + pcpName +
               "\" in this level: the run starts at the level's start");
        *_playerPosition = _levelStart;
        return _playerPosition;
    }
    placeAbove(*it->second);
    return _playerPosition;
}

void LevelInfo::updateDiamandPosition(fw::Random& random, std::int32_t diamondLevel) {
    const auto last = static_cast<std::int32_t>(Constants::DIAMAND_PROBABILITY.size()) - 1;
    const auto level = std::clamp(diamondLevel, 0, last);
    const double probability = Constants::DIAMAND_PROBABILITY[static_cast<std::size_t>(level)];
    for (const auto& record : _coinList) {
        record->getData()["isDiamond"] = random.nextDouble() < probability;
    }
}

std::vector<std::int32_t> LevelInfo::getCheckPointPositionList() const {
    std::vector<std::int32_t> result;
    result.reserve(_checkPointList.size());
    for (const auto& record : _checkPointList) {
        result.push_back(fw::toInt32(record->number("x")));
    }
    return result;
}

void LevelInfo::report(const std::string& problem) const {
    if (_problemHandler) {
        _problemHandler(problem);
    } else {
        static const fw::LogChannel channel("LevelInfo");
        channel.warning(problem);
    }
}

void LevelInfo::destroy() {
    _levelPartition.reset();
    _playerPosition = std::make_shared<fw::Point>(_levelStart);
    _obstacleList.clear();
    _checkPointList.clear();
    _pcpDictionaryByName.clear();
    _levelSpace = fw::Rectangle();
    _partitionSize = fw::Rectangle();
}

}  // namespace zindo
