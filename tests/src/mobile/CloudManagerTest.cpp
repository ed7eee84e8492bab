/*
 * Checks that CloudManager passes each call on to the service held in its cloudService pointer,
 * and that it still answers when the service stores nothing or none is set. A recording service
 * logs the calls in order and keeps the records, so one test can compare both the data returned
 * and the exact names that reached the service.
 */
#include "mobile/cloud/CloudManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zindo {
namespace {

// A service that keeps its records in memory and writes down what it was asked.
class MemoryCloud : public ACloudService {
public:
    void init() override { calls.push_back("init"); }
    void saveData(const nlohmann::json& data, const std::string& name) override {
        calls.push_back("save " + name);
        records[name] = data;
    }
    nlohmann::json getData(const std::string& name) override {
        calls.push_back("get " + name);
        auto it = records.find(name);
        // An unknown name gives an empty object, not a null value, which would not compare equal
        // to json::object(). Using find also keeps a read from creating a record.
        return it == records.end() ? nlohmann::json::object() : it->second;
    }
    void deleteData(const std::string& name) override {
        calls.push_back("delete " + name);
        records.erase(name);
    }
    std::vector<std::string> calls;
    std::map<std::string, nlohmann::json> records;
};

TEST(CloudManagerTest, TheBaseServiceKeepsNothing) {
    CloudManager cloud;
    cloud.cloudService = std::make_shared<ACloudService>();
    cloud.init();
    for (const char* name : {"defaultName", "progressData", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cloud.getData(name), nlohmann::json::object());
        cloud.saveData({{"world", 2}}, name);
        EXPECT_EQ(cloud.getData(name), nlohmann::json::object());
        cloud.deleteData(name);
    }
}

TEST(CloudManagerTest, ForwardsEveryCallWithItsNameAndTheDefaultName) {
    auto service = std::make_shared<MemoryCloud>();
    CloudManager cloud;
    // The test keeps its own pointer to the same service so it can read the call log afterwards.
    cloud.cloudService = service;
    cloud.init();
    cloud.saveData({{"stars", 12}}, "progressData");
    EXPECT_EQ(cloud.getData("progressData"), (nlohmann::json{{"stars", 12}}));
    cloud.saveData({{"a", 1}});
    EXPECT_EQ(cloud.getData(), (nlohmann::json{{"a", 1}}));
    cloud.deleteData();
    EXPECT_EQ(cloud.getData(), nlohmann::json::object());
    // Reads are logged too, so another getData above needs its own entry here. Calls made without
    // a name must arrive as "defaultName".
    EXPECT_EQ(service->calls,
              (std::vector<std::string>{"init", "save progressData", "get progressData", "save defaultName",
                                        "get defaultName", "delete defaultName", "get defaultName"}));
}

TEST(CloudManagerTest, BeforeAServiceIsSetNothingIsKept) {
    CloudManager cloud;
    EXPECT_NO_THROW(cloud.init());
    EXPECT_NO_THROW(cloud.saveData({{"a", 1}}));
    EXPECT_EQ(cloud.getData(), nlohmann::json::object());
    EXPECT_NO_THROW(cloud.deleteData());
}

}  // namespace
}  // namespace zindo
