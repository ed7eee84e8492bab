#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DelayedCallHandle.h"
#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"

namespace fw {
class Image;
class Juggler;
class Quad;
class TextField;
}  // namespace fw

namespace zindo::story {

// The overlay at each start of a story level: the level's name, the stars already won on it and its time
// table (the player's best, then the bronze, silver and gold times). It enters in START_TIME, holds
// DISPLAY_TIME and leaves in DISAPPEAR_TIME, or leaves at the first touch on its parent; its leaving
// releases the level (readyToBeRealeased). Everything runs on the clock it is given, so a stopped clock
// freezes it; while isActivated is false neither a touch nor the timed end makes it leave.
class LevelRecap : public fw::Sprite {
public:
    static constexpr double START_TIME = 0.4;
    static constexpr double DISPLAY_TIME = 3.0;
    static constexpr double DISAPPEAR_TIME = 0.4;

    struct Row {
        std::string icon;
        std::string label;
        bool selected = false;
    };

    // `clock` outlives the recap.
    explicit LevelRecap(fw::Juggler& clock);
    ~LevelRecap() override;

    // Fills the recap from the story model's current level and starts the entrance.
    void init();
    // Fills with given values and starts the entrance.
    void show(const std::string& name, int stars, const std::vector<Row>& rows);
    // What a touch on the parent does: the exit, while activated.
    void dismiss() { backAnimation(); }
    void reset();
    void destroy();

    // The rows of a time table: "--:--" for a time of 0, the icon "chrono" + medal name; the player's own
    // row (medal 0) selected.
    struct Chrono {
        std::int64_t time = 0;
        int medal = 0;
    };
    static std::vector<Row> rowsFor(const std::vector<Chrono>& chronos);

    bool isActivated = true;
    std::unique_ptr<fw::Signal<>> readyToBeRealeased = std::make_unique<fw::Signal<>>();

    bool isLeaving() const { return leaving_; }
    bool isHolding() const { return holdCall_.isActive(); }
    const std::string& nameText() const;
    const std::vector<Row>& rows() const { return rows_; }
    const std::string& starsTexture() const { return starsTexture_; }
    fw::Quad* dimLayer() const { return bg_.get(); }

private:
    void startAnimation();
    void backAnimation();
    void listenTouches(bool on);
    void stopAnimations();

    fw::Juggler& clock_;
    std::shared_ptr<fw::Quad> bg_;
    std::shared_ptr<fw::TextField> levelNameTF_;
    std::shared_ptr<fw::Image> starsIcon_;
    std::shared_ptr<fw::Sprite> chronoList_;
    std::vector<Row> rows_;
    std::string starsTexture_ = "stars_mini_0";
    fw::DelayedCallHandle holdCall_;
    fw::DisplayObject* touchSource_ = nullptr;
    double nameY_ = 0;
    double starsY_ = 0;
    double listX_ = 0;
    bool leaving_ = false;
};

}  // namespace zindo::story
