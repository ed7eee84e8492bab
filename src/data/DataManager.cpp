#include "data/DataManager.h"

#include <exception>

#include "data/DataStateError.h"
#include "platform/log/LogChannel.h"

namespace zindo {

DataManager::DataManager(DataState::RecordClass recordClass, std::shared_ptr<fw::LocalStorage> storage,
                         fw::TimeSource& time)
    : recordClass_(std::move(recordClass)), storage_(std::move(storage)), time_(time) {
    state_ = createNewState();
}

std::unique_ptr<DataState> DataManager::createNewState() const {
    return DataState::create(recordClass_, std::nullopt, 0, time_.timerMs(), time_.epochMs());
}

std::unique_ptr<DataState> DataManager::tryLoad(const std::string& text,
                                                std::vector<std::string>& problems) const {
    try {
        std::vector<std::string> repairs;
        auto state = DataState::unserialize(text, recordClass_, time_.timerMs(), time_.epochMs(), &repairs);
        problems.insert(problems.end(), repairs.begin(), repairs.end());
        return state;
    } catch (const DataStateError& e) {
        problems.emplace_back(e.what());
    } catch (const std::exception& e) {
        problems.emplace_back(std::string("saved state could not be read: ") + e.what());
    }
    return nullptr;
}

bool DataManager::regenerateLocalState() {
    recoveryReport_.reset();
    auto object = storage_->getLocal(STORAGE_NAME);
    if (object->recoveryReport()) {
        addRecoveryNote(*object->recoveryReport());
    }
    nlohmann::json& data = object->data();
    const auto it = data.find(PROPERTY_NAME);
    const bool present =
        it != data.end() && !it->is_null() && !(it->is_string() && it->get_ref<const std::string&>().empty());
    if (!present) {
        state_ = createNewState();
        saveLocalState();
        return false;
    }

    std::vector<std::string> problems;
    if (it->is_string()) {
        if (auto loaded = tryLoad(it->get<std::string>(), problems)) {
            state_ = std::move(loaded);
            for (const auto& repair : problems) {
                addRecoveryNote("\"" + std::string(PROPERTY_NAME) + "\": " + repair);
            }
            return true;
        }
    } else {
        problems.emplace_back("saved state is not a text");
    }

    // The saved text cannot be read: keep it aside, then take the previous good text or a new record.
    const std::string badText = it->is_string() ? it->get<std::string>() : it->dump();
    data[CORRUPT_PROPERTY_NAME] = badText;
    data.erase(PROPERTY_NAME);
    for (const auto& problem : problems) {
        addRecoveryNote("\"" + std::string(PROPERTY_NAME) + "\" unreadable (" + problem + "), kept under \"" +
                        CORRUPT_PROPERTY_NAME + "\" in " + STORAGE_NAME);
    }
    bool fromCopy = false;
    const auto previous = data.find(PREVIOUS_PROPERTY_NAME);
    if (previous != data.end() && previous->is_string()) {
        std::vector<std::string> copyProblems;
        if (auto loaded = tryLoad(previous->get<std::string>(), copyProblems)) {
            state_ = std::move(loaded);
            fromCopy = true;
            addRecoveryNote("started from the previous saved state");
        } else {
            addRecoveryNote("the previous saved state is unreadable too");
        }
    }
    if (!fromCopy) {
        state_ = createNewState();
        addRecoveryNote("started from a new player state");
    }
    saveLocalState();
    return fromCopy;
}

void DataManager::resetData() {
    state_ = createNewState();
    saveLocalState();
}

bool DataManager::saveLocalState() {
    try {
        auto object = storage_->getLocal(STORAGE_NAME);
        nlohmann::json& data = object->data();
        const auto current = data.find(PROPERTY_NAME);
        if (current != data.end() && current->is_string() &&
            !current->get_ref<const std::string&>().empty()) {
            // Only text this store wrote or read back is ever in "lastState" at this point.
            data[PREVIOUS_PROPERTY_NAME] = *current;
        }
        data[PROPERTY_NAME] = DataState::serialize(*state_);
        return flushObject(*object);
    } catch (const std::exception& e) {
        trace(std::string("saveLocalState failed: ") + e.what());
    }
    return false;
}

bool DataManager::updateState(const UpdateRequest& request) {
    state_->update(request, time_.timerMs());
    return !request.getSave() || saveLocalState();
}

bool DataManager::updateStates(const std::vector<UpdateRequest>& requests, bool save) {
    for (const auto& request : requests) {
        state_->update(request, time_.timerMs());
    }
    return !save || saveLocalState();
}

bool DataManager::flushObject(fw::SharedObject& object) {
    try {
        if (object.flush() == fw::FlushStatus::Pending) {
            trace("flush of " + object.name() + " is pending");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        trace("flush of " + object.name() + " failed: " + e.what());
    }
    return false;
}

void DataManager::trace(const std::string& line) {
    static const fw::LogChannel channel("DataManager");
    channel.info(line);
}

void DataManager::addRecoveryNote(const std::string& note) {
    trace(note);
    if (recoveryReport_) {
        *recoveryReport_ += "; " + note;
    } else {
        recoveryReport_ = note;
    }
}

}  // namespace zindo
