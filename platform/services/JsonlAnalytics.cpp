/*
 * Turns each analytics call into one JSON object and appends it to a file as a line of its own.
 * The public methods build an object with a type and their own fields and pass it to write, which
 * stamps the time and does the appending. The session flag only decides whether endSession writes;
 * events and errors are written with or without an open session.
 */
#include "platform/services/JsonlAnalytics.h"

#include "platform/runtime/DataFile.h"
#include "platform/runtime/TimeSource.h"

namespace fw {

JsonlAnalytics::JsonlAnalytics(std::filesystem::path file, TimeSource& time)
    : file_(std::move(file)), time_(time) {}

void JsonlAnalytics::write(nlohmann::json line) {
    line["at"] = time_.epochMs();
    // ec is not read afterwards: the result of the append decides whether the line counts as lost.
    std::error_code ec;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ec);
    }
    // Replacement of invalid UTF-8 keeps one bad text from losing the line; the file is opened without
    // following a link planted at its name.
    if (!DataFile::append(file_,
                          line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n')) {
        ++writeFailures_;
    }
}

void JsonlAnalytics::startSession(const std::string& appKey) {
    sessionOpen_ = true;
    write({{"type", "sessionStart"}, {"version", version_}, {"keySet", !appKey.empty()}});
}

void JsonlAnalytics::endSession() {
    if (!sessionOpen_) {
        return;
    }
    sessionOpen_ = false;
    write({{"type", "sessionEnd"}});
}

void JsonlAnalytics::logEvent(const std::string& name, const nlohmann::json& params) {
    write({{"type", "event"},
           {"name", name},
           {"params", params.is_null() ? nlohmann::json::object() : params}});
}

void JsonlAnalytics::startTimedEvent(const std::string& name, const nlohmann::json& params) {
    // A second start under the same name replaces the first, so the duration counts from the
    // latest one.
    timedStarts_[name] = time_.timerMs();
    write({{"type", "timedStart"},
           {"name", name},
           {"params", params.is_null() ? nlohmann::json::object() : params}});
}

void JsonlAnalytics::endTimedEvent(const std::string& name, const nlohmann::json& params) {
    nlohmann::json line = {{"type", "timedEnd"},
                           {"name", name},
                           {"params", params.is_null() ? nlohmann::json::object() : params}};
    // Without a matching start the line is still written, but has no durationMs. A start at 1000
    // and an end at 3500 give 2500; erasing the entry means a repeated end carries no duration.
    auto it = timedStarts_.find(name);
    if (it != timedStarts_.end()) {
        line["durationMs"] = time_.timerMs() - it->second;
        timedStarts_.erase(it);
    }
    write(std::move(line));
}

void JsonlAnalytics::logError(const std::string& name, const std::string& message) {
    write({{"type", "error"}, {"name", name}, {"message", message}});
}

}  // namespace fw
