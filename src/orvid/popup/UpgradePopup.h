#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace fw {
class Button;
class Image;
class TextField;
}  // namespace fw

namespace zindo {
class Scale9BG;
}

namespace zindo::orvid {

// The common body of the two upgrade offers (MagnetPopup, DiamondPopup): a panel with rays, a title
// praising the upgrade, its picture, a shop button and a close button. It logs that it was made and
// reports the player's choice as events; it neither opens the shop nor moves itself.
class UpgradePopup : public fw::Sprite {
public:
    struct Look {
        std::string constructionEvent;  // logged once, when made
        std::string titleKey;
        std::string pictureName;
        std::string screenName;  // the "screen" logged with "Btn_Shop"
        std::string shopRequest;
        std::string closeRequest;
    };

    explicit UpgradePopup(Look look);
    ~UpgradePopup() override;

    // Stops listening to both buttons and takes every part off the popup (the parts are not disposed).
    void destroy();

    fw::Button* shopButton() const { return shopBtn_.get(); }
    fw::Button* closeButton() const { return closeBtn_.get(); }
    fw::TextField* titleField() const { return titleTF_.get(); }

protected:
    fw::Image* picture() const { return picture_.get(); }

private:
    void shopPressed();
    void closePressed();

    Look look_;
    std::shared_ptr<fw::Image> bg_;
    std::shared_ptr<fw::Image> sunray_;
    std::shared_ptr<Scale9BG> titleBG_;
    std::shared_ptr<fw::TextField> titleTF_;
    std::shared_ptr<fw::Image> picture_;
    std::shared_ptr<fw::Button> shopBtn_;
    std::shared_ptr<fw::Button> closeBtn_;
};

}  // namespace zindo::orvid
