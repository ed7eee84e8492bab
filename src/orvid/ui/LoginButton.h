#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace fw {
class Image;
class TextField;
}  // namespace fw

namespace zindo::orvid {

// The button the map and the end-of-run popup show while the saved state is linked to no social account: it
// invites the player to connect for the coin gift of a first login. It only reports the touch ("triggered",
// without data, when a touch ends on it); its holder starts the login. It plays no sound.
class LoginButton : public fw::Sprite {
public:
    LoginButton();
    ~LoginButton() override;

    fw::TextField* invitationField() const { return invitation_.get(); }
    fw::TextField* rewardField() const { return reward_.get(); }

private:
    std::shared_ptr<fw::Image> background_;
    std::shared_ptr<fw::TextField> invitation_;
    std::shared_ptr<fw::TextField> reward_;
};

}  // namespace zindo::orvid
