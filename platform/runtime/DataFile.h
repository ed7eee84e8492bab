#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// Files of the player's data folder, opened without following symbolic links. Whatever sits at a name
// the program writes (a link planted to another file, a fifo, a folder) is never written through: a link
// is removed and a fresh private file (0600) made in its place; anything else that is not a regular file
// is refused. Whole-file writes go through an exclusive temporary file and a rename, so a reader never
// sees half a file and the rename replaces (never follows) a link at the name.
class DataFile {
public:
    // Opens `file` for writing, appending or truncating; answers the descriptor (close-on-exec) or -1
    // with errno set. A symbolic link at `file` is removed first (reported in the log).
    static int openForWriting(const std::filesystem::path& file, bool append);
    // Appends `text` to `file` (made when missing); false when it cannot be written whole.
    static bool append(const std::filesystem::path& file, std::string_view text);
    // Replaces `file` with `bytes` (temporary file in the same folder, synced, renamed over the name);
    // false when it cannot (the old file, if any, is left as it was).
    static bool replace(const std::filesystem::path& file, std::string_view bytes);
    // The whole of a regular file, read without following a link; nullopt when missing, a link, not a
    // regular file, larger than `maxBytes` or unreadable.
    static std::optional<std::string> read(const std::filesystem::path& file,
                                           std::size_t maxBytes = 64u * 1024u * 1024u);
    // Writes all of `text` to the descriptor (retrying short writes); false on an error.
    static bool writeAll(int fd, std::string_view text);
};

}  // namespace fw
