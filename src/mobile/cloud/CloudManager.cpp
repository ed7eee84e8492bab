/*
 * Forwards the record calls to whichever cloud service is set. The pointer is tested on each call,
 * so without a service init, save and delete do nothing and a read gives an empty JSON object.
 */
#include "mobile/cloud/CloudManager.h"

namespace zindo {

void CloudManager::init() {
    if (cloudService) {
        cloudService->init();
    }
}

nlohmann::json CloudManager::getData(const std::string& propertyName) {
    return cloudService ? cloudService->getData(propertyName) : nlohmann::json::object();
}

void CloudManager::saveData(const nlohmann::json& data, const std::string& propertyName) {
    if (cloudService) {
        cloudService->saveData(data, propertyName);
    }
}

void CloudManager::deleteData(const std::string& propertyName) {
    if (cloudService) {
        cloudService->deleteData(propertyName);
    }
}

}  // namespace zindo
