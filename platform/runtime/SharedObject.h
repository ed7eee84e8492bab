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
// progress). Loading takes the current file; when it is unreadable it is set aside as NAME.json.corrupt-N,
// the kept copy is used instead (or an empty object), and recoveryReport() says what happened.
class SharedObject {
public:
    // Loads the object from folder; made by LocalStorage, which checks the name first.
    SharedObject(std::string name, std::filesystem::path folder);

    const std::string& name() const { return name_; }
    nlohmann::json& data();  // always a JSON object

    // Writes the data: temp file, fsync, keep the current file as .bak, rename the temp file over it.
    // When the disk has less free space than minDiskSpace plus the data, nothing is written and Pending is
    // answered; the next flush tries again. A write that fails throws StorageError and keeps the old files.
    FlushStatus flush(std::size_t minDiskSpace = 0);

    // Empties the data and removes the files (the kept copy too).
    void clear();

    // Set when the file on disk was unreadable: what happened and where the bad copy was set aside.
    const std::optional<std::string>& recoveryReport() const { return report_; }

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
};

}  // namespace fw
