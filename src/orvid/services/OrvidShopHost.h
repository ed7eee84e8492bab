#pragma once

#include <map>
#include <string>

#include "orvid/data/IShopHost.h"

namespace fw {
class NativeDialogs;
class SocialNetwork;
}  // namespace fw

namespace zindo::orvid {

// The shop's surroundings in the running game: alerts through the native dialogs, measurement pages
// through KALMOService, app events through the social network, the music through SoundEngine, texts
// through Trad and the interstitial pacing of the edition. A missing dialog or social service (a
// device without it) drops those calls with a trace. The services must outlive the host.
class OrvidShopHost : public IShopHost {
public:
    OrvidShopHost(fw::NativeDialogs* dialogs, fw::SocialNetwork* social);

    void showAlert(int id, const std::string& title, const std::string& message,
                   const std::string& button) override;
    void sendPage(const std::string& page, const std::string& objectId) override;
    // The social network's app events carry the value to sum as the parameter "valueToSum_".
    void sendAppEvent(const std::string& name, double valueToSum,
                      const std::map<std::string, std::string>& parameters) override;
    std::string getMusicTag() const override;
    void stopMusic(double fadeSeconds) override;
    void playMusic(const std::string& tag) override;
    std::string trans(const std::string& key) const override;
    void delayNextInterstitial(int delayMs) override;

private:
    fw::NativeDialogs* dialogs_;
    fw::SocialNetwork* social_;
};

}  // namespace zindo::orvid
