/*
 * Keeps a JSON object in memory and on disk as a current file plus a backup of the one before.
 * Construction runs load(), which takes the current file, else the backup, else an empty object,
 * and moves unusable files aside under numbered names. flush() writes and syncs a temporary file,
 * makes the current file the backup, then renames the temporary over the current one. That order
 * leaves a complete file to load if a run stops midway. Changes made through data() stay in memory
 * until flush() is called.
 */
#include "platform/runtime/SharedObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/JsonText.h"

namespace fw {

namespace fs = std::filesystem;

namespace {

// Missing is kept apart from Bad because an absent file is normal for a new object, while a bad
// one is moved aside and reported.
enum class ReadResult { Missing, Good, Bad };

// Reads a storage file without following a symbolic link and without blocking on anything that is not a
// plain file. `repaired` counts the invalid UTF-8 sequences that had to be replaced.
ReadResult readObject(const fs::path& file, nlohmann::json& out, std::string& why, std::size_t& repaired) {
    repaired = 0;
    // lstat looks at the entry itself, so a link is seen as a link. Only ENOENT counts as Missing;
    // a permission error, for example, is Bad.
    struct stat link {};
    if (::lstat(file.c_str(), &link) != 0) {
        if (errno == ENOENT) {
            return ReadResult::Missing;
        }
        why = std::string("cannot be examined: ") + std::strerror(errno);
        return ReadResult::Bad;
    }
    if (S_ISLNK(link.st_mode)) {
        why = "is a symbolic link";
        return ReadResult::Bad;
    }
    if (!S_ISREG(link.st_mode)) {
        why = "is not a plain file";
        return ReadResult::Bad;
    }
    // The entry may change after lstat: O_NOFOLLOW refuses a link put there since, O_NONBLOCK
    // keeps a FIFO from hanging the open, and the fstat below checks the file really opened.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return ReadResult::Bad;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = "is not a plain file";
        return ReadResult::Bad;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > SharedObject::MAX_FILE_BYTES) {
        ::close(fd);
        why = "is larger than " + std::to_string(SharedObject::MAX_FILE_BYTES) + " bytes";
        return ReadResult::Bad;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            why = std::string("cannot be read: ") + std::strerror(errno);
            return ReadResult::Bad;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        // The size is checked again while reading, since the file may grow after fstat.
        if (text.size() > SharedObject::MAX_FILE_BYTES) {
            ::close(fd);
            why = "is larger than " + std::to_string(SharedObject::MAX_FILE_BYTES) + " bytes";
            return ReadResult::Bad;
        }
    }
    ::close(fd);
    // Repair comes before parsing, so that damaged bytes inside a text need not cost the whole
    // file.
    repaired = JsonText::repair(text);
    auto parsed = JsonText::tryParse(text, &why);
    if (!parsed) {
        return ReadResult::Bad;
    }
    if (!parsed->is_object()) {
        why = "does not hold a JSON object";
        return ReadResult::Bad;
    }
    out = std::move(*parsed);
    return ReadResult::Good;
}

// write() may take fewer bytes than asked, so the rest is sent in further rounds: if 4 of 10 bytes
// go out, the next call sends 6 from offset 4. The caller keeps ownership of the descriptor, also
// when this throws.
void writeAll(int fd, const std::string& text, const fs::path& file) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw StorageError("cannot write " + file.filename().string() + ": " + std::strerror(errno));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Syncing a file does not cover its folder entry, so renames and removals need this step to last
// through a power cut. It is best effort: a failure is not reported.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The link itself is examined, not its target, so a link gives false, as does a missing file.
bool isPlainFile(const fs::path& file) {
    std::error_code ec;
    return fs::symlink_status(file, ec).type() == fs::file_type::regular;
}

// The numbers N of the files "<bad>.corrupt-N" in the folder.
std::vector<long> setAsideNumbers(const fs::path& bad) {
    std::vector<long> numbers;
    const std::string prefix = bad.filename().string() + ".corrupt-";
    std::error_code ec;
    for (fs::directory_iterator it(bad.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // At most nine digits are accepted, so std::stol cannot overflow. For "save.json", the
        // name "save.json.corrupt-12" gives 12, while an empty or non-digit ending is skipped.
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 9) {
            continue;
        }
        const std::string digits = name.substr(prefix.size());
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            numbers.push_back(std::stol(digits));
        }
    }
    // Directory order is unspecified; sorting as numbers puts 10 after 9, so callers find the
    // newest copy last.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

fs::path setAsidePath(const fs::path& bad, long n) {
    fs::path target = bad;
    target += ".corrupt-" + std::to_string(n);
    return target;
}

}  // namespace

