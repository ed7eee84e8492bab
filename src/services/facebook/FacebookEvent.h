#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Event.h"

namespace fw {
struct SocialEvent;
}

namespace zindo {

// A social-network event as the social client passes it on: the type is the network's own name of the
// event; the fields are those of the network's event. `data()` stays empty: readers use the fields.
class FacebookEvent : public fw::Event {
public:
    static inline const std::string FACEBOOK_FEED_DIALOG = "feed";
    static inline const std::string FACEBOOK_REQUEST_DIALOG = "apprequests";

    static const std::string FB_AD_ID_RESPONSE;
    static const std::string FB_DIALOG_CANCELED;
    static const std::string FB_DIALOG_FINISHED;
    static const std::string FB_LOGGED_IN;
    static const std::string FB_LOGGED_OUT;
    static const std::string FB_LOGIN_CANCELED;
    static const std::string FB_LOGIN_FAILED;
    static const std::string FB_PUBLISH_PERMISSIONS_FAILED;
    static const std::string FB_PUBLISH_PERMISSIONS_UPDATED;
    static const std::string FB_READ_PERMISSIONS_FAILED;
    static const std::string FB_READ_PERMISSIONS_UPDATED;
    static const std::string FB_REQUEST_FAILED;
    static const std::string FB_REQUEST_RESPONSE;
    static const std::string FB_SESSION_INVALIDATED;

    explicit FacebookEvent(std::string type, std::string jsonData = "", bool bubbles = false,
                           bool cancelable = false);
    // Every field of the network's event copied.
    static FacebookEvent from(const fw::SocialEvent& event);

    // A new event with the type, the JSON text, bubbles and cancelable only.
    FacebookEvent copy() const;

    bool cancelable() const { return cancelable_; }

    std::string jsonData;
    std::string dialogType;
    std::int32_t errorCode = 0;
    std::string errorMessage;
    std::int32_t facebookErrorCategoryId = 0;  // never filled by the client
    std::string facebookMobileAdId;
    std::string facebookUserErrorMessage;
    std::string graphPath;
    std::string graphPathQuery;
    std::string permissions;
    bool shouldNotifyFacebookUser = false;
    std::uint64_t requestId = 0;

private:
    bool cancelable_;
};

}  // namespace zindo
