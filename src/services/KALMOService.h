#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fw {
class Device;
class HttpClient;
class LocalStorage;
class NativeDialogs;
class TimeSource;
class UrlOpener;
}  // namespace fw

namespace zindo {

// The client firm's audience measurement: page hits and auto-promotion hits to the web-analytics
// collector as plain GET requests, and the launch ping. It remembers whether a player is logged in to an
// online service, which page hits report.
//
// The hits are built by pure functions (pageHitQuery, autoPromotionQuery) and sent through the
// environment's GET; the device identifier is never written in clear to the trace.
class KALMOService {
public:
    using Query = std::vector<std::pair<std::string, std::string>>;

    // What the service needs of the platform; every member may be left empty (then: not available).
    struct Environment {
        std::function<bool()> deviceServiceAvailable;
        std::function<std::string()> deviceId;  // the vendor-scoped identifier
        std::function<double()> screenWidthPx;
        std::function<double()> screenHeightPx;
        std::function<double()> dpi;
        std::function<std::int64_t()> epochMs;
        // Fire-and-forget GET of url with the query (every value percent-encoded by the sender).
        std::function<void(const std::string& url, const Query& query)> sendGet;
        // The furthest checkpoint reached in sequence (0 when none).
        std::function<std::int32_t()> lastActivatedCheckPoint;
        // Local storage for the player flag, and where addresses are opened.
        fw::LocalStorage* storage = nullptr;
        fw::UrlOpener* urlOpener = nullptr;
        // A native alert: title, message, button labels; `done` runs once when it is closed or cancelled.
        std::function<void(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, std::function<void()> done)>
            showAlert;
    };

    // The environment over the runtime's services. The objects must live as long as the service uses them
    // (the application's do).
    static Environment fromRuntime(fw::Device& device, fw::LocalStorage& storage, const fw::TimeSource& clock,
                                   fw::HttpClient& http, fw::UrlOpener* urlOpener);
    // Shows the notice through the native dialogs: the first closed or cancelled answer to that alert runs
    // `done` and the service stops listening. The dialogs must outlive the environment.
    static void useDialogs(Environment& environment, fw::NativeDialogs& dialogs);

    static inline const std::string FACEBOOK = "1";
    static inline const std::string TWITTER = "2";
    static inline const std::string GAME_CENTER = "3";
    static inline const std::string WEX_PLAYER_TAG = "qorPlayer";

    KALMOService(const KALMOService&) = delete;
    KALMOService& operator=(const KALMOService&) = delete;

    static KALMOService& instance();
    void setEnvironment(Environment environment);
    // What the application's root knows once it has started: where the furthest checkpoint reached is read
    // (empty: 0) and the native dialogs that show the new-version notice (nullptr: no notice). Each leaves
    // the rest of the environment as it is.
    void setCheckPointSource(std::function<std::int32_t()> source);
    void setDialogs(fw::NativeDialogs* dialogs);

    void xitiSendPage(const std::string& pageName = "", const std::string& clickType = "",
                      const std::string& transactionId = "", const std::string& transactionPrice = "",
                      const std::string& objectID = "");
    void xitiAutoPromotion(const std::string& x = "", bool clic = false);
    void alertMediametrie();

    // The local flag of a player to whom the new-version notice applies.
    bool isKALMOPlayer();
    void markAsKALMOPlayer();
    // Shows the new-version notice when the flag is set; closing it opens the newer edition's store page.
    void displayPopup();

    static inline const std::string POPUP_TITLE = "Cette version du jeu n'est plus mise à jour.";
    static inline const std::string POPUP_MESSAGE =
        "Téléchargez dès maintenant la nouvelle version de Zindo Hop !";
    static inline const std::string STORE_LINK = "market://details?id=";

    void userLogged(const std::string& service);
    void userLogout();
    const std::string& x1() const { return x1_; }
    const std::string& x2() const { return x2_; }

    // A device whose screen diagonal is 7 inches or more; an unknown density (0 or less) counts as a phone.
    static bool isTablet(double widthPx, double heightPx, double dpi);

    static Query pageHitQuery(const std::string& siteId, bool tablet, const std::string& pageName,
                              const std::string& clickType, const std::string& transactionId,
                              const std::string& transactionPrice, const std::string& objectID,
                              std::int64_t epochMs, const std::string& deviceId, const std::string& x1,
                              const std::string& x2);
    static Query autoPromotionQuery(const std::string& siteId, bool tablet, const std::string& x, bool clic,
                                    std::int32_t lastCheckPoint, std::int64_t epochMs,
                                    const std::string& deviceId);
    // "INT-" + x + "-platform", every "platform" replaced by the device kind.
    static std::string autoPromotionLabel(const std::string& x, bool tablet);
    // What the trace tells of a hit: its page, never the query's values (site id, client id).
    static std::string tracePage(const Query& query);

    // Back to the launch state (logged out); the environment is kept.
    void resetForTests();

private:
    KALMOService() = default;
    bool available() const;
    bool tablet() const;
    void send(const Query& query);

    Environment env_;
    std::string x1_ = "2";
    std::string x2_ = "0";
};

}  // namespace zindo
