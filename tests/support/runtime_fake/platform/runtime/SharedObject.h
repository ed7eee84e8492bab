#pragma once
// In-memory stand-in for the runtime's storage object, with the agreed signatures (see TimeSource.h).
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace fw {

enum class FlushStatus { Flushed, Pending };

class SharedObject {
public:
    SharedObject(std::string name, nlohmann::json* disk) : name_(std::move(name)), disk_(disk) {
        if (disk_->is_object()) {
            data_ = *disk_;
        }
    }
    const std::string& name() const { return name_; }
    nlohmann::json& data() { return data_; }
    FlushStatus flush(std::size_t minDiskSpace = 0);
    void clear() {
        data_ = nlohmann::json::object();
        *disk_ = nullptr;
    }
    const std::optional<std::string>& recoveryReport() const { return report_; }

    // Stand-in only: a switch that makes flushes fail.
    static bool& failFlushes() {
        static bool fail = false;
        return fail;
    }

private:
    std::string name_;
    nlohmann::json data_ = nlohmann::json::object();
    nlohmann::json* disk_;
    std::optional<std::string> report_;
};

}  // namespace fw
