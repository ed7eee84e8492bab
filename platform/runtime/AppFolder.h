#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw {

class MainLoop;

// The application folder (the baked build/app tree), read only. Paths are relative, with '/' separators;
// an absolute path or one with a ".." part is misuse and throws std::invalid_argument.
class AppFolder {
public:
    using Bytes = std::vector<std::uint8_t>;
    using ReadDone = std::function<void(std::optional<Bytes>)>;

    explicit AppFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path resolve(const std::string& relative) const;

    bool exists(const std::string& relative) const;
    std::optional<Bytes> readBytes(const std::string& relative) const;
    std::optional<std::string> readText(const std::string& relative) const;

    // Reads on a later pump of the loop and hands the bytes (or nothing for a missing or unreadable file)
    // to done; never calls done from inside readAsync. Returns the loop task id, which may be cancelled.
    std::uint64_t readAsync(const std::string& relative, MainLoop& loop, ReadDone done) const;

    static AppFolder& instance();  // the application's, set by the app at start-up
    static void setInstance(std::shared_ptr<AppFolder> folder);

private:
    std::filesystem::path root_;
};

}  // namespace fw
