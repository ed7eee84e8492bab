/*
 * Holds the player state in memory and keeps it as text in one local storage object. That object
 * has a slot for the current record, one for the record before it and a list of unreadable texts.
 * regenerateLocalState loads the state at start, falling back step by step to older copies and
 * finally to a new state, and collects what happened in recoveryReport_. Saves go through
 * saveLocalState, whose outcome noteSave records and, on failure, dispatches as SAVE_FAILED.
 */
#include "data/DataManager.h"

#include <exception>
#include <filesystem>

#include "data/DataStateError.h"
#include "platform/core/JsonText.h"
#include "platform/log/LogChannel.h"

namespace zindo {

DataManager::DataManager(DataState::RecordClass recordClass, std::shared_ptr<fw::LocalStorage> storage,
                         fw::TimeSource& time)
    : recordClass_(std::move(recordClass)), storage_(std::move(storage)), time_(time) {
    // Only a new state is made here; storage is not read until regenerateLocalState is called.
    state_ = createNewState();
}

std::unique_ptr<DataState> DataManager::createNewState() const {
    return DataState::create(recordClass_, std::nullopt, 0, time_.timerMs(), time_.epochMs());
}

// Turns exceptions into a null result. The meaning of the added problems depends on that result:
// with a state they are repairs made while reading, without one they are the reason for the
// failure. Repairs are gathered apart, so those of a failed read are not mixed in.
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

namespace {

// The saved text under `key` of a storage object's data, when it is a non-empty text.
const std::string* savedText(const nlohmann::json& data, const std::string& key) {
    const auto it = data.find(key);
    if (it == data.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        return nullptr;
    }
    return &it->get_ref<const std::string&>();
}

// Why the saved text under `key` gives no record before it is even read.
std::string absenceOf(const nlohmann::json& data, const std::string& key) {
    const auto it = data.find(key);
    if (it == data.end()) {
        return "missing";
    }
    if (it->is_null()) {
        return "null";
    }
    // Callers come here only after savedText has found nothing, so a string at this point can only
    // be empty.
    if (it->is_string()) {
        return "empty";
    }
    return "not a text";
}

}  // namespace

void DataManager::keepCorruptText(nlohmann::json& data, const nlohmann::json& bad) {
    // bad may be an entry of data itself, so its text is copied before data is changed.
    std::string text = bad.is_string() ? bad.get<std::string>() : fw::JsonText::dump(bad);
    // The length is compared before cleanText shortens the text; afterwards the cut could no
    // longer be seen.
    const bool cut = text.size() > KEPT_CORRUPT_BYTES;
    text = fw::JsonText::cleanText(text, KEPT_CORRUPT_BYTES);
    nlohmann::json kept = nlohmann::json::array();
    const auto it = data.find(CORRUPT_PROPERTY_NAME);
    if (it != data.end() && it->is_array()) {
        for (const auto& entry : *it) {
            if (entry.is_object()) {
                kept.push_back(entry);
            }
        }
    } else if (it != data.end() && it->is_string()) {
        kept.push_back({{"date", 0}, {"text", *it}});  // the single slot of earlier versions
    }
    nlohmann::json entry = {{"date", time_.epochMs()}, {"text", std::move(text)}};
    if (cut) {
        entry["truncated"] = true;
    }
    kept.push_back(std::move(entry));
    // New entries go to the end, so erasing from the front drops the oldest first.
    while (kept.size() > KEPT_CORRUPT_TEXTS) {
        kept.erase(kept.begin());
    }
    data[CORRUPT_PROPERTY_NAME] = std::move(kept);
}

// Returns true when the state came from a saved record, even a repaired or older one, and false
// when a new state was made. The sources are tried in order: the current record, the previous
// record, then the current and previous records of the kept copy. If the current record is
// unreadable and the previous one loads, the kept copy is not read at all.
bool DataManager::regenerateLocalState() {
    recoveryReport_.reset();
    auto object = storage_->getLocal(STORAGE_NAME);
    if (object->recoveryReport()) {
        addRecoveryNote(*object->recoveryReport());
    }
    nlohmann::json& data = object->data();
    std::vector<std::string> problems;
    if (const std::string* text = savedText(data, PROPERTY_NAME)) {
        if (auto loaded = tryLoad(*text, problems)) {
            state_ = std::move(loaded);
            for (const auto& repair : problems) {
                addRecoveryNote("\"" + std::string(PROPERTY_NAME) + "\": " + repair);
            }
            // The report is also set when the storage object itself had to recover, so the file is
            // then rewritten even if the record needed no repair.
            if (recoveryReport_) {
                // The repaired record replaces the text that needed the repairs, which is not kept as
                // the previous state (it may be huge); the previous state stays the one before it.
                data.erase(PROPERTY_NAME);
                saveLocalState();
            }
            return true;
        }
    }

    std::error_code ec;
    // An empty object alone does not prove a first start, since the file may exist and be
    // unusable. symlink_status does not follow links, so a dangling link counts as present, and a
    // path that cannot be examined does not give not_found.
    const bool firstStart =
        data.empty() && !object->recoveryReport() &&
        std::filesystem::symlink_status(object->path(), ec).type() == std::filesystem::file_type::not_found;
    if (firstStart) {
        state_ = createNewState();
        saveLocalState();
        return false;
    }

    // No usable record in the file: it must not become the kept copy at the next save.
    object->distrustCurrentFile();
    if (savedText(data, PROPERTY_NAME)) {
        keepCorruptText(data, data[PROPERTY_NAME]);
        for (const auto& problem : problems) {
            addRecoveryNote("\"" + std::string(PROPERTY_NAME) + "\" unreadable (" + problem +
                            "), kept under \"" + CORRUPT_PROPERTY_NAME + "\" in " + STORAGE_NAME);
        }
    } else {
        const auto it = data.find(PROPERTY_NAME);
        // Null and empty text hold nothing worth keeping; a value of another type, such as a
        // number or an object, is kept as dumped JSON.
        const bool kept = it != data.end() && !it->is_null() && !it->is_string();
        if (kept) {
            keepCorruptText(data, *it);
        }
        addRecoveryNote(
            "\"" + std::string(PROPERTY_NAME) + "\" " + absenceOf(data, PROPERTY_NAME) + " in " +
            STORAGE_NAME + ": no saved record there" +
            (kept ? std::string(", kept under \"") + CORRUPT_PROPERTY_NAME + "\"" : std::string()));
    }
    // The bad text must go before the save below, which would otherwise copy it over the previous
    // record.
    data.erase(PROPERTY_NAME);

    bool restored = false;
    // Does nothing once a record has been restored or when the slot is empty, so the calls below
    // can simply follow one another in order of preference.
    auto tryText = [&](const std::string* text, const std::string& where) {
        if (restored || !text) {
            return;
        }
        std::vector<std::string> copyProblems;
        if (auto loaded = tryLoad(*text, copyProblems)) {
            state_ = std::move(loaded);
            restored = true;
            addRecoveryNote("started from " + where);
        } else {
            addRecoveryNote(where + " is unreadable too");
        }
    };
    tryText(savedText(data, PREVIOUS_PROPERTY_NAME), "the previous saved state");
    if (!restored) {
        std::string why;
        if (const auto kept = object->readKeptCopy(&why)) {
            tryText(savedText(*kept, PROPERTY_NAME), "the record of the kept copy");
            tryText(savedText(*kept, PREVIOUS_PROPERTY_NAME), "the previous record of the kept copy");
            if (!restored) {
                addRecoveryNote("the kept copy holds no usable record");
            }
        } else {
            addRecoveryNote("no kept copy to start from (" + object->backupPath().filename().string() + " " +
                            why + ")");
        }
    }
    if (!restored) {
        state_ = createNewState();
        addRecoveryNote("started from a new player state");
    }
    // Writes the chosen state back at once, so that the next start finds a readable current record
    // if the save succeeds.
    saveLocalState();
    return restored;
}

void DataManager::resetData() {
    // The save moves the replaced record to the previous slot, where it stays until the following
    // save.
    state_ = createNewState();
    saveLocalState();
}

// Shifts the current text to the previous slot and then writes the new one: after saving A, B and
// C, the current slot holds C and the previous one B. A standard exception from storage or
// serializing ends as a false result.
bool DataManager::saveLocalState() {
    std::string why;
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
        // noteSave takes why by reference and reads it in its body, so it sees what flushObject
        // wrote there whatever order the arguments are evaluated in.
        return noteSave(flushObject(*object, &why), why);
    } catch (const std::exception& e) {
        why = e.what();
        trace(std::string("saveLocalState failed: ") + why);
    }
    return noteSave(false, why);
}

