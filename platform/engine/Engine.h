#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Juggler.h"
#include "platform/core/ListenerKey.h"
#include "platform/core/Signal.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchPhase.h"
#include "platform/engine/FrameClock.h"
#include "platform/render/RenderBatcher.h"

namespace fw {

class IBackend;
class RenderTarget;

// The heart of the running program: owns the stage and the framework's main clock, advances them
// every frame, routes input to the stage and draws through a backend's render target.
//
// A frame: the frame pumps run (network, task queues), queued input goes to the stage, the stage
// dispatches ENTER_FRAME, the main juggler advances; then the stage is drawn (unless rendering is off).
// Every call into game code is guarded: what it throws goes to the uncaught-error handler.
class Engine {
public:
    using ErrorHandler = UncaughtErrors::Handler;

    Engine(double stageWidth, double stageHeight, std::uint32_t backgroundColor = 0x000000);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    // The framework's main clock; game and screen clocks are added to it.
    Juggler& juggler() { return *juggler_; }
    const std::shared_ptr<Juggler>& jugglerPtr() const { return juggler_; }
    // Milliseconds of frame time passed so far (reproducible under a fixed step).
    const FrameClock& clock() const { return clock_; }

    // Puts the application's root object on the stage (replacing a previous root).
    void setRoot(std::shared_ptr<DisplayObject> root);
    DisplayObject* root() const { return root_.get(); }

    // Sets the window size in pixels; the view port covers it. The stage's logical size is the
    // application's to set (stage().setStageSize).
    void setWindowSize(int pixelWidth, int pixelHeight);
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }

    // Input, in window pixels; delivered at the start of the next frame in the order queued.
    void queueTouch(int id, TouchPhase phase, double pixelX, double pixelY);
    // Input already in stage points (scripts and tests).
    void queueStageTouch(int id, TouchPhase phase, double stageX, double stageY);
    // With multi-touch off, one finger at a time: while a touch is down, every other touch (its press,
    // moves and lift) is dropped before it reaches the stage. On by default.
    void setMultiTouchEnabled(bool enabled);
    bool multiTouchEnabled() const { return multiTouch_; }

    // Lifecycle, raised by the backend (focus, minimise, the Escape / back key, invocation arguments).
    void notifyActivated();
    void notifyDeactivated();
    void notifyBackKey();
    void notifyInvoked(const std::vector<std::string>& arguments);
    bool isActive() const { return active_; }
    Signal<>& activated() { return activated_; }
    Signal<>& deactivated() { return deactivated_; }
    Signal<>& backKey() { return backKey_; }
    // Asked before the back key reaches its listeners; answering true keeps it from them (a system
    // dialog on screen takes the key for itself, as native dialogs do).
    void setBackKeyInterceptor(std::function<bool()> interceptor) {
        backKeyInterceptor_ = std::move(interceptor);
    }
    Signal<const std::vector<std::string>&>& invoked() { return invoked_; }
    // Window resized (pixels).
    Signal<int, int>& resized() { return resized_; }

    // Per-frame pumps (network, task queue, service stand-ins), run first in every frame with the
    // frame's passed seconds. Returns the key to remove it with.
    ListenerKey addFramePump(std::function<void(double)> pump);
    void addFramePump(const ListenerKey& key, std::function<void(double)> pump);
    void removeFramePump(const ListenerKey& key);

    // Where the errors thrown by game code go (frames, touches, delayed calls, tween callbacks, pumps).
    void setUncaughtErrorHandler(ErrorHandler handler);

    // One frame of logic (no drawing).
    void advanceFrame(double passedSeconds);
    // Draws the stage on `target` and shows it.
    void render(RenderTarget& target);
    // Rendering can be turned off (e.g. while the application is deactivated).
    void setRenderingEnabled(bool enabled) { renderingEnabled_ = enabled; }
    bool renderingEnabled() const { return renderingEnabled_; }
    // The frame events and the main clock can be stopped (the application in the background): frame
    // pumps and input still run, but nothing on the stage or the clocks advances.
    void setClockRunning(bool running) { clockRunning_ = running; }
    bool clockRunning() const { return clockRunning_; }
    int frameCount() const { return frameCount_; }
    // Chooses the frames run() draws by their number (empty: all). A frame left undrawn still runs its
    // logic alike; a headless run that only needs a few pictures skips the drawing of the others.
    void setDrawnFrames(std::function<bool(int)> drawn) { drawnFrames_ = std::move(drawn); }

    // Sets the stage's frame rate from the backend, then runs frames on the backend until it reports the end,
    // quit() is called, or `maxFrames` frames (0: no limit) have run. Frames are numbered from 1.
    // `beforeFrame(frame, endTime)` runs before a frame's logic with the frame time the frame will reach
    // (scripted input); `afterFrame(frame)` runs once it is drawn (screenshots).
    void run(IBackend& backend, int maxFrames = 0, const std::function<void(int, double)>& beforeFrame = {},
             const std::function<void(int)>& afterFrame = {});
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    RenderBatcher& batcher() { return batcher_; }

private:
    struct QueuedTouch {
        int id;
        TouchPhase phase;
        double x;
        double y;
        bool inPixels;
    };

    void updateViewPort();
    // Whether a queued touch reaches the stage (multi-touch off: only the first finger down).
    bool admitTouch(int id, TouchPhase phase);

    std::shared_ptr<Stage> stage_;
    std::shared_ptr<Juggler> juggler_;
    std::shared_ptr<DisplayObject> root_;
    FrameClock clock_;
    RenderBatcher batcher_;
    std::vector<QueuedTouch> touches_;
    bool multiTouch_ = true;
    std::optional<int> downTouch_;  // with multi-touch off: the one touch let through while it is down
    Signal<double> pumps_;
    Signal<> activated_;
    Signal<> deactivated_;
    Signal<> backKey_;
    std::function<bool()> backKeyInterceptor_;
    std::function<bool(int)> drawnFrames_;
    Signal<const std::vector<std::string>&> invoked_;
    Signal<int, int> resized_;
    // The handler that was installed before this engine installed its own (restored on destruction).
    std::optional<ErrorHandler> previousHandler_;
    int windowWidth_;
    int windowHeight_;
    int frameCount_ = 0;
    bool active_ = true;
    bool renderingEnabled_ = true;
    bool clockRunning_ = true;
    bool quitRequested_ = false;
};

}  // namespace fw
