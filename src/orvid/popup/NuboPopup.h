#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "ui/IBackKeyClosable.h"

namespace fw {
class Button;
class Image;
class TextField;
class UrlOpener;
}  // namespace fw

namespace zindo::orvid {

// The partner-app popup: invites the player to find Zindo, the little flame, in the Nubo application and
// opens its download page. A screen that wants it adds it through the pop-up manager; the close button
// takes it away without disposing it, so it can be added again. Its texts are fixed French texts.
class NuboPopup : public fw::Sprite, public IBackKeyClosable {
public:
    static inline const std::string DESCRIPTION =
        "Retrouve Zindo, la petite flamme, dans l'application Nubo !";
    static inline const std::string DOWNLOAD_LABEL = "Télécharge l'application";
    // The settings role of the download address (a short link to the store page).
    static inline const std::string DOWNLOAD_URL_SETTING = "NUBO_DOWNLOAD_URL";

    // `opener` opens the address (without a shell); `downloadAddress` empty: the settings' address.
    explicit NuboPopup(fw::UrlOpener* opener, std::string downloadAddress = {});
    ~NuboPopup() override;

    // Stops listening to its buttons.
    void destroy();
    // The back key closes it as its close button does.
    bool closeOnBackKey() override;

    fw::Button* closeButton() const { return closeBtn_.get(); }
    fw::Button* downloadButton() const { return downloadBtn_.get(); }
    fw::TextField* descriptionField() const { return description_.get(); }

private:
    void closePressed();
    void downloadPressed();

    fw::UrlOpener* opener_;
    std::string address_;
    std::shared_ptr<fw::Image> bg_;
    std::shared_ptr<fw::Button> closeBtn_;
    std::shared_ptr<fw::TextField> description_;
    std::shared_ptr<fw::Button> downloadBtn_;
};

}  // namespace zindo::orvid
