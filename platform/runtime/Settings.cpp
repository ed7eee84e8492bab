/*
 * Parses a flat JSON object into a map from role to text and answers lookups from it. load() only
 * reads the file; fromJsonText() does the checking and builds the result. The shared instance is
 * empty until set() or setInstance() fills it.
 */
#include "platform/runtime/Settings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include "platform/core/JsonText.h"

namespace fw {

namespace {
Settings& installed() {
    static Settings settings;
    return settings;
}
}  // namespace

Settings Settings::fromJsonText(const std::string& text, const std::string& origin) {
    auto parsed = JsonText::parseOrDiscarded(text);
    if (parsed.is_discarded() || !parsed.is_object()) {
        throw std::runtime_error(origin + ": not a JSON object of role -> text");
    }
    Settings settings;
    for (auto& [role, value] : parsed.items()) {
        if (value.is_string()) {
            settings.values_[role] = value.get<std::string>();
        } else if (value.is_number_integer()) {
            // A whole number is kept as its JSON text, so an unquoted 12345 reads back as "12345";
            // fractions, booleans, null and nested values are refused.
            settings.values_[role] = value.dump();
        } else {
            throw std::runtime_error(origin + ": the role \"" + role + "\" must be a text");
        }
    }
    return settings;
}

Settings Settings::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot be read");
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return fromJsonText(buffer.str(), file.string());
}

const std::string& Settings::get(const std::string& role) const {
    // The static string gives a missing role something to refer to; has() tells it from a role set
    // to "".
    static const std::string empty;
    auto it = values_.find(role);
    return it == values_.end() ? empty : it->second;
}

bool Settings::has(const std::string& role) const {
    return values_.count(role) > 0;
}

void Settings::set(const std::string& role, std::string value) {
    values_[role] = std::move(value);
}

std::vector<std::string> Settings::roles() const {
    std::vector<std::string> out;
    for (auto& [role, value] : values_) {
        out.push_back(role);
    }
    return out;
}

Settings& Settings::instance() {
    return installed();
}

void Settings::setInstance(Settings settings) {
    // The contents are replaced in place: a reference from instance() stays valid, but one from
    // get() must not be kept across this call.
    installed() = std::move(settings);
}

}  // namespace fw
