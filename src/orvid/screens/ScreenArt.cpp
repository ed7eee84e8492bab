/*
 * Builds the pictures, buttons and landscape that screens assemble from named textures. A button
 * brings its own click sound and runs the caller's callback after it. The landscape uses the same
 * lookup as single pictures and adds its layers straight to the given screen, so call it before
 * adding whatever should appear in front.
 */
#include "orvid/screens/ScreenArt.h"

#include <algorithm>

#include "Constants.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/ui/Button.h"
#include "sound/SoundEngine.h"
#include "utils/Assets.h"
#include "utils/FM.h"
#include "utils/Trad.h"

namespace zindo::orvid {

std::shared_ptr<fw::Image> ScreenArt::image(const std::string& textureName) {
    return Assets::image(textureName);
}

std::shared_ptr<fw::Button> ScreenArt::button(const std::string& textureName,
                                              std::function<void()> onTriggered, const std::string& label) {
    const auto& assets = Assets::assets();
    auto texture = assets ? assets->getTexture(textureName) : nullptr;
    auto b = std::make_shared<fw::Button>(texture);
    b->setName(textureName);
    if (!label.empty()) {
        b->setFontName(FM::instance().getFont(Constants::FONT_REGULAR));
        b->setFontSize(26);
        b->setFontColor(0xFFFFFF);
        b->setLabel(Trad::instance().trans(label));
    }
    // The listener holds the callback but not the button, so the button does not keep itself
    // alive. An empty callback leaves just the click.
    b->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(b.get(), "onTriggered"),
                        [onTriggered = std::move(onTriggered)](fw::Event&) {
                            SoundEngine::instance().playSound("click", 0.4);
                            if (onTriggered) {
                                onTriggered();
                            }
                        });
    return b;
}

void ScreenArt::addBackdrop(fw::DisplayObjectContainer& screen) {
    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;
    auto layer = [&](const char* name, double bottom) {
        auto picture = image(name);
        if (!picture) {
            return;
        }
        // Narrow pictures grow to the stage width and wide ones are never shrunk. On a stage 800
        // wide, a picture 400 wide gets scale 2, while one 1000 wide keeps scale 1 and sits at x =
        // -100, losing 100 on either side.
        const double scale = std::max(1.0, w / picture->width());
        picture->setScaleX(scale);
        picture->setScaleY(scale);
        picture->setX((w - picture->width()) / 2);
        picture->setY(bottom - picture->height());
        picture->setTouchable(false);
        screen.addChild(picture);
    };
    layer("bg_sky", h);
    layer("bg_cloud", h * 0.55);
    layer("bg_mountain", h - 50);
    layer("bg_land", h);
}

}  // namespace zindo::orvid
