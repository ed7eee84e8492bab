#pragma once

#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/core/ListenerKey.h"

namespace fw {
class DisplayObjectContainer;
class Image;
class SocialNetwork;
class Sprite;
struct SocialEvent;
}  // namespace fw

namespace zindo {

// The player's social-network connection. This first version starts the client and shows the
// connection badge in the stage's bottom-right corner (searching while a login runs, ok once logged
// in); login, friends and scores come with the social-network work.
class FacebookManager {
public:
    static FacebookManager& instance();
    ~FacebookManager();

    void setSocialNetwork(fw::SocialNetwork* social) { social_ = social; }
    // Where the badge goes: on top of everything (the stage), `stageWidth` x `stageHeight` points.
    void setOverlay(std::shared_ptr<fw::DisplayObjectContainer> overlay, double stageWidth,
                    double stageHeight);

    // Starts the client with the application id and namespace and listens for logins. Logs nobody in.
    void init();
    bool isInitialised() const { return dispatcher_ != nullptr; }
    bool isLoggedIn() const { return loggedIn_; }

    fw::EventDispatcher* dispatcher() const { return dispatcher_.get(); }
    // The connection badge (hidden until a login starts).
    fw::Sprite* connectionIndicator() const { return indicator_.get(); }
    // Shows the badge searching (true) or hides it (false); the login flow calls it.
    void setSearching(bool searching);

    // Forgets the client and takes the badge away (the application's end, tests).
    void reset();

private:
    FacebookManager() = default;
    void onSocialEvent(const fw::SocialEvent& event);
    void showState();

    fw::SocialNetwork* social_ = nullptr;
    std::weak_ptr<fw::DisplayObjectContainer> overlay_;
    double stageWidth_ = 480;
    double stageHeight_ = 320;
    std::unique_ptr<fw::EventDispatcher> dispatcher_;
    std::shared_ptr<fw::Sprite> indicator_;
    std::shared_ptr<fw::Image> searching_;
    std::shared_ptr<fw::Image> connected_;
    bool loggedIn_ = false;
    bool searchingShown_ = false;
};

}  // namespace zindo