SharedObject::SharedObject(std::string name, fs::path folder)
    : name_(std::move(name)), folder_(std::move(folder)), path_(folder_ / (name_ + ".json")) {
    load();
}

fs::path SharedObject::backupPath() const {
    return folder_ / (name_ + ".json.bak");
}

fs::path SharedObject::tempPath() const {
    return folder_ / (name_ + ".json.tmp");
}

nlohmann::json& SharedObject::data() {
    // Anything but an object is replaced by an empty one, so callers can index by key. The
    // reference still lets them assign another type, which flush() refuses.
    if (!data_.is_object()) {
        data_ = nlohmann::json::object();
    }
    return data_;
}

fs::path SharedObject::setAside(const fs::path& bad) {
    // The newest copy takes the next number, the oldest beyond the last few go.
    const auto numbers = setAsideNumbers(bad);
    // Numbers 2, 3 and 5 give 6: gaps are not refilled, so a higher number means a later copy.
    const long next = numbers.empty() ? 1 : numbers.back() + 1;
    const fs::path target = setAsidePath(bad, next);
    std::error_code ec;
    fs::rename(bad, target, ec);  // a symbolic link is moved itself, never what it points to
    if (ec) {
        // An empty path tells load() that the bad file is still in its place.
        return {};
    }
    const auto kept = setAsideNumbers(bad);
    // The limit is added to i rather than subtracted from the size, which would wrap for a short
    // list. With a limit of 3 and five copies, indexes 0 and 1, the oldest, are removed.
    for (std::size_t i = 0; i + KEPT_CORRUPT_FILES < kept.size(); ++i) {
        fs::remove(setAsidePath(bad, kept[i]), ec);
    }
    return target;
}

// Reads the backup without touching data_ or the report; `why` is written only when there is no
// usable copy.
std::optional<nlohmann::json> SharedObject::readKeptCopy(std::string* why) const {
    nlohmann::json value;
    std::string reason;
    std::size_t repaired = 0;
    const ReadResult result = readObject(backupPath(), value, reason, repaired);
    if (result == ReadResult::Good) {
        return value;
    }
    if (why) {
        *why = result == ReadResult::Missing ? "is missing" : reason;
    }
    return std::nullopt;
}

void SharedObject::load() {
    std::error_code ec;
    // A temp file left behind is a flush that never reached its rename: the current file is still the truth.
    fs::remove(tempPath(), ec);

    std::string why;
    nlohmann::json value;
    std::string report;
    std::size_t repaired = 0;
    ReadResult current = readObject(path_, value, why, repaired);
    if (current == ReadResult::Good) {
        data_ = std::move(value);
        if (repaired > 0) {
            report_ = "storage object " + name_ + ": " + path_.filename().string() + " held " +
                      std::to_string(repaired) + " invalid UTF-8 sequence(s); replaced";
        }
        // A good current file ends the load here, so the backup is not even read.
        return;
    }
    if (current == ReadResult::Bad) {
        fs::path aside = setAside(path_);
        report = path_.filename().string() + " " + why + "; set aside as " +
                 (aside.empty() ? std::string("(could not be moved)") : aside.filename().string());
    }
    // The backup is tried both when the current file is missing and when it was bad.
    ReadResult kept = readObject(backupPath(), value, why, repaired);
    if (kept == ReadResult::Good) {
        data_ = std::move(value);
        if (current == ReadResult::Missing) {
            report = path_.filename().string() + " is missing";
        }
        report += "; restored from " + backupPath().filename().string();
        if (repaired > 0) {
            report += " (" + std::to_string(repaired) + " invalid UTF-8 sequence(s) replaced)";
        }
    } else {
        // With both files missing the report stays empty, so a brand-new object starts without any
        // message.
        data_ = nlohmann::json::object();
        if (kept == ReadResult::Bad) {
            fs::path aside = setAside(backupPath());
            report += (report.empty() ? "" : "; ") + backupPath().filename().string() + " " + why +
                      "; set aside as " +
                      (aside.empty() ? std::string("(could not be moved)") : aside.filename().string());
        }
        if (!report.empty()) {
            report += "; started empty";
        }
    }
    if (!report.empty()) {
        report_ = "storage object " + name_ + ": " + report;
    }
}

