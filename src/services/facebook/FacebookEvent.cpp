/*
 * Copies an event of the network into an event that the game's own dispatcher can send, keeping
 * the network's type text so that listeners can subscribe by the constants below.
 * Facebook::onSdkEvent builds one through from and dispatches it at once.
 */
#include "services/facebook/FacebookEvent.h"

#include "platform/services/SocialEvent.h"

namespace zindo {

// These are set up while the program starts, in no fixed order relative to other source files, so
// a static object elsewhere must not read them in its own initialiser.
const std::string FacebookEvent::FB_AD_ID_RESPONSE = fw::SocialEvent::kAdIdResponse;
const std::string FacebookEvent::FB_DIALOG_CANCELED = fw::SocialEvent::kDialogCanceled;
const std::string FacebookEvent::FB_DIALOG_FINISHED = fw::SocialEvent::kDialogFinished;
const std::string FacebookEvent::FB_LOGGED_IN = fw::SocialEvent::kLoggedIn;
const std::string FacebookEvent::FB_LOGGED_OUT = fw::SocialEvent::kLoggedOut;
const std::string FacebookEvent::FB_LOGIN_CANCELED = fw::SocialEvent::kLoginCanceled;
const std::string FacebookEvent::FB_LOGIN_FAILED = fw::SocialEvent::kLoginFailed;
const std::string FacebookEvent::FB_PUBLISH_PERMISSIONS_FAILED = fw::SocialEvent::kPublishPermissionsFailed;
const std::string FacebookEvent::FB_PUBLISH_PERMISSIONS_UPDATED = fw::SocialEvent::kPublishPermissionsUpdated;
const std::string FacebookEvent::FB_READ_PERMISSIONS_FAILED = fw::SocialEvent::kReadPermissionsFailed;
const std::string FacebookEvent::FB_READ_PERMISSIONS_UPDATED = fw::SocialEvent::kReadPermissionsUpdated;
const std::string FacebookEvent::FB_REQUEST_FAILED = fw::SocialEvent::kRequestFailed;
const std::string FacebookEvent::FB_REQUEST_RESPONSE = fw::SocialEvent::kRequestResponse;
const std::string FacebookEvent::FB_SESSION_INVALIDATED = fw::SocialEvent::kSessionInvalidated;

// The base class is given only the type and bubbles, so cancelable is kept in this class.
FacebookEvent::FacebookEvent(std::string type, std::string json, bool bubbles, bool cancelable)
    : fw::Event(std::move(type), bubbles), jsonData(std::move(json)), cancelable_(cancelable) {}

FacebookEvent FacebookEvent::from(const fw::SocialEvent& e) {
    // bubbles and cancelable keep their default of false. The texts are copied, so the event stays
    // usable after the network's event is gone.
    FacebookEvent event(e.type, e.jsonData);
    event.dialogType = e.dialogType;
    event.errorCode = e.errorCode;
    event.errorMessage = e.errorMessage;
    event.facebookMobileAdId = e.mobileAdId;
    event.facebookUserErrorMessage = e.userErrorMessage;
    event.graphPath = e.graphPath;
    event.graphPathQuery = e.graphPathQuery;
    event.permissions = e.permissions;
    event.shouldNotifyFacebookUser = e.shouldNotifyUser;
    // Lets a listener match the event to the id that Facebook::login returned.
    event.requestId = e.requestId;
    return event;
}

FacebookEvent FacebookEvent::copy() const {
    // The remaining fields fall back to their defaults: copying an event with requestId 7 gives
    // one with requestId 0, so a copy can no longer be matched to its request.
    return FacebookEvent(type(), jsonData, bubbles(), cancelable_);
}

}  // namespace zindo
