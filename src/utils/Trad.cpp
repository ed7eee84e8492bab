/*
 * Keeps one current language and its parsed table, and answers lookups from that table alone.
 * init() stores the set and picks a language through setLanguage(), and loadTexts() turns the
 * matching member into texts_. loadTexts() may itself change userLanguage_, so the language
 * reported is the one whose table was sought last.
 */
#include "utils/Trad.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/JsonText.h"
#include "platform/core/Utf8.h"
#include "platform/runtime/Device.h"

namespace zindo {

namespace {

// Parses one table: a JSON object whose values are all texts. A key written twice keeps its later text.
nlohmann::json parseTable(const std::string& member, const std::string& text) {
    nlohmann::json table = fw::JsonText::parseOrDiscarded(text);
    if (table.is_discarded() || !table.is_object()) {
        throw std::runtime_error("translation table " + member + " is not a JSON object");
    }
    // trans() reads values as strings without checking, so a wrong type has to be refused here.
    for (const auto& [key, value] : table.items()) {
        if (!value.is_string()) {
            throw std::runtime_error("translation table " + member + ": the value of " + key +
                                     " is not a text");
        }
    }
    return table;
}

}  // namespace

Trad& Trad::instance() {
    static Trad trad;
    return trad;
}

void Trad::init(TranslationSet embeddedData, const std::optional<std::string>& forcedLanguage) {
    embeddedData_ = std::move(embeddedData);
    if (forcedLanguage) {
        setLanguage(*forcedLanguage);
    } else {
        setLanguage(deviceLanguage_ ? deviceLanguage_() : fw::Device::instance().language());
    }
    // setLanguage() skips loading when the code is unchanged, so a second init() with new tables
    // needs this call to replace the old texts.
    loadTexts();
}

void Trad::setLanguage(const std::string& language) {
    std::string code = language;
    if (code == "zh-CN" || code == "zh-TW") {
        code = "zh";
    }
    // The check follows the folding, so "zh-TW" is accepted only if "zh" itself is in the list.
    // Going from "zh-CN" to "zh-TW" then changes nothing and reloads nothing.
    if (std::find(availableLanguages_.begin(), availableLanguages_.end(), code) ==
        availableLanguages_.end()) {
        code = DEFAULT_LANGUAGE;
    }
    if (code != userLanguage_) {
        userLanguage_ = code;
        loadTexts();
    }
}

void Trad::loadTexts() {
    std::string member = "translations_" + userLanguage_;
    const std::string* text = embeddedData_.find(member);
    // A language without a table gives way to French, and userLanguage_ follows.
    if (text == nullptr) {
        userLanguage_ = DEFAULT_LANGUAGE;
        member = "translations_" + DEFAULT_LANGUAGE;
        text = embeddedData_.find(member);
    }
    if (text == nullptr) {
        // Nothing to load yet (init has not been given the tables): every lookup shows its key.
        texts_ = nlohmann::json::object();
        return;
    }
    // If parsing throws, the previous texts and the count stay as they were.
    texts_ = parseTable(embeddedData_.originOf(member), *text);
    ++loadCount_;
}

std::string Trad::trans(std::string_view tag) const {
    std::string key = fw::utf8ToUpper(tag);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        return key;
    }
    return it->get<std::string>();
}

}  // namespace zindo
