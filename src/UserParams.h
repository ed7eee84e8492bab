#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zindo::story {

// The story mode's settings kept between launches: sound on or off, the language and whether the player
// once signed in to the game service.
class UserParams {
public:
    explicit UserParams(bool sound = true, std::string language = "en", bool userConnected = false);

    bool sound() const { return sound_; }
    void setSound(bool value) { sound_ = value; }
    const std::string& language() const { return language_; }
    void setLanguage(std::string value) { language_ = std::move(value); }
    bool userConnected() const { return userConnected_; }
    void setUserConnected(bool value) { userConnected_ = value; }

    // Whether `name` is one of "sound", "language", "userConnected".
    static bool has(const std::string& name);
    // Sets one parameter by name. Throws "This param " + name + " doesn't exist" for another name and
    // std::invalid_argument for a value of the wrong type; nothing changes then.
    void set(const std::string& name, const nlohmann::json& value);

    // The stored shape: {"sound", "language", "userConnected"}.
    nlohmann::json toJson() const;
    // Reads the stored shape; a missing or wrongly typed field keeps its default.
    static UserParams fromJson(const nlohmann::json& value);

private:
    bool sound_;
    std::string language_;
    bool userConnected_;
};

}  // namespace zindo::story
