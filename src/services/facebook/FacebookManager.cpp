/*
 * Keeps a two-picture badge in the corner of an overlay in step with the session events of a
 * social client. Callers hand over the client and the overlay first; init() then builds the badge,
 * adds the listener and reads the session state. After that, events and setSearching() change two
 * flags, and showState() turns those flags into visibility.
 */
#include "services/facebook/FacebookManager.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "Constants.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/services/SocialEvent.h"
#include "platform/services/SocialNetwork.h"
#include "utils/Assets.h"

namespace zindo {

namespace {
std::shared_ptr<fw::Image> badge(const char* textureName) {
    return Assets::image(textureName);
}
}  // namespace

FacebookManager& FacebookManager::instance() {
    static FacebookManager manager;
    return manager;
}

FacebookManager::~FacebookManager() {
    // The listener added in init() captures `this`, so it must not outlive the manager.
    if (social_) {
        social_->events.removeAllOf(this);
    }
}

void FacebookManager::setOverlay(std::shared_ptr<fw::DisplayObjectContainer> overlay, double stageWidth,
                                 double stageHeight) {
    overlay_ = overlay;
    stageWidth_ = stageWidth;
    stageHeight_ = stageHeight;
}

// The stage size is read here once, so setOverlay() has to come first; a later call does not move
// the badge.
void FacebookManager::init() {
    dispatcher_ = std::make_unique<fw::EventDispatcher>();

    indicator_ = std::make_shared<fw::Sprite>();
    indicator_->setName("connectionIndicator");
    indicator_->setTouchable(false);
    searching_ = badge("connection_searching");
    connected_ = badge("connection_ok");
    double w = 0;
    double h = 0;
    // The corner is found from the larger width and the larger height, so both pictures fit: 40x30
    // and 32x36 on a 480x320 stage give x = 440 and y = 284.
    for (const auto& image : {searching_, connected_}) {
        if (image) {
            indicator_->addChild(image);
            w = std::max(w, image->width());
            h = std::max(h, image->height());
        }
    }
    indicator_->setX(stageWidth_ - w);
    indicator_->setY(stageHeight_ - h);
    indicator_->setVisible(false);
    if (auto overlay = overlay_.lock()) {
        overlay->addChild(indicator_);
    }

    if (social_) {
        // The client holds the application id and namespace only: the app secret stays on a server.
        const auto appId = static_cast<std::int64_t>(std::llround(Constants::FB_APP_ID));
        // A whole number prints as digits only, without a decimal point or exponent; zero or less
        // is passed as an empty id.
        social_->init(appId > 0 ? std::to_string(appId) : std::string(), "");
        social_->events.add(fw::ListenerKey(this, "onSocialEvent"),
                            [this](const fw::SocialEvent& event) { onSocialEvent(event); });
        loggedIn_ = social_->isSessionOpen();
    }
    showState();
}

void FacebookManager::onSocialEvent(const fw::SocialEvent& event) {
    if (event.type == fw::SocialEvent::kLoggedIn) {
        loggedIn_ = true;
        searchingShown_ = false;
    } else if (event.type == fw::SocialEvent::kLoggedOut ||
               event.type == fw::SocialEvent::kSessionInvalidated) {
        loggedIn_ = false;
    } else if (event.type == fw::SocialEvent::kLoginCanceled || event.type == fw::SocialEvent::kLoginFailed) {
        searchingShown_ = false;
    }
    showState();
}

void FacebookManager::setSearching(bool searching) {
    searchingShown_ = searching;
    showState();
}

void FacebookManager::showState() {
    // There is no badge before init() or after reset(). init() ends with this method, so a flag
    // set early still takes effect.
    if (!indicator_) {
        return;
    }
    if (searching_) {
        searching_->setVisible(searchingShown_);
    }
    if (connected_) {
        connected_->setVisible(!searchingShown_ && loggedIn_);
    }
    // Hidden until a login starts; shown while searching and briefly kept by the login flow once ok.
    indicator_->setVisible(searchingShown_);
}

void FacebookManager::reset() {
    // The listener is removed while the client pointer is still known. The overlay and stage size
    // stay for a later init().
    if (social_) {
        social_->events.removeAllOf(this);
    }
    social_ = nullptr;
    if (indicator_) {
        indicator_->removeFromParent(true);
    }
    indicator_.reset();
    searching_.reset();
    connected_.reset();
    dispatcher_.reset();
    loggedIn_ = false;
    searchingShown_ = false;
}

}  // namespace zindo
