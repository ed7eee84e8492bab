#pragma once

namespace zindo {

// A popup the device's back key can close. While a popup lies on top of everything, the back key is its
// alone: it closes that popup as its close button would, and never reaches the screen below.
class IBackKeyClosable {
public:
    virtual ~IBackKeyClosable() = default;

    // Closes the popup as its close button does; false (nothing done) when the player cannot close it
    // now, as a progress message that its flow takes away.
    virtual bool closeOnBackKey() = 0;
};

}  // namespace zindo
