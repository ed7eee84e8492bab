/*
 * Holds the story settings, changes them by name and converts them to and from JSON. Reading
 * stored settings is lenient and falls back to defaults, while setting by name is strict and
 * throws.
 */
#include "UserParams.h"

#include <stdexcept>

namespace zindo::story {

UserParams::UserParams(bool sound, std::string language, bool userConnected)
    : sound_(sound), language_(std::move(language)), userConnected_(userConnected) {}

bool UserParams::has(const std::string& name) {
    return name == "sound" || name == "language" || name == "userConnected";
}

void UserParams::set(const std::string& name, const nlohmann::json& value) {
    if (!has(name)) {
        throw std::invalid_argument("This param " + name + " doesn't exist");
    }
    if (name == "language") {
        if (!value.is_string()) {
            throw std::invalid_argument("The param language takes a text");
        }
        language_ = value.get<std::string>();
        return;
    }
    // The language has returned above, so the name is one of the two Booleans. A number such as 1
    // is refused, not converted.
    if (!value.is_boolean()) {
        throw std::invalid_argument("The param " + name + " takes a Boolean");
    }
    (name == "sound" ? sound_ : userConnected_) = value.get<bool>();
}

// User compares this with the stored value, so a field added here makes older stored settings be
// rewritten.
nlohmann::json UserParams::toJson() const {
    return {{"sound", sound_}, {"language", language_}, {"userConnected", userConnected_}};
}

UserParams UserParams::fromJson(const nlohmann::json& value) {
    // Starts from the constructor's defaults: {"sound": 0} gives sound on, since 0 is not a
    // Boolean.
    UserParams params;
    if (!value.is_object()) {
        return params;
    }
    if (const auto it = value.find("sound"); it != value.end() && it->is_boolean()) {
        params.sound_ = it->get<bool>();
    }
    if (const auto it = value.find("language"); it != value.end() && it->is_string()) {
        params.language_ = it->get<std::string>();
    }
    if (const auto it = value.find("userConnected"); it != value.end() && it->is_boolean()) {
        params.userConnected_ = it->get<bool>();
    }
    return params;
}

}  // namespace zindo::story
