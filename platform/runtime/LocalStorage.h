#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/runtime/SharedObject.h"
#include "platform/runtime/StorageError.h"

namespace fw {

// The folder of local storage objects, one JSON file each.
class LocalStorage {
public:
    explicit LocalStorage(std::filesystem::path folder);

    // Throws fw::StorageError for a name outside [A-Za-z0-9_.-] (no "..", no '/', not empty, <= 128 chars).
    // The same name gives the same object.
    std::shared_ptr<SharedObject> getLocal(const std::string& name);
    static bool isSafeName(const std::string& name);
    const std::filesystem::path& folder() const { return folder_; }

    static LocalStorage& instance();  // the application's, set by the app at start-up
    static void setInstance(std::shared_ptr<LocalStorage> storage);

private:
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<SharedObject>> objects_;
};

}  // namespace fw
