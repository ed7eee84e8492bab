#pragma once

#include <filesystem>
#include <string>

namespace fw {

// A fresh folder of the system's temporary folder with a unique, unguessable name, readable by its owner
// only (mkdtemp), removed with everything in it when the object goes: a run that ends by an exception
// takes it away as surely as one that ends well. A folder that exists already is never taken.
class PrivateTempFolder {
public:
    // Makes "<temp>/<prefix>XXXXXX"; throws std::runtime_error when it cannot.
    explicit PrivateTempFolder(const std::string& prefix);
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace fw
