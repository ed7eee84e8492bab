#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "utils/TranslationSet.h"

namespace zindo {

// The translation lookup of the edition: the current language and its table.
class Trad {
public:
    static inline const std::vector<std::string> DEFAULT_AVAILABLE_LANGUAGES = {
        "fr", "en", "es", "de", "it", "pt", "ru", "zh", "zh-CN", "zh-TW", "ko", "ja"};
    static inline const std::string DEFAULT_LANGUAGE = "fr";

    Trad(const Trad&) = delete;
    Trad& operator=(const Trad&) = delete;

    static Trad& instance();
    static const std::vector<std::string>& languages() { return DEFAULT_AVAILABLE_LANGUAGES; }

    // Keeps the set of tables, chooses the forced language or else the device's, and loads its table.
    // A table that is not a JSON object of texts throws std::runtime_error naming the member.
    void init(TranslationSet embeddedData, const std::optional<std::string>& forcedLanguage = std::nullopt);
    // The text of the key, the key being upper-cased first; a missing key gives the upper-cased key.
    std::string trans(std::string_view tag) const;
    // "zh-CN" and "zh-TW" become "zh", a code outside the accepted ones becomes "fr"; the table is
    // reloaded only when the choice changed.
    void setLanguage(const std::string& language);
    void loadTexts();

    const std::string& userLanguage() const { return userLanguage_; }
    const std::vector<std::string>& availableLanguages() const { return availableLanguages_; }
    void setAvailableLanguages(std::vector<std::string> codes) { availableLanguages_ = std::move(codes); }

    // Where the device's language comes from when no language is forced; by default the platform's device
    // facts (fw::Device::instance()).
    void setDeviceLanguageSource(std::function<std::string()> source) { deviceLanguage_ = std::move(source); }

    // How many times a table has been parsed (lets callers see that a language change reloaded nothing).
    int loadCount() const { return loadCount_; }

private:
    Trad() = default;

    std::vector<std::string> availableLanguages_ = DEFAULT_AVAILABLE_LANGUAGES;
    TranslationSet embeddedData_;
    std::string userLanguage_;
    nlohmann::json texts_ = nlohmann::json::object();
    std::function<std::string()> deviceLanguage_;
    int loadCount_ = 0;
};

}  // namespace zindo
