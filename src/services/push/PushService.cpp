#include "services/push/PushService.h"

#include "platform/services/PushConfiguration.h"
#include "platform/services/PushNotifications.h"

namespace zindo {

PushService& PushService::instance() {
    static PushService service;
    return service;
}

void PushService::init(const std::string& iosApiKey, const std::string& androidApiKey,
                       const std::string& androidSenderId) {
    if (!push_) {
        return;
    }
    fw::PushConfiguration configuration;
    configuration.iosApiKey = iosApiKey;
    configuration.androidApiKey = androidApiKey;
    configuration.senderId = androidSenderId;
    push_->start(configuration);
    started_ = true;
}

}  // namespace zindo
