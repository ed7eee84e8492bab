/*
 * Keeps one event's name, data and time as given, and answers key lookups with copies, so a caller
 * can't alter the record.
 */
#include "utils/logger/LogEvent.h"

namespace zindo {

LogEvent::LogEvent(std::string name, nlohmann::json data, std::int32_t time)
    : name_(std::move(name)), data_(std::move(data)), time_(time) {}

nlohmann::json LogEvent::getProperty(const std::string& name) const {
    if (!data_.is_object()) {
        return nullptr;
    }
    auto it = data_.find(name);
    return it == data_.end() ? nlohmann::json(nullptr) : *it;
}

}  // namespace zindo
