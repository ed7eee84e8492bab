/*
 * Maps relative names onto one root folder and reads the files there whole. Existence tests and
 * reads both go through resolve(), which throws on a name it refuses, while a missing or
 * unreadable file comes back as an empty optional. The installed folder sits in one static shared
 * pointer, so setInstance() has to run before instance().
 */
#include "platform/runtime/AppFolder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/runtime/MainLoop.h"

namespace fw {

namespace fs = std::filesystem;

namespace {
std::shared_ptr<AppFolder>& installedFolder() {
    static std::shared_ptr<AppFolder> folder;
    return folder;
}

// A folder or a failed lookup gives nullopt rather than an exception, while an empty file gives an
// empty vector.
std::optional<AppFolder::Bytes> readFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    AppFolder::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}
}  // namespace

AppFolder::AppFolder(fs::path root) : root_(std::move(root)) {}

fs::path AppFolder::resolve(const std::string& relative) const {
    fs::path rel(relative);
    if (relative.empty() || rel.is_absolute() || rel.has_root_name()) {
        throw std::invalid_argument("AppFolder: not a relative path inside the application folder");
    }
    // Compares whole parts, so "a/../b" is refused but "a..b/c" passes.
    for (const auto& part : rel) {
        if (part == "..") {
            throw std::invalid_argument("AppFolder: a path may not leave the application folder");
        }
    }
    return root_ / rel;
}

bool AppFolder::exists(const std::string& relative) const {
    std::error_code ec;
    return fs::exists(resolve(relative), ec);
}

std::optional<AppFolder::Bytes> AppFolder::readBytes(const std::string& relative) const {
    return readFile(resolve(relative));
}

std::optional<std::string> AppFolder::readText(const std::string& relative) const {
    auto bytes = readBytes(relative);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::uint64_t AppFolder::readAsync(const std::string& relative, MainLoop& loop, ReadDone done) const {
    fs::path file = resolve(relative);  // misuse throws here, at the call
    // The task owns a copy of the path and does not capture this, so it does not need the folder
    // object to outlive it.
    return loop.post([file, done = std::move(done)] { done(readFile(file)); });
}

AppFolder& AppFolder::instance() {
    auto& folder = installedFolder();
    if (!folder) {
        throw std::logic_error("AppFolder::instance: no application folder installed");
    }
    return *folder;
}

void AppFolder::setInstance(std::shared_ptr<AppFolder> folder) {
    installedFolder() = std::move(folder);
}

}  // namespace fw
