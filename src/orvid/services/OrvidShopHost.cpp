/*
 * Forwards the shop's requests to the services of the running game and keeps no state beyond two
 * optional service pointers. Alerts and app events are dropped when their service is null, while
 * the other calls go straight to singletons, which must be ready by then.
 */
#include "orvid/services/OrvidShopHost.h"

#include <nlohmann/json.hpp>

#include "orvid/advert/InterstitialPacer.h"
#include "platform/log/LogChannel.h"
#include "platform/services/NativeDialogs.h"
#include "platform/services/SocialNetwork.h"
#include "services/KALMOService.h"
#include "sound/SoundEngine.h"
#include "utils/Trad.h"

namespace zindo::orvid {

OrvidShopHost::OrvidShopHost(fw::NativeDialogs* dialogs, fw::SocialNetwork* social)
    : dialogs_(dialogs), social_(social) {}

void OrvidShopHost::showAlert(int id, const std::string& title, const std::string& message,
                              const std::string& button) {
    // Covers both a null service and one that reports no support; the alert id in the log tells
    // which message was not shown.
    if (!dialogs_ || !dialogs_->isSupported()) {
        static const fw::LogChannel channel("OrvidShopHost");
        channel.warning("no native dialogs for alert " + std::to_string(id));
        return;
    }
    dialogs_->showAlert({id, title, message, {button}});
}

void OrvidShopHost::sendPage(const std::string& page, const std::string& objectId) {
    KALMOService::instance().xitiSendPage(page, "", "", "", objectId);
}

void OrvidShopHost::sendAppEvent(const std::string& name, double valueToSum,
                                 const std::map<std::string, std::string>& parameters) {
    if (!social_) {
        return;
    }
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : parameters) {
        params[key] = value;
    }
    // Written after the caller's parameters are copied, so the value argument wins over a
    // parameter of the same key.
    params["_valueToSum"] = valueToSum;
    social_->logAppEvent(name, params);
}

std::string OrvidShopHost::getMusicTag() const {
    return SoundEngine::instance().getMusicTag();
}

void OrvidShopHost::stopMusic(double fadeSeconds) {
    SoundEngine::instance().stopMusic(fadeSeconds);
}

void OrvidShopHost::playMusic(const std::string& tag) {
    SoundEngine::instance().playMusic(tag, 1.0);
}

std::string OrvidShopHost::trans(const std::string& key) const {
    return Trad::instance().trans(key);
}

void OrvidShopHost::delayNextInterstitial(int delayMs) {
    // The delay is in milliseconds and passes through unchanged, unlike the fade of stopMusic(),
    // which is in seconds.
    InterstitialPacer::getInstance().delayNextInterstitial(delayMs);
}

}  // namespace zindo::orvid
