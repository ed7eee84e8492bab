#pragma once

#include <type_traits>

#include "platform/core/ITweenable.h"

namespace fw {

// The identity clocks use for "the object an animation works on". Tweenable objects (all display
// objects) are keyed by their ITweenable part, so that a pointer to any class in their hierarchy,
// also under multiple inheritance, names the same object.
template <typename T>
const void* animationKey(const T* object) {
    if constexpr (std::is_base_of_v<ITweenable, T>) {
        return static_cast<const void*>(static_cast<const ITweenable*>(object));
    } else {
        return static_cast<const void*>(object);
    }
}

}  // namespace fw