// Returns Pending when the disk is too full, with nothing written and the data still in memory for
// a later try; other failures throw StorageError.
FlushStatus SharedObject::flush(std::size_t minDiskSpace) {
    if (!data_.is_object()) {
        throw StorageError("storage object " + name_ + ": data is not a JSON object");
    }
    const std::string text = JsonText::dump(data_);
    if (text.size() > MAX_FILE_BYTES) {
        // It could never be read back: refused, the files on disk stay as they are.
        throw StorageError("storage object " + name_ + ": " + std::to_string(text.size()) +
                           " bytes is more than a storage file may hold");
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        throw StorageError("storage object " + name_ + ": cannot create its folder: " + ec.message());
    }
    auto space = fs::space(folder_, ec);
    // The new text must fit on top of the reserve: with a reserve of 1000 and 200 bytes of text,
    // 1199 available bytes give Pending and 1200 go ahead. If the space cannot be measured, the
    // write is tried anyway.
    if (!ec && space.available < static_cast<std::uintmax_t>(minDiskSpace) + text.size()) {
        return FlushStatus::Pending;
    }

    const fs::path temp = tempPath();
    // A leftover (or a link planted at the name) is taken away; the temporary file is made exclusively.
    fs::remove(temp, ec);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw StorageError("storage object " + name_ + ": cannot create " + temp.filename().string() + ": " +
                           std::strerror(errno));
    }
    try {
        writeAll(fd, text, temp);
        // The contents must reach the disk before the rename below, or a power cut could leave the
        // current name on an incomplete file.
        if (::fsync(fd) != 0) {
            throw StorageError("storage object " + name_ + ": cannot sync " + temp.filename().string() +
                               ": " + std::strerror(errno));
        }
    } catch (...) {
        ::close(fd);
        fs::remove(temp, ec);
        throw;
    }
    ::close(fd);

    // Keep the current copy: a hard link costs nothing and leaves no moment without a current file. A
    // current file that gave nothing usable never replaces the kept copy.
    if (currentTrusted_ && isPlainFile(path_)) {
        const fs::path backup = backupPath();
        // link() fails if the name exists, so the old backup goes first; a file system without
        // hard links gets a plain copy instead.
        fs::remove(backup, ec);
        if (::link(path_.c_str(), backup.c_str()) != 0) {
            fs::copy_file(path_, backup, fs::copy_options::overwrite_existing, ec);
        }
    }
    // The temporary file is in the same folder, so the rename stays on one file system and swaps
    // the file in one step.
    fs::rename(temp, path_, ec);  // replaces whatever is there, a link included
    if (ec) {
        fs::remove(temp, ec);
        throw StorageError("storage object " + name_ + ": cannot replace " + path_.filename().string());
    }
    currentTrusted_ = true;
    syncFolder(folder_);
    return FlushStatus::Flushed;
}

void SharedObject::clear() {
    data_ = nlohmann::json::object();
    std::error_code ec;
    fs::remove(path_, ec);
    // The backup goes too, otherwise the next load() would bring the cleared data back from it.
    // Copies set aside earlier stay.
    fs::remove(backupPath(), ec);
    fs::remove(tempPath(), ec);
    syncFolder(folder_);
}

}  // namespace fw
