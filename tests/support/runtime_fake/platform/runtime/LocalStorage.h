/*
 * Keeps saved objects in memory, with a process-wide map playing the disk. Each LocalStorage
 * caches one working object per name; edits stay in that object until flush() copies them to the
 * map, where a later LocalStorage on the same folder finds them.
 */
#pragma once
// In-memory stand-in for the runtime's storage folder, with the agreed signatures (see TimeSource.h).
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/runtime/SharedObject.h"
#include "platform/runtime/StorageError.h"

namespace fw {

// The failure switch is tested before the copy, so a failed flush leaves the saved version as it
// was and the edits still in data_.
inline FlushStatus SharedObject::flush(std::size_t) {
    if (failFlushes()) {
        throw StorageError("cannot write " + name_);
    }
    *disk_ = data_;
    return FlushStatus::Flushed;
}

class LocalStorage {
public:
    explicit LocalStorage(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::shared_ptr<SharedObject> getLocal(const std::string& name) {
        if (!isSafeName(name)) {
            throw StorageError("unsafe storage name");
        }
        // Repeated calls with one name share one object, including edits not yet flushed.
        auto& slot = objects_[name];
        if (!slot) {
            // The object keeps a raw pointer into the map. std::map does not move its entries when
            // others are added, so the pointer stays good.
            slot = std::make_shared<SharedObject>(name, &disk()[folder_.string()][name]);
        }
        return slot;
    }
    // Accepts 1 to 128 characters from the set below: "save.v1" passes, "a..b" and "a/b" do not.
    static bool isSafeName(const std::string& name) {
        if (name.empty() || name.size() > 128 || name.find("..") != std::string::npos) {
            return false;
        }
        for (char c : name) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '_' || c == '.' || c == '-';
            if (!ok) {
                return false;
            }
        }
        return true;
    }
    const std::filesystem::path& folder() const { return folder_; }
    // setInstance() must have been given a storage first, since the pointer is dereferenced
    // unchecked.
    static LocalStorage& instance() { return *slot(); }
    static void setInstance(std::shared_ptr<LocalStorage> storage) { slot() = std::move(storage); }

private:
    // What has been flushed, per folder and object name: a new LocalStorage on the same folder reads it back.
    static std::map<std::string, std::map<std::string, nlohmann::json>>& disk() {
        static std::map<std::string, std::map<std::string, nlohmann::json>> files;
        return files;
    }
    static std::shared_ptr<LocalStorage>& slot() {
        static std::shared_ptr<LocalStorage> storage;
        return storage;
    }
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<SharedObject>> objects_;
};

}  // namespace fw
