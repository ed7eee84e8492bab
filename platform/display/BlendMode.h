#pragma once

namespace fw {

// How an object's pixels are combined with what is below. Auto takes the parent's mode.
enum class BlendMode {
    Auto,
    None,    // copy, ignoring alpha
    Normal,  // alpha blending
    Add,     // additive
};

}  // namespace fw
