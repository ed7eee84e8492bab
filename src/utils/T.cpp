/*
 * Answers text lookups from two tables, the user's language first and English second. init()
 * stores the set and loads English once, then setUserLanguage() fills the current table and can be
 * called again to switch. trans() only reads these parsed tables.
 */
#include "utils/T.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/JsonText.h"
#include "platform/core/Utf8.h"
#include "platform/runtime/Device.h"

namespace zindo {

T& T::instance() {
    static T t;
    return t;
}

void T::init(TranslationSet embeddedData, const std::optional<std::string>& forcedLanguage) {
    embeddedData_ = std::move(embeddedData);
    english_ = loadTable("en");
    setUserLanguage(forcedLanguage
                        ? *forcedLanguage
                        : (deviceLanguage_ ? deviceLanguage_() : fw::Device::instance().language()));
}

// Only exact codes are accepted, so "fr-FR" becomes "en". "zh-TW" stays as the user language while
// its texts come from "translations_zh".
void T::setUserLanguage(const std::string& language) {
    userLanguage_ = std::find(LANGUAGES.begin(), LANGUAGES.end(), language) != LANGUAGES.end()
                        ? language
                        : DEFAULT_LANGUAGE;
    const std::string file = (userLanguage_ == "zh-CN" || userLanguage_ == "zh-TW") ? "zh" : userLanguage_;
    texts_ = loadTable(file);
}

nlohmann::json T::loadTable(const std::string& code) const {
    const std::string member = "translations_" + code;
    const std::string* text = embeddedData_.find(member);
    if (text == nullptr) {
        // A language whose table is not supplied reads through the English fallback.
        return nlohmann::json::object();
    }
    const std::string origin = embeddedData_.originOf(member);
    nlohmann::json table = fw::JsonText::parseOrDiscarded(*text);
    if (table.is_discarded() || !table.is_object()) {
        throw std::runtime_error("story translation table " + origin + " is not a JSON object");
    }
    // Checking every value now lets trans() read any entry as a string without a type error.
    for (const auto& [key, value] : table.items()) {
        if (!value.is_string()) {
            throw std::runtime_error("story translation table " + origin + ": the value of " + key +
                                     " is not a text");
        }
    }
    return table;
}

// Only upper-case table keys can match. An empty text in the current table still counts as found,
// so English is not consulted.
std::string T::trans(std::string_view tag) const {
    const std::string key = fw::utf8ToUpper(tag);
    for (const nlohmann::json* table : {&texts_, &english_}) {
        auto it = table->find(key);
        if (it != table->end()) {
            return it->get<std::string>();
        }
    }
    return key;
}

}  // namespace zindo
