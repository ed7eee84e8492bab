/*
 * Drives the program frame by frame. Backends queue touches and raise lifecycle signals;
 * advanceFrame then runs the pumps, delivers the queued touches and moves the stage and juggler
 * on, and render draws the result. The run loop ties these together around a backend. Signals are
 * dispatched inside UncaughtErrors::guard, apart from the pumps signal, whose callbacks are each
 * wrapped when added.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/IBackend.h"
#include "platform/render/RenderTarget.h"

namespace fw {

Engine::Engine(double stageWidth, double stageHeight, std::uint32_t backgroundColor)
    : stage_(std::make_shared<Stage>(stageWidth, stageHeight, backgroundColor)),
      juggler_(std::make_shared<Juggler>()),
      windowWidth_(static_cast<int>(stageWidth)),
      windowHeight_(static_cast<int>(stageHeight)) {
    updateViewPort();
}

Engine::~Engine() {
    // The engine's handler usually refers to things that die with it.
    if (previousHandler_) {
        UncaughtErrors::setHandler(std::move(*previousHandler_));
    }
    // Take the display list down while the clocks still exist.
    if (root_) {
        root_->removeFromParent(false);
    }
}

// A null root just takes the old one off the stage. Index 0 puts the new root beneath whatever
// else the stage holds.
void Engine::setRoot(std::shared_ptr<DisplayObject> root) {
    if (root_ == root) {
        return;
    }
    if (root_) {
        root_->removeFromParent(false);
    }
    root_ = std::move(root);
    if (root_) {
        stage_->addChildAt(root_, 0);
    }
}

void Engine::setWindowSize(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        return;
    }
    // Compared before the fields are overwritten. An unchanged size still refreshes the view port
    // but raises no signal.
    bool changed = pixelWidth != windowWidth_ || pixelHeight != windowHeight_;
    windowWidth_ = pixelWidth;
    windowHeight_ = pixelHeight;
    updateViewPort();
    if (changed) {
        UncaughtErrors::guard("resize", [&] { resized_.dispatch(pixelWidth, pixelHeight); });
    }
}

void Engine::updateViewPort() {
    stage_->setViewPort(Rectangle(0.0, 0.0, windowWidth_, windowHeight_));
}

void Engine::queueTouch(int id, TouchPhase phase, double pixelX, double pixelY) {
    touches_.push_back({id, phase, pixelX, pixelY, true});
}

void Engine::queueStageTouch(int id, TouchPhase phase, double stageX, double stageY) {
    touches_.push_back({id, phase, stageX, stageY, false});
}

void Engine::notifyActivated() {
    if (active_) {
        return;
    }
    active_ = true;
    UncaughtErrors::guard("activate", [&] { activated_.dispatch(); });
}

void Engine::notifyDeactivated() {
    if (!active_) {
        return;
    }
    // The flag flips before the dispatch, so a listener that calls back in returns at once.
    // Touches are cancelled first, so listeners run after that.
    active_ = false;
    stage_->cancelTouches();
    UncaughtErrors::guard("deactivate", [&] { deactivated_.dispatch(); });
}

void Engine::notifyBackKey() {
    UncaughtErrors::guard("back key", [&] {
        // The interceptor runs inside the guard too; if it throws, the listeners are not reached
        // for this key press.
        if (backKeyInterceptor_ && backKeyInterceptor_()) {
            return;
        }
        backKey_.dispatch();
    });
}

void Engine::notifyInvoked(const std::vector<std::string>& arguments) {
    UncaughtErrors::guard("invoke", [&] { invoked_.dispatch(arguments); });
}

ListenerKey Engine::addFramePump(std::function<void(double)> pump) {
    ListenerKey key = ListenerKey::unique();
    addFramePump(key, std::move(pump));
    return key;
}

void Engine::addFramePump(const ListenerKey& key, std::function<void(double)> pump) {
    if (!pump) {
        return;
    }
    // Each pump is guarded on its own so one failing pump does not starve the others.
    pumps_.add(key,
               [fn = std::move(pump)](double dt) { UncaughtErrors::guard("frame pump", [&] { fn(dt); }); });
}

void Engine::removeFramePump(const ListenerKey& key) {
    pumps_.remove(key);
}

void Engine::setUncaughtErrorHandler(ErrorHandler handler) {
    ErrorHandler previous = UncaughtErrors::setHandler(std::move(handler));
    // Saves the handler from the first call alone. A later call gets back the handler this engine
    // installed, which must not replace the one to restore on destruction.
    if (!previousHandler_) {
        previousHandler_ = std::move(previous);
    }
}

void Engine::setMultiTouchEnabled(bool enabled) {
    multiTouch_ = enabled;
    downTouch_.reset();
}

// With multi-touch off, downTouch_ holds the admitted finger. Example: 1 begins and is admitted, 2
// begins and is dropped, 1 ends and clears downTouch_; later moves and the lift of 2 are still
// dropped, because no touch is held. A hover passes while nothing is held.
bool Engine::admitTouch(int id, TouchPhase phase) {
    if (multiTouch_) {
        return true;
    }
    if (downTouch_ && *downTouch_ != id) {
        return false;
    }
    if (phase == TouchPhase::Began) {
        downTouch_ = id;
    } else if (phase == TouchPhase::Ended) {
        if (!downTouch_) {
            return false;  // the lift of a touch that was dropped, or never pressed
        }
        downTouch_.reset();
    } else if (phase == TouchPhase::Moved && !downTouch_) {
        return false;  // a move of a dropped touch
    }
    return true;
}

void Engine::advanceFrame(double passedSeconds) {
    if (passedSeconds < 0.0) {
        passedSeconds = 0.0;
    }
    ++frameCount_;
    clock_.advance(passedSeconds);
    pumps_.dispatch(passedSeconds);
    std::vector<QueuedTouch> input;
    // Swapping empties the queue before delivery, so a touch queued by a handler waits for the
    // next frame and cannot disturb this loop. Touches queued by the pumps above still arrive in
    // this frame.
    input.swap(touches_);
    for (const auto& t : input) {
        if (!admitTouch(t.id, t.phase)) {
            continue;
        }
        // Pixels are converted at delivery, not when queued, so the stage's mapping at this moment
        // applies.
        Point p = t.inPixels ? stage_->pixelsToStage(t.x, t.y) : Point(t.x, t.y);
        stage_->processTouch(t.id, t.phase, p.x, p.y);
    }
    // The frame count and clock_ have already moved on by here; stopping holds back the stage and
    // the juggler.
    if (!clockRunning_) {
        return;
    }
    stage_->advanceTime(passedSeconds);
    juggler_->advanceTime(passedSeconds);
}

void Engine::render(RenderTarget& target) {
    if (!renderingEnabled_) {
        return;
    }
    const DrawList& list = batcher_.renderStage(*stage_, target.pixelWidth(), target.pixelHeight());
    target.draw(list);
    target.present();
}

void Engine::run(IBackend& backend, int maxFrames, const std::function<void(int, double)>& beforeFrame,
                 const std::function<void(int)>& afterFrame) {
    // Clears any earlier quit request, so run() can be called again.
    quitRequested_ = false;
    stage_->setFrameRate(backend.frameRate());
    // Counts the frames of this call, while frameCount_ carries on across calls; maxFrames
    // therefore limits each run separately.
    int frames = 0;
    while (!quitRequested_ && (maxFrames <= 0 || frames < maxFrames)) {
        if (!backend.pollEvents(*this)) {
            break;
        }
        double dt = backend.nextFrame();
        if (beforeFrame) {
            // Foretells what advanceFrame will reach: with frameCount_ 9, the clock at 0.9 and dt
            // 0.1, the callback gets 10 and 1.0.
            beforeFrame(frameCount_ + 1, clock_.seconds() + dt);
        }
        advanceFrame(dt);
        // Tested after advanceFrame, so frameCount_ is already this frame's number. A quit() made
        // during the frame still lets it be drawn and reported before the loop ends.
        if (!drawnFrames_ || drawnFrames_(frameCount_)) {
            render(backend.renderTarget());
        }
        ++frames;
        if (afterFrame) {
            afterFrame(frameCount_);
        }
    }
}

}  // namespace fw
