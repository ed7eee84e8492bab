#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace zindo {

// The record of one logged event: its name, its parameters and when it was made (milliseconds since the
// application started, as a 32-bit value).
class LogEvent {
public:
    LogEvent(std::string name, nlohmann::json data, std::int32_t time);
    virtual ~LogEvent() = default;

    const std::string& getName() const { return name_; }
    const nlohmann::json& getData() const { return data_; }
    std::int32_t getTime() const { return time_; }
    // The value of the data's own key, or null when the data has no such key.
    nlohmann::json getProperty(const std::string& name) const;

private:
    std::string name_;
    nlohmann::json data_;
    std::int32_t time_;
};

}  // namespace zindo
