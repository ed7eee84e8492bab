#include "UserParams.h"

#include <stdexcept>

namespace zindo::story {

UserParams::UserParams(bool sound, std::string language, bool userConnected)
    : _sound(sound), _language(std::move(language)), _userConnected(userConnected) {}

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
        _language = value.get<std::string>();
        return;
    }
    if (!value.is_boolean()) {
        throw std::invalid_argument("The param " + name + " takes a Boolean");
    }
    (name == "sound" ? _sound : _userConnected) = value.get<bool>();
}

nlohmann::json UserParams::toJson() const {
    return {{"sound", _sound}, {"language", _language}, {"userConnected", _userConnected}};
}

UserParams UserParams::fromJson(const nlohmann::json& value) {
    UserParams params;
    if (!value.is_object()) {
        return params;
    }
    if (const auto it = value.find("sound"); it != value.end() && it->is_boolean()) {
        params._sound = it->get<bool>();
    }
    if (const auto it = value.find("language"); it != value.end() && it->is_string()) {
        params._language = it->get<std::string>();
    }
    if (const auto it = value.find("userConnected"); it != value.end() && it->is_boolean()) {
        params._userConnected = it->get<bool>();
    }
    return params;
}

}  // namespace zindo::story
