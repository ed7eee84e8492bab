#include "platform/runtime/SharedObject.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fw {

namespace fs = std::filesystem;

namespace {

enum class ReadResult { Missing, Good, Bad };

ReadResult readObject(const fs::path& file, nlohmann::json& out, std::string& why) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        return ReadResult::Missing;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return ReadResult::Bad;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto parsed = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (parsed.is_discarded()) {
        why = "is not valid JSON";
        return ReadResult::Bad;
    }
    if (!parsed.is_object()) {
        why = "does not hold a JSON object";
        return ReadResult::Bad;
    }
    out = std::move(parsed);
    return ReadResult::Good;
}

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

void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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
    if (!data_.is_object()) {
        data_ = nlohmann::json::object();
    }
    return data_;
}

fs::path SharedObject::setAside(const fs::path& bad) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path target = bad;
        target += ".corrupt-" + std::to_string(n);
        if (!fs::exists(target, ec)) {
            fs::rename(bad, target, ec);
            return ec ? fs::path() : target;
        }
    }
}

void SharedObject::load() {
    std::error_code ec;
    // A temp file left behind is a flush that never reached its rename: the current file is still the truth.
    fs::remove(tempPath(), ec);

    std::string why;
    nlohmann::json value;
    std::string report;
    ReadResult current = readObject(path_, value, why);
    if (current == ReadResult::Good) {
        data_ = std::move(value);
        return;
    }
    if (current == ReadResult::Bad) {
        fs::path aside = setAside(path_);
        report = path_.filename().string() + " " + why + "; set aside as " +
                 (aside.empty() ? std::string("(could not be moved)") : aside.filename().string());
    }
    ReadResult kept = readObject(backupPath(), value, why);
    if (kept == ReadResult::Good) {
        data_ = std::move(value);
        if (current == ReadResult::Missing) {
            report = path_.filename().string() + " is missing";
        }
        report += "; restored from " + backupPath().filename().string();
    } else {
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

FlushStatus SharedObject::flush(std::size_t minDiskSpace) {
    if (!data_.is_object()) {
        throw StorageError("storage object " + name_ + ": data is not a JSON object");
    }
    const std::string text = data_.dump();
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        throw StorageError("storage object " + name_ + ": cannot create its folder: " + ec.message());
    }
    auto space = fs::space(folder_, ec);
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

    // Keep the current copy: a hard link costs nothing and leaves no moment without a current file.
    if (fs::exists(path_, ec)) {
        const fs::path backup = backupPath();
        fs::remove(backup, ec);
        fs::create_hard_link(path_, backup, ec);
        if (ec) {
            fs::copy_file(path_, backup, fs::copy_options::overwrite_existing, ec);
        }
    }
    fs::rename(temp, path_, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw StorageError("storage object " + name_ + ": cannot replace " + path_.filename().string());
    }
    syncFolder(folder_);
    return FlushStatus::Flushed;
}

void SharedObject::clear() {
    data_ = nlohmann::json::object();
    std::error_code ec;
    fs::remove(path_, ec);
    fs::remove(backupPath(), ec);
    fs::remove(tempPath(), ec);
    syncFolder(folder_);
}

}  // namespace fw
