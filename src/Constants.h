#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace fw {
class Settings;
}

namespace zindo {

// The one table of numbers and names that the whole game shares.
//
// Three entries are assigned once by start-up (the stage size through setStageSize, VERSION_NUMBER); every
// other number is fixed. The game core never reads the stage size here: it takes it from its CoreContext. The
// service settings (store ids, keys, addresses) are deployment settings: they start empty and are filled from
// the settings JSON by loadSettings(). They are never written to any trace. The client holds no
// social-network app secret at all: that secret belongs on a server.
class Constants {
    static inline std::int32_t stageWidth_ = 480;
    static inline std::int32_t stageHeight_ = 320;

public:
    Constants() = delete;

    // Logical stage in points, read-only; start-up sets the width from the screen's proportions.
    static inline const std::int32_t& STAGE_WIDTH = stageWidth_;
    static inline const std::int32_t& STAGE_HEIGHT = stageHeight_;
    // The one writer of the stage size: the start-up of a front end (and a test that draws on another
    // stage). Raises std::invalid_argument for a size that is not positive.
    static void setStageSize(std::int32_t width, std::int32_t height);
    static inline std::string VERSION_NUMBER;

    static constexpr std::array<std::int32_t, 9> PCP_PRICE_BY_LEVEL{200,  500,  800,  1000, 1100,
                                                                    1200, 1300, 1400, 1500};
    static constexpr std::array<std::int32_t, 4> REVIVE_PRICE{150, 300, 600, 1000};
    static constexpr std::array<double, 6> DIAMAND_PROBABILITY{0.001, 0.01, 0.03, 0.05, 0.07, 0.1};
    static constexpr std::array<std::int32_t, 6> MAGNET_RADIUS{20, 24, 32, 40, 50, 80};
    static constexpr std::int32_t CONNECT_FB_COINS = 300;

    static inline const std::string SHARED_OBJECT_LAST_NAME_USED = "orvidStateList";
    static inline const std::string SHARED_OBJECT_LOGGED = "state_";
    static inline const std::string SHARED_OBJECT_PROPERTY_NAME = "lastState";
    static constexpr std::int32_t SHARED_OBJECT_SIZE = 10000;
    static inline const std::string DATA_PATH = "data";

    static inline const std::string FONT_REGULAR = "fontRegular";
    static inline const std::string FONT_BIG_NUMBERS = "fontBigNumbers";
    static inline const std::string FONT_SMALL_TITLE = "fontSmallTitle";

    static constexpr std::int32_t BOTTOM_MARGING = 30;

    // Service settings by role (empty until loadSettings; never logged).
    static inline std::string ORVID_APPLE_ID;
    static inline std::string KALMO_APPLE_ID;
    static inline std::string KALMO_ANDROID_ID;
    static inline std::string XITI_SITE_ID;
    static inline std::string XITI_HIT_URL;  // the collector's page-hit address (path "/hit.xiti")
    static inline std::string MEDIAMETRIE_URL;
    static inline double FB_APP_ID = 0;
    static inline std::string FB_NAMESPACE;
    static inline std::string AD_PUBLISHER_ID;
    static inline std::string PUSH_IOS_DEV_APIKEY;
    static inline std::string PUSH_ANDROID_DEV_APIKEY;
    static inline std::string PUSH_IOS_PROD_APIKEY;
    static inline std::string PUSH_ANDROID_PROD_APIKEY;
    static inline std::string PUSH_ANDROID_SENDER_ID;
    static inline std::string ANALYTICS_APP_KEY;
    static inline std::string GET_GAME_URL;
    // The title's outside links: the more-games address, the game's page on the social network (its id,
    // and the web address used where the social network's own app is missing), the partner app's store.
    static inline std::string MORE_GAMES_URL;
    static inline std::string FB_PAGE_ID;
    static inline std::string FB_PAGE_URL;
    static inline std::string NUBO_STORE_URL;
    // Sharing a distance: the social network's and the short-message service's web hosts (empty: their
    // public hosts), the game's web address sent back to, and the address of its 512-pixel icon.
    static inline std::string SHARE_FEED_HOST;
    static inline std::string SHARE_TWEET_HOST;
    static inline std::string GAME_WEB_URL;
    static inline std::string GAME_ICON_512_URL;

    // Fills the service settings from a JSON object whose keys are the entry names above. Keys that are
    // absent keep their value; unknown keys are left to other readers of the same file. A value of the
    // wrong type throws std::runtime_error naming the key (never the value).
    static void loadSettings(const nlohmann::json& settings);
    // The same from the application's settings (role -> text); FB_APP_ID must read as a number.
    static void loadSettings(const fw::Settings& settings);
    // Reads the settings file; a missing file leaves every setting empty, an unreadable one throws naming
    // the file.
    static void loadSettingsFile(const std::filesystem::path& file);
    // Empties every service setting again (tests, and a deployment without a settings file).
    static void resetSettings();

    // The logical stage width for a screen: width x 320 / height in pixels, truncated to a 32-bit integer.
    static std::int32_t stageWidthFor(double screenWidthPx, double screenHeightPx);

    // Coin price of the n-th revive of a run (1-based); from the fourth on, the last price.
    static std::int32_t revivePrice(std::int32_t reviveNumber);
    // Coin price of a payable checkpoint from its name, whose first character is the digit 1 to 9.
    // Throws std::invalid_argument for any other name.
    static std::int32_t payableCheckpointPrice(const std::string& checkpointName);
};

}  // namespace zindo
