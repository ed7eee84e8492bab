#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Signal.h"
#include "platform/services/SocialEvent.h"

namespace fw {

// The social-network service. Every request answers later through events (never inside the call):
//   login                      -> loggedIn | loginCanceled | loginFailed
//   logout                     -> loggedOut
//   refreshPermissions         -> readPermissionsUpdated | readPermissionsFailed
//   requestPublishPermissions  -> publishPermissionsUpdated | publishPermissionsFailed
//   requestProfile, requestFriends, graphRequest -> requestResponse | requestFailed (graphPath tells which)
//   appInviteDialog            -> dialogFinished | dialogCanceled | dialogFailed (dialogType "appinvite")
// No application secret is ever needed by the client.
//
// Every request that is answered returns a request id (never 0), and every event of its answer carries that
// id in SocialEvent::requestId, so that a caller takes only the answer to its own request.
class SocialNetwork {
public:
    using RequestId = std::uint64_t;

    virtual ~SocialNetwork() = default;

    Signal<const SocialEvent&> events;

    virtual bool isSupported() const = 0;  // the social network works on this device
    // Starts the client for the application's id and its namespace (the prefix of its own story actions).
    virtual void init(const std::string& appId, const std::string& appNamespace,
                      const std::string& urlSchemeSuffix) = 0;
    virtual bool isSessionOpen() const = 0;

    virtual RequestId login(const std::string& readPermissions) = 0;  // names joined by commas
    virtual void logout() = 0;
    virtual RequestId refreshPermissions() = 0;
    virtual RequestId requestPublishPermissions(const std::string& permissions) = 0;
    virtual bool isPermissionGranted(const std::string& permission) const = 0;
    virtual std::vector<std::string> declinedPermissions() const = 0;

    // The player's profile ("me"): an object with at least "id", "name" and "first_name".
    virtual RequestId requestProfile(const std::string& fields) = 0;
    // The friend list ("me/friends"): {"data": [{"id": ..., "first_name": ..., "installed": ...}, ...]}.
    virtual RequestId requestFriends(const std::string& fields) = 0;
    // A graph request; method "GET", "POST" or "DELETE" (any case); params an object of texts.
    virtual RequestId graphRequest(const std::string& path, const std::string& method,
                                   const nlohmann::json& params, const std::string& publishPermission) = 0;

    virtual RequestId appInviteDialog(const std::string& appLinkUrl) = 0;
    virtual void logAppEvent(const std::string& name, const nlohmann::json& params) = 0;
    // Opens a page of the social network (or its address in the browser).
    virtual void presentPage(const std::string& pageUrl) = 0;

    // Base of picture addresses: base + "/" + id + "/picture" (optionally "?type=square" and so on).
    virtual std::string graphBaseUrl() const = 0;
};

}  // namespace fw
