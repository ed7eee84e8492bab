#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "mobile/cloud/ACloudService.h"

namespace zindo {

// The facade a store keeps its records through. Its owner sets `cloudService` before the first call; until
// then the calls keep nothing and getData answers an empty record.
class CloudManager {
public:
    std::shared_ptr<ACloudService> cloudService;

    void init();
    nlohmann::json getData(const std::string& propertyName = ACloudService::DEFAULT_NAME);
    void saveData(const nlohmann::json& data, const std::string& propertyName = ACloudService::DEFAULT_NAME);
    void deleteData(const std::string& propertyName = ACloudService::DEFAULT_NAME);
};

}  // namespace zindo
