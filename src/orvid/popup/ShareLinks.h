#pragma once

#include <cstdint>
#include <string>

namespace zindo::orvid {

// The addresses that share a run's distance: the social network's feed dialog and the short-message
// service's tweet intent. Every query value is percent-encoded from UTF-8 (all but letters, digits and
// - _ . ! ~ * ' ( )), the addresses and links included, so nothing in a translation or a setting can
// break out of its field.
class ShareLinks {
public:
    ShareLinks() = delete;

    static inline const std::string DEFAULT_FEED_HOST = "https://www.facebook.com";
    static inline const std::string DEFAULT_TWEET_HOST = "https://twitter.com";
    static inline const std::string HASHTAG = " #zindohopaid";

    struct Texts {
        std::string caption;  // SHARE_LEVEL_DISTANCE_SUB_TITLE
        std::string name;     // SHARE_LEVEL_DISTANCE_TITLE
        std::string message;  // SHARE_LEVEL_DISTANCE_MSG, with "{0}"
    };
    struct Settings {
        double appId = 0;
        std::string gameUrl;      // GET_GAME_URL
        std::string redirectUri;  // the game's web address
        std::string pictureUrl;   // the 512-pixel icon
        std::string feedHost;     // empty: DEFAULT_FEED_HOST
        std::string tweetHost;    // empty: DEFAULT_TWEET_HOST
    };

    // The message with "{0}" replaced by the distance grouped by threes ("1 250").
    static std::string shareMessage(const std::string& message, std::int32_t distance);
    static std::string feedDialogUrl(const Settings& settings, const Texts& texts, std::int32_t distance);
    static std::string tweetIntentUrl(const Settings& settings, const Texts& texts, std::int32_t distance);

    // The running game's settings (Constants) and French or English texts (Trad).
    static Settings currentSettings();
    static Texts currentTexts();

    static std::string uriEncode(const std::string& text);
};

}  // namespace zindo::orvid
