#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/StorageError.h"

namespace fw {

enum class FlushStatus { Flushed, Pending };

// One named local storage object: a JSON object of values kept in one file of the storage folder.
// Files: NAME.json (current), NAME.json.bak (the copy before the last flush), NAME.json.tmp (a write in
// progress). Loading takes the current file; when it is unreadable (not JSON, not an object, nested too
// deep, larger than MAX_FILE_BYTES, not a plain file, a symbolic link) it is set aside as
// NAME.json.corrupt-N (the last KEPT_CORRUPT_FILES of them are kept), the kept copy is used instead (or
// an empty object), and recoveryReport() says what happened. Text that is not valid UTF-8 is repaired
// (the bad sequences become U+FFFD) and reported. No file is ever written through a symbolic link.
class SharedObject {
public:
    static constexpr std::size_t MAX_FILE_BYTES = 4u << 20;
    static constexpr int KEPT_CORRUPT_FILES = 3;

    // Loads the object from folder; made by LocalStorage, which checks the name first.
    SharedObject(std::string name, std::filesystem::path folder);

    const std::string& name() const { return name_; }
    nlohmann::json& data();  // always a JSON object

    // Writes the data: temp file, fsync, keep the current file as .bak, rename the temp file over it.
    // When the disk has less free space than minDiskSpace plus the data, nothing is written and Pending is
    // answered; the next flush tries again. A write that fails (or data larger than MAX_FILE_BYTES)
    // throws StorageError and keeps the old files.
    FlushStatus flush(std::size_t minDiskSpace = 0);

    // Empties the data and removes the files (the kept copy too).
    void clear();

    // Set when the file on disk was unreadable or repaired: what happened and where a bad copy was set
    // aside.
    const std::optional<std::string>& recoveryReport() const { return report_; }

    // The kept copy (NAME.json.bak) read with the same checks as the current file, or nothing (the reason
    // in `why` when given). Read-only: nothing is moved.
    std::optional<nlohmann::json> readKeptCopy(std::string* why = nullptr) const;
    // Tells the object that the current file gave its reader nothing usable: until a flush has written a
    // new current file, a flush leaves the kept copy as it is instead of refreshing it from that file.
    void distrustCurrentFile() { currentTrusted_ = false; }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path backupPath() const;
    std::filesystem::path tempPath() const;

private:
    void load();
    std::filesystem::path setAside(const std::filesystem::path& bad);

    std::string name_;
    std::filesystem::path folder_;
    std::filesystem::path path_;
    nlohmann::json data_ = nlohmann::json::object();
    std::optional<std::string> report_;
    bool currentTrusted_ = true;
};

}  // namespace fw