bool DataManager::noteSave(bool written, const std::string& why) {
    // The flag and the error text are set before the dispatch, so a listener that asks for them
    // sees this save's outcome.
    unsaved_ = !written;
    lastSaveError_ = written ? std::string() : (why.empty() ? std::string("not written") : why);
    if (!written) {
        fw::dispatch(*this, SAVE_FAILED, lastSaveError_);
    }
    return written;
}

// True means that no requested save failed, not that something was written. The update stays in
// memory when the save fails.
bool DataManager::updateState(const UpdateRequest& request) {
    state_->update(request, time_.timerMs());
    return !request.getSave() || saveLocalState();
}

// Applies the whole batch before a single write. Here save alone decides about writing; the
// requests' own save flags are not consulted.
bool DataManager::updateStates(const std::vector<UpdateRequest>& requests, bool save) {
    for (const auto& request : requests) {
        state_->update(request, time_.timerMs());
    }
    return !save || saveLocalState();
}

bool DataManager::flushObject(fw::SharedObject& object, std::string* why) {
    try {
        // A pending flush counts as a failure, because the data is not on the disk yet.
        if (object.flush() == fw::FlushStatus::Pending) {
            trace("flush of " + object.name() + " is pending");
            if (why) {
                *why = "the disk is too full to write " + object.name();
            }
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        trace("flush of " + object.name() + " failed: " + e.what());
        if (why) {
            *why = e.what();
        }
    }
    return false;
}

void DataManager::trace(const std::string& line) {
    static const fw::LogChannel channel("DataManager");
    channel.info(line);
}

// Notes pile up in one text joined by "; ", which regenerateLocalState clears when it starts.
void DataManager::addRecoveryNote(const std::string& note) {
    trace(note);
    if (recoveryReport_) {
        *recoveryReport_ += "; " + note;
    } else {
        recoveryReport_ = note;
    }
}

}  // namespace zindo
