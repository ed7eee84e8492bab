#include "platform/runtime/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/log/LogChannel.h"

namespace fw {

namespace {

const LogChannel& log() {
    static const LogChannel channel("DataFile");
    return channel;
}

// Opens with O_NOFOLLOW and O_NONBLOCK (a fifo planted at the name must not block the program), then
// keeps the descriptor only for a regular file.
int openRegular(const std::filesystem::path& file, int flags) {
    int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) {
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    }
    return fd;
}

bool isSymlink(const std::filesystem::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

bool DataFile::writeAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

int DataFile::openForWriting(const std::filesystem::path& file, bool append) {
    const int mode = O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC);
    int fd = openRegular(file, mode);
    if (fd >= 0 || errno != ELOOP) {
        return fd;
    }
    // A link sits at the name: take the link away and make a file of our own there, exclusively, so a
    // link planted again in between is refused rather than followed.
    if (isSymlink(file) && ::unlink(file.c_str()) == 0) {
        log().warning(file.filename().string() + " was a symbolic link; replaced by a file of its own");
        return openRegular(file, mode | O_EXCL);
    }
    errno = ELOOP;
    return -1;
}

bool DataFile::append(const std::filesystem::path& file, std::string_view text) {
    const int fd = openForWriting(file, true);
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, text);
    return ::close(fd) == 0 && written;
}

bool DataFile::replace(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::string pattern = (folder / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp opens exclusively (O_EXCL) with mode 0600: a name planted in advance is never opened.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && isSymlink(file)) {
        log().warning(file.filename().string() + " was a symbolic link; replaced by a file of its own");
    }
    if (!ok || ::rename(name.data(), file.c_str()) != 0) {
        ::unlink(name.data());
        return false;
    }
    return true;
}

std::optional<std::string> DataFile::read(const std::filesystem::path& file, std::size_t maxBytes) {
    const int fd = openRegular(file, O_RDONLY);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 || text.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

}  // namespace fw
