#pragma once

namespace fw {

enum class TouchPhase {
    Hover,  // a mouse pointer moving with no button down
    Began,  // a finger went down
    Moved,  // it moved while down
    Ended,  // it was lifted
};

}  // namespace fw
