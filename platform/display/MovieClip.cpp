/*
 * Chooses which texture to show from the time played. advanceTime adds the step to currentTime_,
 * wraps or clamps it against totalTime(), walks the frame durations to find the frame holding that
 * time and hands it to showFrame, which swaps the texture and resizes the quad. Inserting or
 * removing a frame ahead of the current one shifts currentTime_ and currentFrame_ together, so the
 * same picture stays up. The list keeps at least one frame: the constructor rejects an empty one
 * and removeFrameAt refuses to take the last.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Event.h"

namespace fw {

namespace {

// Accumulated frame steps (1/60 s added sixty times) miss exact sums by a few ulps; times this close to a
// frame boundary count as on it.
constexpr double kEps = 1e-9;

// Works on a copy and runs before the Image base is built, so a bad list throws first and the
// constructor's own list is still intact for filling frames_.
std::vector<std::shared_ptr<Texture>> checked(std::vector<std::shared_ptr<Texture>> textures) {
    if (textures.empty()) {
        throw std::invalid_argument("MovieClip needs at least one texture");
    }
    for (const auto& t : textures) {
        if (!t) {
            throw std::invalid_argument("MovieClip given a null texture");
        }
    }
    return textures;
}

}  // namespace

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> textures, double fps)
    : Image(checked(textures).front()), defaultDuration_(0.0) {
    // Written as a negation so that NaN is refused too; infinity would give frames of zero length.
    if (!(fps > 0.0) || !std::isfinite(fps)) {
        throw std::invalid_argument("MovieClip frame rate must be positive");
    }
    defaultDuration_ = 1.0 / fps;
    for (auto& t : textures) {
        frames_.push_back(Frame{std::move(t), defaultDuration_});
    }
}

MovieClip::~MovieClip() = default;

void MovieClip::checkIndex(int index, bool allowEnd) const {
    // An insertion may also name the position after the last frame: with 3 frames, index 3 is
    // valid for addFrameAt but not for reading.
    int limit = numFrames() + (allowEnd ? 1 : 0);
    if (index < 0 || index >= limit) {
        throw std::out_of_range("MovieClip frame index " + std::to_string(index) + " out of range");
    }
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture, double duration) {
    addFrameAt(numFrames(), std::move(texture), duration);
}

void MovieClip::addFrameAt(int index, std::shared_ptr<Texture> texture, double duration) {
    checkIndex(index, true);
    if (!texture) {
        throw std::invalid_argument("MovieClip given a null texture");
    }
    frames_.insert(frames_.begin() + index,
                   Frame{std::move(texture), duration > 0.0 ? duration : defaultDuration_});
    // With frames of 0.1 s, frame 2 showing at 0.25 s and a 0.1 s frame inserted at 1, the clip
    // moves to frame 3 at 0.35 s.
    if (index <= currentFrame_ && numFrames() > 1) {
        currentTime_ += frames_[static_cast<std::size_t>(index)].duration;
        ++currentFrame_;
    }
}

void MovieClip::removeFrameAt(int index) {
    checkIndex(index, false);
    if (numFrames() == 1) {
        throw std::logic_error("MovieClip must keep at least one frame");
    }
    double duration = frames_[static_cast<std::size_t>(index)].duration;
    frames_.erase(frames_.begin() + index);
    if (index < currentFrame_) {
        --currentFrame_;
        // The clamp absorbs rounding that could leave a tiny negative time.
        currentTime_ = std::max(0.0, currentTime_ - duration);
    } else if (index == currentFrame_) {
        // The following frame has slid into this index; if the last one was removed, the new last
        // frame is shown. Either way it plays from its start.
        currentFrame_ = std::min(currentFrame_, numFrames() - 1);
        currentTime_ = startOf(currentFrame_);
        showFrame(currentFrame_);
    }
}

const std::shared_ptr<Texture>& MovieClip::frameTexture(int index) const {
    checkIndex(index, false);
    return frames_[static_cast<std::size_t>(index)].texture;
}

void MovieClip::setFrameTexture(int index, std::shared_ptr<Texture> texture) {
    checkIndex(index, false);
    if (!texture) {
        throw std::invalid_argument("MovieClip given a null texture");
    }
    frames_[static_cast<std::size_t>(index)].texture = std::move(texture);
    if (index == currentFrame_) {
        showFrame(index);
    }
}

double MovieClip::frameDuration(int index) const {
    checkIndex(index, false);
    return frames_[static_cast<std::size_t>(index)].duration;
}

void MovieClip::setFrameDuration(int index, double seconds) {
    checkIndex(index, false);
    if (!(seconds > 0.0)) {
        throw std::invalid_argument("MovieClip frame duration must be positive");
    }
    frames_[static_cast<std::size_t>(index)].duration = seconds;
}

double MovieClip::totalTime() const {
    double total = 0.0;
    for (const auto& f : frames_) {
        total += f.duration;
    }
    return total;
}

double MovieClip::startOf(int frame) const {
    double t = 0.0;
    for (int i = 0; i < frame; ++i) {
        t += frames_[static_cast<std::size_t>(i)].duration;
    }
    return t;
}

void MovieClip::setCurrentFrame(int frame) {
    frame = std::clamp(frame, 0, numFrames() - 1);
    // The time must move with the frame, or the next advanceTime would jump back to where the old
    // time points.
    currentTime_ = startOf(frame);
    showFrame(frame);
}

void MovieClip::setFps(double fps) {
    if (!(fps > 0.0) || !std::isfinite(fps)) {
        throw std::invalid_argument("MovieClip frame rate must be positive");
    }
    double newDuration = 1.0 / fps;
    // Scaling time and durations by one factor keeps the place: going from 10 to 20 fps turns 0.3
    // s into 0.15 s and 0.1 s frames into 0.05 s, still the start of frame 3.
    double factor = newDuration / defaultDuration_;
    currentTime_ *= factor;
    defaultDuration_ = newDuration;
    for (auto& f : frames_) {
        f.duration *= factor;
    }
}

void MovieClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

bool MovieClip::isPlaying() const {
    // playing_ stays set when a clip without looping ends, so the end is tested separately.
    return playing_ && (loop_ || !completed());
}

bool MovieClip::completed() const {
    return !loop_ && currentTime_ >= totalTime() - kEps;
}

void MovieClip::showFrame(int frame) {
    currentFrame_ = frame;
    const auto& texture = frames_[static_cast<std::size_t>(frame)].texture;
    if (texture.get() != this->texture().get()) {
        setTexture(texture);
    }
    // Runs even when the texture is unchanged, so a size set by hand is replaced whenever a frame
    // is shown.
    readjustSize();
}

void MovieClip::advanceTime(double seconds) {
    if (!playing_ || !(seconds > 0.0) || frames_.empty()) {
        return;
    }
    const double total = totalTime();
    int ends = 0;  // 1 when this step reached the end
    // Reached for instance when looping is switched on after the clip has ended; this reset does
    // not itself count as an end.
    if (currentTime_ >= total - kEps) {
        if (!loop_) {
            return;  // stays on its last frame
        }
        currentTime_ = 0.0;
    }
    currentTime_ += seconds;
    if (currentTime_ >= total - kEps) {
        if (loop_) {
            // However long the step, the wrap is one computation and one "complete".
            double wraps = std::floor((currentTime_ + kEps) / total);
            // With a total of 1.0 s, 0.9 s played and a step of 2.3 s, the time is 3.2, wraps is 3
            // and 0.2 remains. The tolerance can round wraps up, so the result is kept from going
            // below zero.
            currentTime_ = std::max(0.0, currentTime_ - wraps * total);
            if (currentTime_ >= total - kEps) {
                currentTime_ = 0.0;
            }
            ends = 1;
        } else {
            // Held exactly at the end, so the next step returns early and "complete" is not sent
            // again.
            currentTime_ = total;
            ends = 1;
        }
    }
    // The frame whose span holds the time (the last one at the very end).
    int frame = 0;
    double start = 0.0;
    // With 0.1 s frames and a time of 0.25, it passes frames 0 and 1 and stops at 2.
    while (frame < numFrames() - 1 &&
           currentTime_ + kEps >= start + frames_[static_cast<std::size_t>(frame)].duration) {
        start += frames_[static_cast<std::size_t>(frame)].duration;
        ++frame;
    }
    // The texture test also brings back the frame's own picture if setTexture was called on the
    // clip directly.
    if (frame != currentFrame_ || frames_[static_cast<std::size_t>(frame)].texture != texture()) {
        showFrame(frame);
    }
    // Listeners may dispose, stop or rewind the clip: dispatch last, on a kept reference.
    auto self = weak_from_this().lock();
    if (ends > 0) {
        dispatchEventWith(Event::COMPLETE);
    }
}

}  // namespace fw
