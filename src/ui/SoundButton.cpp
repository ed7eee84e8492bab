/*
 * Ties a toggle's selected state to the sound engine's mute state. The constructor copies the
 * engine's state into the button; after that, control flows the other way, from the button's
 * change event through onChange to the engine. A mute made elsewhere is not picked up here.
 */
#include "ui/SoundButton.h"

#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "sound/SoundEngine.h"
#include "utils/Assets.h"

namespace zindo {

namespace {
// Gives nullptr when the texture is not loaded.
std::shared_ptr<fw::DisplayObject> skin(const std::string& textureName) {
    return Assets::image(textureName);
}
}  // namespace

SoundButton::SoundButton(std::string soundOnTextureName, std::string soundOffTextureName)
    : soundOnTextureName_(std::move(soundOnTextureName)),
      soundOffTextureName_(std::move(soundOffTextureName)) {
    setName("soundButton");
    setIsToggle(true);
    setIsSelected(SoundEngine::instance().muted());  // before any listener: not handled as a change
    setUpSkin(skin(soundOnTextureName_));
    setSelectedUpSkin(skin(soundOffTextureName_));
    addEventListener(fw::Event::CHANGE, fw::ListenerKey(this, "onChange"),
                     [this](fw::Event&) { onChange(); });
    validate();
}

void SoundButton::onChange() {
    auto& engine = SoundEngine::instance();
    if (isSelected()) {
        engine.muteEngine();
    } else {
        engine.unmuteEngine();
    }
    // Requested after the switch, so the engine is already in its new state when it gets the
    // click.
    engine.playSound("click", 0.4);
}

}  // namespace zindo
