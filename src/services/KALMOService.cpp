/*
 * Builds audience-measurement hits as ordered name/value lists and sends them as GET requests, and
 * also keeps a stored player flag that decides whether an update notice is shown. The public hit
 * methods gather device, clock and login values, pass them to pure query builders, and hand the
 * result to one sending step that logs failures instead of throwing. All platform access goes
 * through a replaceable set of functions and pointers, each tested before use. The login pair x1_
 * and x2_ is the state shared between the login calls and page hits.
 */
#include "services/KALMOService.h"

#include <cmath>
#include <exception>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "debug/Debug.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/DeviceId.h"
#include "platform/runtime/HttpClient.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/SharedObject.h"
#include "platform/runtime/StorageError.h"
#include "platform/runtime/TimeSource.h"
#include "platform/runtime/UrlOpener.h"
#include "platform/services/NativeDialogs.h"
#include "utils/Trad.h"

namespace zindo {

namespace {

// Resumes the search after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since it would match at every position
// and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

// Number and message of an error raised while sending.
std::pair<int, std::string> describe(std::exception_ptr error) {
    // Rethrowing is the way to recover the type behind an exception_ptr. system_error comes first
    // because it also derives from std::exception, and the later handler would lose its error
    // code; errors without a code report 0.
    try {
        std::rethrow_exception(error);
    } catch (const std::system_error& e) {
        return {e.code().value(), e.what()};
    } catch (const std::exception& e) {
        return {0, e.what()};
    } catch (...) {
        return {0, "unknown error"};
    }
}

}  // namespace

// The one instance is built on the first call and lives until the program ends, so callbacks may
// capture it.
KALMOService& KALMOService::instance() {
    static KALMOService service;
    return service;
}

// Replaces the whole environment, including a checkpoint source or dialogs installed earlier, so
// setCheckPointSource and setDialogs belong after this call.
void KALMOService::setEnvironment(Environment environment) {
    env_ = std::move(environment);
}

void KALMOService::setCheckPointSource(std::function<std::int32_t()> source) {
    env_.lastActivatedCheckPoint = std::move(source);
}

void KALMOService::setDialogs(fw::NativeDialogs* dialogs) {
    if (dialogs) {
        useDialogs(env_, *dialogs);
    } else {
        // With the function cleared, displayPopup logs that there is no dialog service and
        // returns.
        env_.showAlert = nullptr;
    }
}

void KALMOService::resetForTests() {
    x1_ = "2";
    x2_ = "0";
}

// An empty function counts as unavailable; testing it first avoids the exception an empty
// std::function throws when called. Both hit methods stop here before reading any other device
// value.
bool KALMOService::available() const {
    return env_.deviceServiceAvailable && env_.deviceServiceAvailable();
}

bool KALMOService::isTablet(double widthPx, double heightPx, double dpi) {
    // Written as a negated comparison so that a NaN density is rejected along with zero and
    // negative ones, before the division.
    if (!(dpi > 0)) {
        return false;
    }
    // Diagonal in pixels over dots per inch gives inches: 1200 x 1920 at 320 dpi is about 2264 /
    // 320 = 7.08, a tablet, while 1080 x 1920 at 420 dpi is about 5.2, a phone.
    return std::sqrt(widthPx * widthPx + heightPx * heightPx) / dpi >= 7.0;
}

// A missing source reads as 0, so without a density the device is reported as a phone.
bool KALMOService::tablet() const {
    const double w = env_.screenWidthPx ? env_.screenWidthPx() : 0;
    const double h = env_.screenHeightPx ? env_.screenHeightPx() : 0;
    const double d = env_.dpi ? env_.dpi() : 0;
    return isTablet(w, h, d);
}

// Optional fields are left out when empty rather than sent blank, and the order of insertion is
// the order handed to the sender. For page "Home" without a click, x1 "1" and x2 "3", the names
// are s, s2, p, na, idclient, x1, x2.
KALMOService::Query KALMOService::pageHitQuery(
    const std::string& siteId, bool tablet, const std::string& pageName, const std::string& clickType,
    const std::string& transactionId, const std::string& transactionPrice, const std::string& objectID,
    std::int64_t epochMs, const std::string& deviceId, const std::string& x1, const std::string& x2) {
    Query q;
    q.emplace_back("s", siteId);
    q.emplace_back("s2", tablet ? "4" : "3");
    if (!pageName.empty()) {
        q.emplace_back("p", pageName);
    }
    if (!clickType.empty()) {
        q.emplace_back("clic", clickType);
    }
    if (!transactionId.empty()) {
        q.emplace_back("cmd", transactionId);
    }
    if (!transactionPrice.empty()) {
        q.emplace_back("roimt", transactionPrice);
    }
    q.emplace_back("na", std::to_string(epochMs));
    q.emplace_back("idclient", deviceId);
    // The login state goes only with hits that carry no click type, and x2 only when x1 is "1"; a
    // logged-out hit ends its login part with x1=2.
    if (clickType.empty()) {
        q.emplace_back("x1", x1);
        if (x1 == "1") {
            q.emplace_back("x2", x2);
        }
    }
    if (!objectID.empty()) {
        q.emplace_back("x3", objectID);
    }
    return q;
}

std::string KALMOService::autoPromotionLabel(const std::string& x, bool tablet) {
    // The replacement runs over the assembled label, so the word is also replaced inside x: "shop"
    // on a phone gives "INT-shop-[Android]", and "platform" gives "INT-[Android]-[Android]".
    return replaceAll("INT-" + x + "-platform", "platform", tablet ? "[Android_tablette]" : "[Android]");
}

KALMOService::Query KALMOService::autoPromotionQuery(const std::string& siteId, bool tablet,
                                                     const std::string& x, bool clic,
                                                     std::int32_t lastCheckPoint, std::int64_t epochMs,
                                                     const std::string& deviceId) {
    const std::string label = autoPromotionLabel(x, tablet);
    // A last checkpoint of 12 gives the page "Echec_Niveau12"; with no checkpoint source the
    // number is 0.
    const std::string page = "Echec_Niveau" + std::to_string(lastCheckPoint);
    Query q;
    q.emplace_back("s", siteId);
    // A click and a display carry the same three values under different names, so a change to one
    // branch usually needs its twin in the other. tracePage relies on the page being named patc
    // here and p below.
    if (clic) {
        q.emplace_back("s2atc", tablet ? "4" : "3");
        q.emplace_back("atc", label);
        q.emplace_back("patc", page);
    } else {
        q.emplace_back("s2", tablet ? "4" : "3");
        q.emplace_back("ati", label);
        q.emplace_back("p", page);
    }
    q.emplace_back("type", "AT");
    q.emplace_back("na", std::to_string(epochMs));
    q.emplace_back("idclient", deviceId);
    return q;
}

std::string KALMOService::tracePage(const Query& query) {
    // Only the page (or the promotion's page): the site id, the client id and the rest of the query are
    // values, and values are never traced.
    for (const auto& [name, value] : query) {
        if (name == "p" || name == "patc") {
            return value;
        }
    }
    return "(no page)";
}

void KALMOService::send(const Query& query) {
    const std::string& url = Constants::XITI_HIT_URL;
    // An empty address turns sending off: the hit is dropped with a log line and is not kept for
    // later.
    if (url.empty()) {
        Debug::log("Xiti: no collector address is set, hit not sent");
        return;
    }
    Debug::log("Xiti sendToURL: " + url + " page " + tracePage(query));
    try {
        if (!env_.sendGet) {
            // Thrown only to reach the handler below, so a missing client is logged like any other
            // sending error, with number 0.
            throw std::runtime_error("no HTTP client");
        }
        // Only errors raised during this call are caught below; a failure that arrives later with
        // the response is logged by the callback set in fromRuntime.
        env_.sendGet(url, query);
    } catch (...) {
        auto [number, message] = describe(std::current_exception());
        Debug::log("Xiti Error : sendToUrl " + std::to_string(number) + " " + message);
    }
}

void KALMOService::xitiSendPage(const std::string& pageName, const std::string& clickType,
                                const std::string& transactionId, const std::string& transactionPrice,
                                const std::string& objectID) {
    if (!available()) {
        return;
    }
    // The clock and device id are read for each hit; a missing source gives 0 or an empty id and
    // the hit still goes out.
    send(pageHitQuery(Constants::XITI_SITE_ID, tablet(), pageName, clickType, transactionId, transactionPrice,
                      objectID, env_.epochMs ? env_.epochMs() : 0, env_.deviceId ? env_.deviceId() : "", x1_,
                      x2_));
}

void KALMOService::xitiAutoPromotion(const std::string& x, bool clic) {
    if (!available()) {
        return;
    }
    const std::int32_t checkpoint = env_.lastActivatedCheckPoint ? env_.lastActivatedCheckPoint() : 0;
    send(autoPromotionQuery(Constants::XITI_SITE_ID, tablet(), x, clic, checkpoint,
                            env_.epochMs ? env_.epochMs() : 0, env_.deviceId ? env_.deviceId() : ""));
}

// Unlike the hits, the ping does not ask whether the device service is available; it needs just an
// address and a client, and it sends an empty query.
void KALMOService::alertMediametrie() {
    const std::string& url = Constants::MEDIAMETRIE_URL;
    if (url.empty()) {
        Debug::log("sendMediametrie: no ping address is set, ping not sent");
        return;
    }
    Debug::log("sendMediametrie: " + url);
    try {
        if (!env_.sendGet) {
            throw std::runtime_error("no HTTP client");
        }
        env_.sendGet(url, {});
    } catch (...) {
        Debug::log("sendMediametrie Error " + describe(std::current_exception()).second);
    }
}

KALMOService::Environment KALMOService::fromRuntime(fw::Device& device, fw::LocalStorage& storage,
                                                    const fw::TimeSource& clock, fw::HttpClient& http,
                                                    fw::UrlOpener* urlOpener) {
    // The lambdas hold references, so values are read when a hit is built, not now. The checkpoint
    // source and the alert function stay empty until their setters fill them.
    Environment env;
    env.deviceServiceAvailable = [&device] { return device.deviceInfoAvailable(); };
    env.deviceId = [&storage] { return fw::DeviceId::get(storage); };
    env.screenWidthPx = [&device] { return static_cast<double>(device.screenWidthPx()); };
    env.screenHeightPx = [&device] { return static_cast<double>(device.screenHeightPx()); };
    env.dpi = [&device] { return device.dpi(); };
    env.epochMs = [&clock] { return clock.epochMs(); };
    env.sendGet = [&http](const std::string& url, const Query& query) {
        // The launch ping uses this same function, so its failed responses are logged under the
        // Xiti prefix too.
        http.sendGet(url, query, [](const fw::HttpResponse& response) {
            if (!response.ok) {
                Debug::log("Xiti Error : sendToUrl " + std::to_string(response.status) + " " +
                           response.error);
            }
        });
    };
    env.storage = &storage;
    env.urlOpener = urlOpener;
    return env;
}

void KALMOService::useDialogs(Environment& environment, fw::NativeDialogs& dialogs) {
    environment.showAlert = [&dialogs](const std::string& title, const std::string& message,
                                       const std::vector<std::string>& buttons, std::function<void()> done) {
        // Shared by all calls, so each alert gets its own id, starting at 7001, and its listener
        // can tell its events from those of other alerts.
        static int lastAlertId = 7000;
        fw::AlertRequest request;
        request.id = ++lastAlertId;
        request.title = title;
        request.message = message;
        request.buttons = buttons;
        // The listener must know its own key to remove itself, but the key exists only once add
        // has returned; the shared holder is captured first and filled afterwards.
        auto token = std::make_shared<fw::ListenerKey>();
        const int id = request.id;
        *token = dialogs.events.add([&dialogs, token, id, done](const fw::DialogEvent& event) {
            if (event.id != id ||
                (event.type != fw::DialogEvent::kClosed && event.type != fw::DialogEvent::kCancelled)) {
                return;
            }
            dialogs.events.remove(*token);
            done();
        });
        // Shown after the listener is registered, so an answer that comes at once is not missed.
        dialogs.showAlert(request);
    };
}

bool KALMOService::isKALMOPlayer() {
    if (env_.storage == nullptr) {
        return false;
    }
    try {
        const nlohmann::json& data = env_.storage->getLocal(WEX_PLAYER_TAG)->data();
        auto record = data.find(WEX_PLAYER_TAG);
        // A missing or malformed record means the flag is not set.
        if (record == data.end() || !record->is_object()) {
            return false;
        }
        auto field = record->find("frenchUser");
        // The type is checked before get<bool>, which would otherwise throw a JSON error that the
        // StorageError handler does not catch.
        return field != record->end() && field->is_boolean() && field->get<bool>();
    } catch (const fw::StorageError& e) {
        Debug::log(std::string("qorPlayer read error ") + e.what());
        return false;
    }
}

void KALMOService::markAsKALMOPlayer() {
    if (env_.storage == nullptr) {
        Debug::log("qorPlayer: no local storage");
        return;
    }
    try {
        auto object = env_.storage->getLocal(WEX_PLAYER_TAG);
        // Replaces the whole record under this tag, dropping other fields it held; isKALMOPlayer
        // looks for the same tag and field name.
        object->data()[WEX_PLAYER_TAG] = {{"frenchUser", true}};
        const auto status = object->flush(static_cast<std::size_t>(Constants::SHARED_OBJECT_SIZE));
        Debug::log(status == fw::FlushStatus::Flushed ? "qorPlayer flushed" : "qorPlayer flush pending");
    } catch (const std::exception& e) {
        Debug::log(std::string("qorPlayer write error ") + e.what());
    }
}

void KALMOService::displayPopup() {
    if (!isKALMOPlayer()) {
        return;
    }
    if (!env_.showAlert) {
        Debug::log("new-version notice: no dialog service");
        return;
    }
    // Shared because the callback outlives this method and may be copied; the copies must see one
    // flag.
    auto answered = std::make_shared<bool>(false);
    env_.showAlert(POPUP_TITLE, POPUP_MESSAGE, {Trad::instance().trans("Téléchargez")}, [this, answered] {
        // Closed or cancelled: the first answer counts, any later one is ignored.
        if (*answered) {
            return;
        }
        *answered = true;
        if (Constants::KALMO_ANDROID_ID.empty()) {
            Debug::log("new-version notice: no store id is set");
            return;
        }
        const std::string link = STORE_LINK + Constants::KALMO_ANDROID_ID;
        // The opener is looked up when the player answers, not when the notice appears, so an
        // environment set in between is the one used.
        if (env_.urlOpener == nullptr || !env_.urlOpener->open(link)) {
            Debug::log("new-version notice: the store page could not be opened");
        }
    });
}

void KALMOService::userLogged(const std::string& service) {
    // x1 "1" makes page hits carry x2, here the service code; a Play Games sign-in passes
    // GAME_CENTER, giving x2=3.
    x1_ = "1";
    x2_ = service;
}

void KALMOService::userLogout() {
    // With x1 back at "2", pageHitQuery leaves x2 out.
    x1_ = "2";
    x2_ = "0";
}

}  // namespace zindo
