/*
 * Tries the given file names in order, wraps the first handle that opens and looks functions up
 * through it. The loader's reasons are gathered along the way and thrown together only if every
 * name fails.
 */
#include "platform/runtime/SharedLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace fw {

SharedLibrary::SharedLibrary(void* handle, std::string fileName)
    : handle_(handle), fileName_(std::move(fileName)) {}

std::shared_ptr<SharedLibrary> SharedLibrary::open(const std::vector<std::string>& fileNames) {
    if (fileNames.empty()) {
        throw std::runtime_error("No library file name to open");
    }
    std::string reasons;
    for (const auto& name : fileNames) {
        // Only bare file names: the loader searches the system's library folders, never the working one.
        if (name.empty() || name.find('/') != std::string::npos) {
            throw std::runtime_error("\"" + name + "\" is not a library file name");
        }
        // RTLD_NOW makes an unresolved function fail here rather than at its first call;
        // RTLD_LOCAL keeps the library's symbols out of the lookups of libraries opened later.
        void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) {
            // The constructor is private, so std::make_shared could not call it.
            return std::shared_ptr<SharedLibrary>(new SharedLibrary(handle, name));
        }
        // Reading the message also clears it, so it is fetched once per failure.
        const char* why = ::dlerror();
        reasons += (reasons.empty() ? "" : "; ") + std::string(why != nullptr ? why : name + ": not found");
    }
    throw std::runtime_error("Cannot open the library: " + reasons);
}

void* SharedLibrary::address(const char* name) const {
    ::dlerror();
    void* symbol = ::dlsym(handle_, name);
    if (symbol == nullptr) {
        throw std::runtime_error(fileName_ + " has no function \"" + name + "\"");
    }
    return symbol;
}

}  // namespace fw
