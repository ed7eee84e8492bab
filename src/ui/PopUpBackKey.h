#pragma once

namespace fw {
class Button;
}

namespace zindo {

// What the back key does to the pop-ups laid over a screen: the pop-up on top takes it (closing when it
// can, see IBackKeyClosable) and the screen below hears nothing of it.
class PopUpBackKey {
public:
    // True when a pop-up lay on top and so took the key; false when none is shown.
    static bool handle();
    // Presses the button as a finger would (its "triggered"), when it is there, shown and enabled;
    // answers whether it did.
    static bool press(fw::Button* button);
};

}  // namespace zindo
