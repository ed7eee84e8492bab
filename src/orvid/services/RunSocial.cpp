#include "orvid/services/RunSocial.h"

#include <stdexcept>

#include "Constants.h"
#include "debug/Debug.h"
#include "orvid/ui/ShopArt.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/Button.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "utils/FM.h"
#include "utils/Trad.h"

namespace zindo::orvid {

RunSocial& RunSocial::instance() {
    static RunSocial social;
    return social;
}

bool RunSocial::isAuthenticated() const {
    return FacebookManager::instance().isAuthenticated();
}

void RunSocial::later(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    fw::MainLoop* loop = nullptr;
    try {
        loop = &fw::MainLoop::instance();
    } catch (const std::logic_error&) {
        loop = nullptr;
    }
    if (loop) {
        loop->post(std::move(fn), 0);
    } else {
        fn();
    }
}

void RunSocial::login(std::function<void()>, std::function<void()> onFailure) {
    Debug::log("[RunSocial] no social login in this build");
    later(std::move(onFailure));
}

void RunSocial::postScore(std::int32_t, std::function<void()>, std::function<void()> onFailure) {
    later(std::move(onFailure));
}

void RunSocial::getScores(std::function<void()>, std::function<void()> onFailure) {
    later(std::move(onFailure));
}

void RunSocial::showRanking() {
    Debug::log("[RunSocial] no friends ranking in this build");
}

std::shared_ptr<fw::DisplayObject> RunSocial::makeLoginButton() {
    auto button = std::make_shared<fw::Button>(ShopArt::texture("btn_login_facebook"),
                                               Trad::instance().trans("FB_LOGIN_COMPETE_WITH_FRIENDS"));
    button->setName("btn_login_facebook");
    button->setFontName(FM::instance().getFont(Constants::FONT_REGULAR));
    button->setFontSize(16);
    button->setFontColor(0xFFFFFF);
    button->labelField().setAutoScale(true);
    button->validate();
    button->setLabelBox(fw::Rectangle(50, 4, button->actualWidth() - 58, button->actualHeight() - 12));
    return button;
}

}  // namespace zindo::orvid
