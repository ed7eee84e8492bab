/*
 * Fills the static settings of Constants from JSON, from the application's settings or from a
 * file, and answers a few range-checked lookups. The file reader and the Settings overload both
 * end in the JSON overload, so its checks apply whatever the source. One table of keys drives the
 * checking, copying and clearing of the text settings; FB_APP_ID is a number and is handled beside
 * the table in each step.
 */
#include "Constants.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Int32.h"
#include "platform/core/JsonText.h"
#include "platform/runtime/Settings.h"

namespace zindo {

namespace {

// Ties a settings key to the static string it fills; the pointer owns nothing.
struct TextSetting {
    const char* key;
    std::string* value;
};

// A text setting without a row here is neither loaded, checked nor reset.
const TextSetting kTextSettings[] = {
    {"ORVID_APPLE_ID", &Constants::ORVID_APPLE_ID},
    {"KALMO_APPLE_ID", &Constants::KALMO_APPLE_ID},
    {"KALMO_ANDROID_ID", &Constants::KALMO_ANDROID_ID},
    {"XITI_SITE_ID", &Constants::XITI_SITE_ID},
    {"XITI_HIT_URL", &Constants::XITI_HIT_URL},
    {"MEDIAMETRIE_URL", &Constants::MEDIAMETRIE_URL},
    {"FB_NAMESPACE", &Constants::FB_NAMESPACE},
    {"AD_PUBLISHER_ID", &Constants::AD_PUBLISHER_ID},
    {"PUSH_IOS_DEV_APIKEY", &Constants::PUSH_IOS_DEV_APIKEY},
    {"PUSH_ANDROID_DEV_APIKEY", &Constants::PUSH_ANDROID_DEV_APIKEY},
    {"PUSH_IOS_PROD_APIKEY", &Constants::PUSH_IOS_PROD_APIKEY},
    {"PUSH_ANDROID_PROD_APIKEY", &Constants::PUSH_ANDROID_PROD_APIKEY},
    {"PUSH_ANDROID_SENDER_ID", &Constants::PUSH_ANDROID_SENDER_ID},
    {"ANALYTICS_APP_KEY", &Constants::ANALYTICS_APP_KEY},
    {"GET_GAME_URL", &Constants::GET_GAME_URL},
    {"MORE_GAMES_URL", &Constants::MORE_GAMES_URL},
    {"FB_PAGE_ID", &Constants::FB_PAGE_ID},
    {"FB_PAGE_URL", &Constants::FB_PAGE_URL},
    {"NUBO_STORE_URL", &Constants::NUBO_STORE_URL},
    {"SHARE_FEED_HOST", &Constants::SHARE_FEED_HOST},
    {"SHARE_TWEET_HOST", &Constants::SHARE_TWEET_HOST},
    {"GAME_WEB_URL", &Constants::GAME_WEB_URL},
    {"GAME_ICON_512_URL", &Constants::GAME_ICON_512_URL},
};

}  // namespace

void Constants::loadSettings(const nlohmann::json& settings) {
    if (!settings.is_object()) {
        throw std::runtime_error("settings: the settings must be a JSON object");
    }
    // Check every value first so that a bad file changes nothing.
    for (const auto& s : kTextSettings) {
        // An absent key passes, but a key present with a JSON null is not a string and is refused.
        auto it = settings.find(s.key);
        if (it != settings.end() && !it->is_string()) {
            throw std::runtime_error(std::string("settings: ") + s.key + " must be a text");
        }
    }
    auto fbId = settings.find("FB_APP_ID");
    if (fbId != settings.end() && !fbId->is_number()) {
        throw std::runtime_error("settings: FB_APP_ID must be a number");
    }
    for (const auto& s : kTextSettings) {
        auto it = settings.find(s.key);
        if (it != settings.end()) {
            *s.value = it->get<std::string>();
        }
    }
    if (fbId != settings.end()) {
        FB_APP_ID = fbId->get<double>();
    }
}

void Constants::loadSettings(const fw::Settings& settings) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& s : kTextSettings) {
        if (settings.has(s.key)) {
            object[s.key] = settings.get(s.key);
        }
    }
    if (settings.has("FB_APP_ID")) {
        const std::string& text = settings.get("FB_APP_ID");
        // stod stops at the first character it cannot use and reports how many it read: "12ab"
        // gives 2 against a size of 4 and is refused.
        std::size_t used = 0;
        double value = 0;
        try {
            value = std::stod(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // The empty text needs its own test, since used and size are then both 0 and would match.
        if (text.empty() || used != text.size()) {
            throw std::runtime_error("settings: FB_APP_ID must be a number");
        }
        object["FB_APP_ID"] = value;
    }
    loadSettings(object);
}

void Constants::loadSettingsFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Returns without touching the settings, so values loaded earlier stay.
    if (!std::filesystem::exists(file, ec)) {
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("settings: cannot read " + file.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed = fw::JsonText::parseOrDiscarded(text.str());
    if (parsed.is_discarded()) {
        throw std::runtime_error("settings: " + file.string() + " is not valid JSON");
    }
    // Rethrows with the file's name added, as the inner message knows only the key.
    try {
        loadSettings(parsed);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " (in " + file.string() + ")");
    }
}

void Constants::resetSettings() {
    for (const auto& s : kTextSettings) {
        s.value->clear();
    }
    FB_APP_ID = 0;
}

void Constants::setStageSize(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("the stage size must be positive, not " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    // STAGE_WIDTH and STAGE_HEIGHT are references to these two fields, so their readers see the
    // new size at once.
    stageWidth_ = width;
    stageHeight_ = height;
}

std::int32_t Constants::stageWidthFor(double screenWidthPx, double screenHeightPx) {
    // A screen of 1334 x 750 gives 569.17, so 569.
    return fw::toInt32(screenWidthPx * 320 / screenHeightPx);
}

std::int32_t Constants::revivePrice(std::int32_t reviveNumber) {
    // Clamped before the cast to an unsigned index, where a negative number would wrap round and
    // pick the last price. So 0 costs 150 like the first revive, 2 costs 300 and 7 costs 1000.
    if (reviveNumber < 1) {
        reviveNumber = 1;
    }
    std::size_t index = static_cast<std::size_t>(reviveNumber - 1);
    if (index >= REVIVE_PRICE.size()) {
        index = REVIVE_PRICE.size() - 1;
    }
    return REVIVE_PRICE[index];
}

std::int32_t Constants::payableCheckpointPrice(const std::string& checkpointName) {
    if (checkpointName.empty() || checkpointName[0] < '1' || checkpointName[0] > '9') {
        throw std::invalid_argument("payable checkpoint name must begin with a digit 1 to 9: \"" +
                                    checkpointName + "\"");
    }
    // The check above keeps the index within 0 to 8. Only the first character counts: "3-2" reads
    // index 2, which is 800.
    return PCP_PRICE_BY_LEVEL[static_cast<std::size_t>(checkpointName[0] - '1')];
}

}  // namespace zindo
