#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace zindo {

// One change to the player's record: the key to set, its new value, and whether to save right after.
class UpdateRequest {
public:
    UpdateRequest(std::string propertyName, nlohmann::json value, bool save = false);

    const std::string& getPropertyName() const { return propertyName_; }
    const nlohmann::json& getValue() const { return value_; }
    bool getSave() const { return save_; }

private:
    std::string propertyName_;
    nlohmann::json value_;
    bool save_;
};

}  // namespace zindo
