/*
 * Opens a resizable window with an SDL renderer, turns SDL's events into engine calls and measures
 * the time between frames. The constructor acquires the video subsystem, window, renderer and
 * render target in that order, and the destructor releases them in reverse. pollEvents reports the
 * drawable size and queues mouse and finger input in drawable pixels, using toPixels and fingerId
 * to convert positions and ids. nextFrame paces the loop with the refresh rate and vsync state
 * found at construction.
 */
#include "platform/backend/sdl/SdlWindowBackend.h"

#include <algorithm>
#include <stdexcept>

#include "platform/backend/sdl/SdlLibrary.h"
#include "platform/engine/Engine.h"

namespace fw {

namespace {

// The window library, opened by the first window.
const SdlLibrary& sdl() {
    return SdlLibrary::get();
}

}  // namespace

SdlWindowBackend::SdlWindowBackend(const std::string& title, int width, int height) {
    if (sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("Cannot start SDL video: ") + sdl().GetError());
    }
    window_ = sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A constructor that throws gets no destructor call, so each failure path undoes the earlier
    // steps itself. The error text is copied first because the cleanup calls may replace SDL's
    // message.
    if (window_ == nullptr) {
        std::string why = sdl().GetError();
        sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("Cannot open the window: " + why);
    }
    // An accelerated renderer with vertical sync is tried first. If that fails, flags of 0 let SDL
    // pick any renderer, and vsync_ stays false so that nextFrame does the pacing.
    renderer_ = sdl().CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    vsync_ = renderer_ != nullptr;
    if (renderer_ == nullptr) {
        renderer_ = sdl().CreateRenderer(window_, -1, 0);
    }
    if (renderer_ == nullptr) {
        std::string why = sdl().GetError();
        sdl().DestroyWindow(window_);
        sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("Cannot create a renderer: " + why);
    }
    SDL_DisplayMode mode;
    // An unknown refresh rate is reported as 0, and then the default of 1/60 second stays. A 144
    // Hz display gives about 0.0069 seconds.
    if (sdl().GetCurrentDisplayMode(sdl().GetWindowDisplayIndex(window_), &mode) == 0 &&
        mode.refresh_rate > 0) {
        frameSeconds_ = 1.0 / mode.refresh_rate;
    }
    target_ = std::make_unique<SdlRenderTarget>(renderer_);
    lastCounter_ = sdl().GetPerformanceCounter();
}

SdlWindowBackend::~SdlWindowBackend() {
    // The render target works on the renderer without owning it, so it has to go before the
    // renderer is destroyed.
    target_.reset();
    sdl().DestroyRenderer(renderer_);
    sdl().DestroyWindow(window_);
    sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Maps SDL's finger ids to small numbers starting at 1, since 0 is the mouse. A finger keeps its
// number until pollEvents erases it on release.
int SdlWindowBackend::fingerId(SDL_FingerID finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) {
        return it->second;
    }
    int id = nextFinger_++;
    fingers_.emplace(finger, id);
    return id;
}

void SdlWindowBackend::toPixels(int windowX, int windowY, double& px, double& py) const {
    // Mouse positions are in window units; the drawable may have more pixels (high density screens).
    int ww = 1;
    int wh = 1;
    int dw = 1;
    int dh = 1;
    sdl().GetWindowSize(window_, &ww, &wh);
    sdl().GetRendererOutputSize(renderer_, &dw, &dh);
    // With a window 800 units wide and a drawable of 1600 pixels, x = 100 becomes 200. A zero
    // window size falls back to a scale of 1 instead of dividing by zero.
    px = windowX * (ww > 0 ? static_cast<double>(dw) / ww : 1.0);
    py = windowY * (wh > 0 ? static_cast<double>(dh) / wh : 1.0);
}

// Drains the event queue and returns false as soon as a quit event is met, leaving later events
// unread. The size is sent before any event, so the engine has it even when no resize event
// arrives.
bool SdlWindowBackend::pollEvents(Engine& engine) {
    int dw = 0;
    int dh = 0;
    sdl().GetRendererOutputSize(renderer_, &dw, &dh);
    engine.setWindowSize(dw, dh);
    SDL_Event e;
    while (sdl().PollEvent(&e) != 0) {
        double px = 0;
        double py = 0;
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        sdl().GetRendererOutputSize(renderer_, &dw, &dh);
                        engine.setWindowSize(dw, dh);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        engine.notifyDeactivated();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        engine.notifyActivated();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // Holding the key down sends repeats, which are filtered out so that one press
                // gives one back signal.
                if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
                    e.key.repeat == 0) {
                    engine.notifyBackKey();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also report touches as mouse events, marked with SDL_TOUCH_MOUSEID.
                // Skipping those here and below keeps one tap from arriving both as finger 0 and
                // as a touch finger.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    toPixels(e.button.x, e.button.y, px, py);
                    engine.queueTouch(0, TouchPhase::Began, px, py);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    toPixels(e.motion.x, e.motion.y, px, py);
                    engine.queueTouch(0, mouseDown_ ? TouchPhase::Moved : TouchPhase::Hover, px, py);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // The release counts only after a press seen here, so each Ended for the mouse
                // follows a Began.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    toPixels(e.button.x, e.button.y, px, py);
                    engine.queueTouch(0, TouchPhase::Ended, px, py);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                sdl().GetRendererOutputSize(renderer_, &dw, &dh);
                int id = fingerId(e.tfinger.fingerId);
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                // SDL gives finger positions as fractions of the window, so 0.5 on a drawable 1080
                // pixels wide becomes 540.
                engine.queueTouch(id, phase, e.tfinger.x * dw, e.tfinger.y * dh);
                if (e.type == SDL_FINGERUP) {
                    // Forgotten only after the Ended touch is queued. If SDL uses the same id
                    // again, the new touch gets a fresh number.
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            }
            default:
                break;
        }
    }
    return true;
}

double SdlWindowBackend::nextFrame() {
    std::uint64_t freq = sdl().GetPerformanceFrequency();
    std::uint64_t now = sdl().GetPerformanceCounter();
    double elapsed = static_cast<double>(now - lastCounter_) / static_cast<double>(freq);
    // Without vertical sync, or when nothing was presented (rendering is off while the application is
    // deactivated), wait out the rest of the frame instead of spinning.
    if (elapsed < (vsync_ ? frameSeconds_ * 0.5 : frameSeconds_)) {
        // At 60 Hz a frame lasts 16.7 ms. With vsync, 4 ms elapsed is under half a frame, so it
        // waits 12 ms (12.7 truncated), while 10 ms passes without waiting. Without vsync, 10 ms
        // elapsed waits another 6 ms. The time is then measured again, because a delay may
        // overrun.
        sdl().Delay(static_cast<Uint32>((frameSeconds_ - elapsed) * 1000.0));
        now = sdl().GetPerformanceCounter();
        elapsed = static_cast<double>(now - lastCounter_) / static_cast<double>(freq);
    }
    lastCounter_ = now;
    // A long stall (a breakpoint, a dragged window) counts as a quarter of a second at most.
    return std::clamp(elapsed, 0.0, 0.25);
}

}  // namespace fw
