#pragma once

namespace fw {
class Juggler;
class NativeDialogs;
class Random;
}  // namespace fw

namespace zindo::story {

// What the story screens take from the running application without reaching for its root: the
// framework's clock (delayed calls, tweens), the seeded random generator, the native alerts and the
// content scale that pictures drawn at run time are rasterised at. The story root sets them while it lives;
// tests set their own. Each may be absent: a screen then skips what needs it.
class StoryContext {
public:
    StoryContext() = delete;

    static fw::Juggler* juggler() { return juggler_; }
    static void setJuggler(fw::Juggler* juggler) { juggler_ = juggler; }
    static fw::Random* random() { return random_; }
    static void setRandom(fw::Random* random) { random_ = random; }
    static double contentScale() { return contentScale_; }
    static void setContentScale(double scale) { contentScale_ = scale > 0 ? scale : 1.0; }
    // Native alerts (the title's sign-in failure).
    static fw::NativeDialogs* dialogs() { return dialogs_; }
    static void setDialogs(fw::NativeDialogs* dialogs) { dialogs_ = dialogs; }
    static void reset() {
        juggler_ = nullptr;
        random_ = nullptr;
        dialogs_ = nullptr;
        contentScale_ = 1.0;
    }

private:
    static inline fw::Juggler* juggler_ = nullptr;
    static inline fw::Random* random_ = nullptr;
    static inline fw::NativeDialogs* dialogs_ = nullptr;
    static inline double contentScale_ = 1.0;
};

}  // namespace zindo::story
