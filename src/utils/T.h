#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "utils/TranslationSet.h"

namespace zindo {

// The story mode's translator: chooses a language by the device (no forcing in a story build) and
// answers lookups from the story set of tables.
class T {
public:
    static inline const std::vector<std::string> LANGUAGES = {"fr", "en",    "es",    "de", "it", "pt", "ru",
                                                              "zh", "zh-CN", "zh-TW", "ko", "ja", "pl", "cs"};
    static inline const std::string DEFAULT_LANGUAGE = "en";

    T(const T&) = delete;
    T& operator=(const T&) = delete;

    static T& instance();

    // Keeps the set of tables and chooses the forced language or else the device's.
    void init(TranslationSet embeddedData, const std::optional<std::string>& forcedLanguage = std::nullopt);
    const std::string& userLanguage() const { return userLanguage_; }
    // A code outside LANGUAGES becomes "en"; an accepted code is kept as given ("zh-CN" stays "zh-CN")
    // and reads the Chinese table for "zh", "zh-CN" and "zh-TW".
    void setUserLanguage(const std::string& language);

    // The text of the key in the current table, whatever the case of the asked key. A key the table lacks
    // is taken from the English table; a key in neither gives the key upper-cased.
    std::string trans(std::string_view tag) const;

    // Where the device's language comes from when no language is forced; by default the platform's device
    // facts (fw::Device::instance()).
    void setDeviceLanguageSource(std::function<std::string()> source) { deviceLanguage_ = std::move(source); }

private:
    T() = default;
    nlohmann::json loadTable(const std::string& code) const;

    TranslationSet embeddedData_;
    std::string userLanguage_ = DEFAULT_LANGUAGE;
    nlohmann::json texts_ = nlohmann::json::object();
    nlohmann::json english_ = nlohmann::json::object();
    std::function<std::string()> deviceLanguage_;
};

}  // namespace zindo
