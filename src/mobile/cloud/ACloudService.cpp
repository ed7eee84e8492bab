/*
 * Default cloud storage that keeps nothing: saves and deletes do nothing, reads give an empty
 * object.
 */
#include "mobile/cloud/ACloudService.h"

namespace zindo {

void ACloudService::saveData(const nlohmann::json&, const std::string&) {}

nlohmann::json ACloudService::getData(const std::string&) {
    return nlohmann::json::object();
}

void ACloudService::deleteData(const std::string&) {}

}  // namespace zindo
