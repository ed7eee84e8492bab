#pragma once

namespace fw {

// Whether a list scrolls along an axis: Auto when its content is larger than the viewport, On always
// (a drag is taken even when there is nothing to scroll), Off never.
enum class ScrollPolicy { Auto, On, Off };

}  // namespace fw
