#pragma once
#include <map>
#include <string>

namespace zindo::orvid {

// What the shop's buy flow needs from the application around it: native alerts, audience-measurement
// pages, the social network's app events, the music, translations and the interstitial pacing. The
// application wires it to its services; tests record the calls.
class IShopHost {
public:
    virtual ~IShopHost() = default;
    // A fire-and-forget alert with one button.
    virtual void showAlert(int id, const std::string& title, const std::string& message,
                           const std::string& button) = 0;
    // An audience-measurement page hit; objectId may be empty.
    virtual void sendPage(const std::string& page, const std::string& objectId) = 0;
    virtual void sendAppEvent(const std::string& name, double valueToSum,
                              const std::map<std::string, std::string>& parameters) = 0;
    // The tag of the music playing, "" when none.
    virtual std::string getMusicTag() const = 0;
    virtual void stopMusic(double fadeSeconds) = 0;
    virtual void playMusic(const std::string& tag) = 0;
    virtual std::string trans(const std::string& key) const = 0;
    virtual void delayNextInterstitial(int delayMs) = 0;
};

}  // namespace zindo::orvid
