/*
 * Hands the keys and the sender id to the platform's push service in one configuration object. The
 * service pointer must be set before init(), otherwise the call returns without starting anything.
 */
#include "services/push/PushService.h"

#include "platform/services/PushConfiguration.h"
#include "platform/services/PushNotifications.h"

namespace zindo {

PushService& PushService::instance() {
    static PushService service;
    return service;
}

void PushService::init(const std::string& iOSKey, const std::string& androidKey,
                       const std::string& gcmSenderID) {
    if (!push_) {
        return;
    }
    fw::PushConfiguration configuration;
    configuration.setAndroidApiKey(androidKey);
    configuration.setIosApiKey(iOSKey);
    configuration.setSenderId(gcmSenderID);
    push_->start(configuration);
    started_ = true;
}

}  // namespace zindo
