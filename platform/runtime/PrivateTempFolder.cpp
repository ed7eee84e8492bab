/*
 * Ties a temporary folder to an object's life: the constructor makes it and the destructor removes
 * it.
 */
#include "platform/runtime/PrivateTempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace fw {

PrivateTempFolder::PrivateTempFolder(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        base = "/tmp";
    }
    const std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp writes the unique part over the six X characters in place, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary data folder in " + base.string() + ": " +
                                 std::strerror(errno));
    }
    path_ = name.data();
}

PrivateTempFolder::~PrivateTempFolder() {
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace fw
