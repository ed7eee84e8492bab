#pragma once

#include <string>

#include "platform/ui/ToggleButton.h"

namespace zindo {

// The mute toggle: selected means muted. It starts as the sound engine is (read once, when made);
// each change mutes or unmutes the engine and plays the click.
class SoundButton : public fw::ToggleButton {
public:
    explicit SoundButton(std::string soundOnTextureName = "btn_sound_on",
                         std::string soundOffTextureName = "btn_sound_off");

    const std::string& soundOnTextureName() const { return soundOnTextureName_; }
    const std::string& soundOffTextureName() const { return soundOffTextureName_; }

private:
    void onChange();

    std::string soundOnTextureName_;
    std::string soundOffTextureName_;
};

}  // namespace zindo
