#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "renderers/CircleItemRenderer.h"

namespace fw {
class Image;
class Sprite;
class TextField;
}  // namespace fw

namespace zindo::story {

// A level tile of the level select grid. Its data is the level's entry (the worlds file's level with the
// player's record over it, as a JSON object); every commit sets every element from the entry's state,
// whatever the tile showed before, since the list reuses tiles:
//   soon:         "btnLevelSoon" at alpha 0.6, a grey "lock_black", no touch;
//   open:         "btnLevel" ("btnLevelBonus" for a bonus level), the number, the stars at the top and
//                 the best medal, touches taken;
//   locked bonus: "btnLevelBonus", the lock and the star gate with the stars collected / needed;
//   locked:       "btnLevel" and the lock.
class LevelItemRenderer : public CircleItemRenderer {
public:
    static constexpr double CIRCLE_INSET = 8;
    static constexpr double DEFAULT_TILE_SIZE = 78;
    static constexpr std::uint32_t SOON_TINT = 0x888888;

    enum class State { Soon, Open, LockedBonus, Locked };

    // What a tile shows for an entry.
    struct Look {
        State state = State::Locked;
        std::string picture;
        double alpha = 1;
        std::string number;  // empty: hidden
        std::string icon;    // empty: hidden
        std::uint32_t iconTint = 0xFFFFFF;
        std::string medal;     // empty: hidden
        std::string starGate;  // the count text; empty: no star gate
        bool touchable = false;
    };
    static Look lookFor(const nlohmann::json& entry);

    LevelItemRenderer();
    ~LevelItemRenderer() override;

    const Look& look() const { return look_; }
    bool unlocked() const { return look_.touchable; }
    fw::Image* tilePicture() const { return picture_.get(); }
    fw::TextField* itemLabel() const { return itemLabel_.get(); }
    fw::Image* icon() const { return icon_.get(); }
    fw::Image* medal() const { return medal_.get(); }
    fw::Sprite* starGate() const { return gate_.get(); }
    fw::TextField* starGateText() const { return gateTF_.get(); }

    void dispose() override;

protected:
    void initialize() override;
    void commitData() override;
    void layoutChildren() override;

private:
    Look look_;
    double tileW_ = DEFAULT_TILE_SIZE;
    double tileH_ = DEFAULT_TILE_SIZE;
    std::shared_ptr<fw::Image> picture_;
    std::shared_ptr<fw::TextField> itemLabel_;
    std::shared_ptr<fw::Image> icon_;
    std::shared_ptr<fw::Image> medal_;
    std::shared_ptr<fw::Sprite> gate_;
    std::shared_ptr<fw::Image> gateBanner_;
    std::shared_ptr<fw::TextField> gateTF_;
};

}  // namespace zindo::story
