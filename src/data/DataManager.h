#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Constants.h"
#include "data/DataState.h"
#include "data/UpdateRequest.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventType.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/TimeSource.h"

namespace zindo {

// The generic store of the player's record, an event dispatcher (the edition's store sends "gold_updated"):
// holds the current record, applies updates, and loads, creates, resets and saves it in the local storage
// object "orvidStateList" under "lastState".
//
// A storage object without a usable record (saved text missing, null, empty, of the wrong type or
// unreadable) is never fatal: unreadable text is kept aside under "lastState.corrupt" (the last few,
// dated), it is reported (getRecoveryReport), and the store goes on from the previous good text
// ("previousState", written at each save), else from the record of the storage file's kept copy, else from
// a new record, which it saves at once. The kept copy is never refreshed from a file that gave no record.
//
// A save that cannot be written leaves the change in memory; every later save writes the whole record
// again. SAVE_FAILED (data: the reason) is dispatched at each failure, and hasUnsavedProgress() tells
// whether the last save failed.
class DataManager : public fw::EventDispatcher {
public:
    static constexpr fw::EventType<std::string> SAVE_FAILED{"saveFailed"};
    // Unreadable texts kept aside, the newest last, each cut to this many bytes.
    static constexpr std::size_t KEPT_CORRUPT_TEXTS = 3;
    static constexpr std::size_t KEPT_CORRUPT_BYTES = 64 * 1024;
    static inline const std::string STORAGE_NAME = Constants::SHARED_OBJECT_LAST_NAME_USED;
    static inline const std::string PROPERTY_NAME = Constants::SHARED_OBJECT_PROPERTY_NAME;
    static constexpr const char* PREVIOUS_PROPERTY_NAME = "previousState";
    static constexpr const char* CORRUPT_PROPERTY_NAME = "lastState.corrupt";

    DataManager(DataState::RecordClass recordClass, std::shared_ptr<fw::LocalStorage> storage,
                fw::TimeSource& time);
    ~DataManager() override = default;

    DataState& getDataState() { return *state_; }
    const DataState& getDataState() const { return *state_; }

    // Loads the stored record (true), or creates and saves a new one (false).
    bool regenerateLocalState();
    // A new record of the record class, version 0.
    std::unique_ptr<DataState> createNewState() const;
    // Replaces the current record by a new one and saves it.
    virtual void resetData();
    // Writes the current record. Answers false when it is not on disk (the write failed, or the disk is
    // too full and the write waits): the change stays in memory, is logged, and the next save tries again.
    bool saveLocalState();
    // Applies one change, then saves when the request asks for it. Answers false only when that save
    // failed.
    bool updateState(const UpdateRequest& request);
    // Applies several changes in order, then saves once when `save` is set: on disk either all of them
    // or none are seen. Answers false only when that save failed.
    bool updateStates(const std::vector<UpdateRequest>& requests, bool save);

    // What was wrong with the stored record at the last load, if anything: unreadable files or text set
    // aside, members repaired. Empty when the record loaded as it was.
    const std::optional<std::string>& getRecoveryReport() const { return recoveryReport_; }

    // Whether the last save failed: the record in memory holds progress that is not on disk.
    bool hasUnsavedProgress() const { return unsaved_; }
    // Why the last save failed ("" after a good save).
    const std::string& lastSaveError() const { return lastSaveError_; }

protected:
    fw::LocalStorage& storage() { return *storage_; }
    fw::TimeSource& time() { return time_; }
    const DataState::RecordClass& recordClass() const { return recordClass_; }
    void setDataState(std::unique_ptr<DataState> state) { state_ = std::move(state); }
    // Reads a record from a text; on failure gives nothing and adds the reason to `problems`.
    std::unique_ptr<DataState> tryLoad(const std::string& text, std::vector<std::string>& problems) const;
    // Flushes an object, tracing a failure instead of throwing; the reason goes to `why` when given.
    static bool flushObject(fw::SharedObject& object, std::string* why = nullptr);
    static void trace(const std::string& line);
    void addRecoveryNote(const std::string& note);
    // Records the outcome of a save: a failure keeps the reason and dispatches SAVE_FAILED.
    bool noteSave(bool written, const std::string& why);
    // Adds an unreadable saved value to the dated list under "lastState.corrupt".
    void keepCorruptText(nlohmann::json& data, const nlohmann::json& bad);

private:
    DataState::RecordClass recordClass_;
    std::shared_ptr<fw::LocalStorage> storage_;
    fw::TimeSource& time_;
    std::unique_ptr<DataState> state_;
    std::optional<std::string> recoveryReport_;
    bool unsaved_ = false;
    std::string lastSaveError_;
};

}  // namespace zindo
