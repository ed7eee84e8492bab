#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/SocialNetwork.h"
#include "platform/services/StandInService.h"

namespace fw {

class HttpClient;
class LocalStorage;
class SharedObject;
class UrlOpener;

// The offline social network: a local account with friends who have scores and pictures. Its state (session,
// permissions, the player's posted score, remaining app requests) is kept in the storage object "fwSocial".
//
// Script section "social": "supported" (default true), "account" {id, name, first_name}, "friends"
// [{id, name, first_name, score, installed}], "requests" [{id, from}], "granted" and "declined" permission
// lists; calls "login", "logout", "refreshPermissions", "requestPublishPermissions", "profile", "friends",
// "graph", "appInvite". A failure answer may carry data {errorCode, errorMessage, userErrorMessage}. A
// success answer of "profile", "friends" or "graph" may carry data {"reply": any JSON} (that value is the
// reply, as sent) or {"replyText": text} (a body that need not be JSON): a script can thus send malformed
// replies.
class LocalSocialNetwork : public SocialNetwork, public StandInService {
public:
    LocalSocialNetwork(MainLoop& loop, std::shared_ptr<ServiceScript> script, LocalStorage* storage = nullptr,
                       UrlOpener* opener = nullptr);

    bool isSupported() const override;
    void init(const std::string& appId, const std::string& appNamespace,
              const std::string& urlSchemeSuffix) override;
    bool isSessionOpen() const override;
    RequestId login(const std::string& readPermissions) override;
    void logout() override;
    RequestId refreshPermissions() override;
    RequestId requestPublishPermissions(const std::string& permissions) override;
    bool isPermissionGranted(const std::string& permission) const override;
    std::vector<std::string> declinedPermissions() const override;
    RequestId requestProfile(const std::string& fields) override;
    RequestId requestFriends(const std::string& fields) override;
    RequestId graphRequest(const std::string& path, const std::string& method, const nlohmann::json& params,
                           const std::string& publishPermission) override;
    RequestId appInviteDialog(const std::string& appLinkUrl) override;
    void logAppEvent(const std::string& name, const nlohmann::json& params) override;
    void presentPage(const std::string& pageUrl) override;
    std::string graphBaseUrl() const override;

    // Serves the pictures of the account and the friends under graphBaseUrl() through the HTTP client.
    void mountPictures(HttpClient& http);
    // PNG bytes for a picture address, or nothing for an unknown person. Also written as a file into the
    // storage folder ("social-pictures"), when there is one.
    std::optional<std::vector<std::uint8_t>> picture(const std::string& url);

    const std::vector<std::string>& appEvents() const { return appEvents_; }
    const std::string& appId() const { return appId_; }
    const std::string& appNamespace() const { return appNamespace_; }

    static constexpr const char* kBaseUrl = "local://social/graph";

private:
    struct Person {
        std::string id, name, firstName;
        double score = -1;
        bool installed = true;
    };

    void loadConfig();
    void save();
    RequestId nextId() { return ++lastRequestId_; }
    void emit(SocialEvent event);
    void fail(const std::string& type, const ScriptedAnswer& answer, const std::string& graphPath,
              RequestId id);
    std::optional<nlohmann::json> answerGraph(const std::string& path, const std::string& method,
                                              const nlohmann::json& params, SocialEvent& failure);
    const Person* findPerson(const std::string& id) const;
    nlohmann::json scoresList() const;

    std::string appId_;
    std::string appNamespace_;
    Person account_;
    std::vector<Person> friends_;
    nlohmann::json requests_ = nlohmann::json::array();
    std::set<std::string> granted_;
    std::set<std::string> declined_;
    bool sessionOpen_ = false;
    double playerScore_ = -1;
    int actionCount_ = 0;
    RequestId lastRequestId_ = 0;
    std::vector<std::string> appEvents_;
    std::shared_ptr<SharedObject> state_;
    std::filesystem::path picturesFolder_;
    UrlOpener* opener_ = nullptr;
};

}  // namespace fw
