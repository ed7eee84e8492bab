#pragma once

#include <cstdint>
#include <string>

namespace fw {

// One event of the social-network service. jsonData holds the raw JSON of a reply.
struct SocialEvent {
    std::string type;
    std::string jsonData;
    std::string dialogType;
    int errorCode = 0;
    std::string errorMessage;
    std::string userErrorMessage;  // a message meant for the player
    std::string graphPath;
    std::string graphPathQuery;
    std::string permissions;  // comma-joined
    bool shouldNotifyUser = false;
    std::string mobileAdId;
    std::uint64_t requestId = 0;  // the request this event answers (0: a notice of no request)

    static constexpr const char* kAdIdResponse = "adIdResponse";
    static constexpr const char* kDialogCanceled = "dialogCanceled";
    static constexpr const char* kDialogFinished = "dialogFinished";
    static constexpr const char* kDialogFailed = "dialogFailed";
    static constexpr const char* kLoggedIn = "loggedIn";
    static constexpr const char* kLoggedOut = "loggedOut";
    static constexpr const char* kLoginCanceled = "loginCanceled";
    static constexpr const char* kLoginFailed = "loginFailed";
    static constexpr const char* kPublishPermissionsFailed = "publishPermissionsFailed";
    static constexpr const char* kPublishPermissionsUpdated = "publishPermissionsUpdated";
    static constexpr const char* kReadPermissionsFailed = "readPermissionsFailed";
    static constexpr const char* kReadPermissionsUpdated = "readPermissionsUpdated";
    static constexpr const char* kRequestFailed = "requestFailed";
    static constexpr const char* kRequestResponse = "requestResponse";
    static constexpr const char* kSessionInvalidated = "sessionInvalidated";
};

}  // namespace fw
