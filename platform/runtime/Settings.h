#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fw {

// Keys and ids by role (ad publisher key, push keys, store ids, addresses...), read from a JSON file whose
// top level is an object of role -> text. Every role is empty by default. Values are secrets or
// deployment facts: nothing here ever writes a value to a log or an error message.
class Settings {
public:
    Settings() = default;

    // Throws std::runtime_error naming the file (and the role, never the value) when it cannot be used.
    static Settings load(const std::filesystem::path& file);
    static Settings fromJsonText(const std::string& text, const std::string& origin = "settings");

    const std::string& get(const std::string& role) const;  // "" when not set
    bool has(const std::string& role) const;
    void set(const std::string& role, std::string value);
    std::vector<std::string> roles() const;

    static Settings& instance();  // the application's
    static void setInstance(Settings settings);

private:
    std::map<std::string, std::string> values_;
};

}  // namespace fw
