/*
 * Turns a run's distance and the translated texts into two web addresses, one for the feed dialog
 * and one for the tweet intent. The caller passes a Settings and a Texts, which currentSettings
 * and currentTexts can supply, with the distance; the message gets its number first and is
 * percent-encoded afterwards. Nothing is kept between calls and nothing is opened here.
 */
#include "orvid/popup/ShareLinks.h"

#include <cmath>
#include <cstdio>

#include "Constants.h"
#include "utils/NumberFormatter.h"
#include "utils/Trad.h"

namespace zindo::orvid {

namespace {

// Drops trailing slashes, so that the path added next does not follow a second one: "host//"
// becomes "host".
std::string trimmedHost(const std::string& host, const std::string& fallback) {
    std::string h = host.empty() ? fallback : host;
    while (!h.empty() && h.back() == '/') {
        h.pop_back();
    }
    return h;
}

}  // namespace

std::string ShareLinks::uriEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned: a plain char may be negative above 127, and the shift would
    // then index outside the table. An é in UTF-8 is C3 A9 and becomes %C3%A9.
    for (unsigned char c : text) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' ||
                          c == '(' || c == ')';
        if (kept) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string ShareLinks::shareMessage(const std::string& message, std::int32_t distance) {
    const std::string grouped = NumberFormatter::addGroupingSeparator(distance);
    std::string out = message;
    const std::string marker = "{0}";
    // Every marker is replaced, and the search resumes after the inserted number, so inserted text
    // is not scanned again.
    for (auto at = out.find(marker); at != std::string::npos; at = out.find(marker, at + grouped.size())) {
        out.replace(at, marker.size(), grouped);
    }
    return out;
}

std::string ShareLinks::feedDialogUrl(const Settings& settings, const Texts& texts, std::int32_t distance) {
    return trimmedHost(settings.feedHost, DEFAULT_FEED_HOST) + "/dialog/feed" +
           "?app_id=" + uriEncode(NumberFormatter::wholeNumber(settings.appId)) +
           "&caption=" + uriEncode(texts.caption) + "&link=" + uriEncode(settings.gameUrl) +
           "&redirect_uri=" + uriEncode(settings.redirectUri) + "&name=" + uriEncode(texts.name) +
           "&description=" + uriEncode(shareMessage(texts.message, distance)) +
           "&picture=" + uriEncode(settings.pictureUrl);
}

std::string ShareLinks::tweetIntentUrl(const Settings& settings, const Texts& texts, std::int32_t distance) {
    // The hashtag is joined before encoding, so its space and # become %20 and %23; a bare # would
    // end the query.
    return trimmedHost(settings.tweetHost, DEFAULT_TWEET_HOST) + "/intent/tweet" +
           "?url=" + uriEncode(settings.gameUrl) +
           "&text=" + uriEncode(shareMessage(texts.message, distance) + HASHTAG);
}

ShareLinks::Settings ShareLinks::currentSettings() {
    Settings s;
    s.appId = Constants::FB_APP_ID;
    s.gameUrl = Constants::GET_GAME_URL;
    s.redirectUri = Constants::GAME_WEB_URL;
    s.pictureUrl = Constants::GAME_ICON_512_URL;
    s.feedHost = Constants::SHARE_FEED_HOST;
    s.tweetHost = Constants::SHARE_TWEET_HOST;
    return s;
}

ShareLinks::Texts ShareLinks::currentTexts() {
    auto& trad = Trad::instance();
    // The order follows the fields of Texts: caption, name, message.
    return {trad.trans("SHARE_LEVEL_DISTANCE_SUB_TITLE"), trad.trans("SHARE_LEVEL_DISTANCE_TITLE"),
            trad.trans("SHARE_LEVEL_DISTANCE_MSG")};
}

}  // namespace zindo::orvid
