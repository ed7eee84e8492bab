/*
 * Composes the what() text once, at construction, from file, line and message.
 */
#include "platform/assets/AssetError.h"

namespace fw {

namespace {
std::string compose(const std::string& file, int line, const std::string& message) {
    std::string where = file.empty() ? std::string("<memory>") : file;
    // With 12, "a.xml" becomes "a.xml:12"; 0 or less adds nothing.
    if (line > 0) {
        where += ":" + std::to_string(line);
    }
    return where + ": " + message;
}
}  // namespace

// An empty file name stays empty in file_; only the message gets the placeholder.
AssetError::AssetError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(compose(file, line, message)), file_(file), line_(line) {}

}  // namespace fw
