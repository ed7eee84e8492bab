#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zindo {

// A cloud save service keeping named records. The base keeps nothing: a concrete service derives from it
// and overrides all four operations.
class ACloudService {
public:
    static inline const std::string DEFAULT_NAME = "defaultName";

    virtual ~ACloudService() = default;

    virtual void init() {}
    virtual void saveData(const nlohmann::json& data, const std::string& propertyName = DEFAULT_NAME);
    // The record stored under the name; the base answers a new empty record.
    virtual nlohmann::json getData(const std::string& propertyName = DEFAULT_NAME);
    virtual void deleteData(const std::string& propertyName = DEFAULT_NAME);
};

}  // namespace zindo
