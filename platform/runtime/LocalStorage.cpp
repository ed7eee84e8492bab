/*
 * Hands out storage objects by checked name, building each one on its first request and keeping it
 * in a map, so that later callers share one in-memory copy. The application's storage sits in a
 * function-local static and must be installed with setInstance() before instance() is called.
 */
#include "platform/runtime/LocalStorage.h"

#include <stdexcept>

namespace fw {

namespace {
std::shared_ptr<LocalStorage>& installedStorage() {
    static std::shared_ptr<LocalStorage> storage;
    return storage;
}
}  // namespace

LocalStorage::LocalStorage(std::filesystem::path folder) : folder_(std::move(folder)) {}

// With '/' not allowed and ".." refused anywhere, a name cannot lead out of the folder: "save.v2"
// passes, "a..b" and "a/b" do not.
bool LocalStorage::isSafeName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name == "." || name.find("..") != std::string::npos) {
        return false;
    }
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '.' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<SharedObject> LocalStorage::getLocal(const std::string& name) {
    if (!isSafeName(name)) {
        // The name is not echoed: it may come from outside and is not a path.
        throw StorageError("refused storage object name (allowed: 1 to 128 of A-Z a-z 0-9 _ . -, no \"..\")");
    }
    auto it = objects_.find(name);
    if (it != objects_.end()) {
        return it->second;
    }
    // The object enters the map only once built, so a constructor that throws leaves no entry
    // behind.
    auto object = std::make_shared<SharedObject>(name, folder_);
    objects_.emplace(name, object);
    return object;
}

LocalStorage& LocalStorage::instance() {
    auto& storage = installedStorage();
    if (!storage) {
        throw std::logic_error("LocalStorage::instance: no storage installed");
    }
    return *storage;
}

void LocalStorage::setInstance(std::shared_ptr<LocalStorage> storage) {
    installedStorage() = std::move(storage);
}

}  // namespace fw
