#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Constants.h"
#include "data/DataState.h"
#include "data/UpdateRequest.h"
#include "platform/core/EventDispatcher.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/TimeSource.h"

namespace zindo {

// The generic store of the player's record, an event dispatcher (the edition's store sends "gold_updated"):
// holds the current record, applies updates, and loads, creates, resets and saves it in the local storage
// object "orvidStateList" under "lastState".
//
// Saved text that cannot be read is never fatal: it is kept aside under "lastState.corrupt", reported
// (getRecoveryReport), and the store goes on from the previous good text ("previousState", written at each
// save) or from a new record, which it saves at once.
class DataManager : public fw::EventDispatcher {
public:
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

protected:
    fw::LocalStorage& storage() { return *storage_; }
    fw::TimeSource& time() { return time_; }
    const DataState::RecordClass& recordClass() const { return recordClass_; }
    void setDataState(std::unique_ptr<DataState> state) { state_ = std::move(state); }
    // Reads a record from a text; on failure gives nothing and adds the reason to `problems`.
    std::unique_ptr<DataState> tryLoad(const std::string& text, std::vector<std::string>& problems) const;
    // Flushes an object, tracing a failure instead of throwing.
    static bool flushObject(fw::SharedObject& object);
    static void trace(const std::string& line);
    void addRecoveryNote(const std::string& note);

private:
    DataState::RecordClass recordClass_;
    std::shared_ptr<fw::LocalStorage> storage_;
    fw::TimeSource& time_;
    std::unique_ptr<DataState> state_;
    std::optional<std::string> recoveryReport_;
};

}  // namespace zindo
