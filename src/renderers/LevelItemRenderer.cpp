/*
 * Draws a level tile in two steps: lookFor() turns the JSON entry into a plain Look without
 * touching display objects, and commitData() copies that Look onto parts that initialize() built
 * once. layoutChildren() then places the parts, using the state and the sizes of the textures just
 * set. An empty string in a Look means the part is hidden. Look::touchable also decides whether
 * the touch handling of the base class reacts at all.
 */
#include "renderers/LevelItemRenderer.h"

#include <cmath>

#include "Constants.h"
#include "assets/StoryAssets.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "utils/FM.h"

namespace zindo::story {

namespace {

// Only a JSON true counts: a missing key, a 1 or the string "true" all read as false, so a
// malformed entry stays locked.
bool flag(const nlohmann::json& entry, const char* name) {
    auto it = entry.find(name);
    return it != entry.end() && it->is_boolean() && it->get<bool>();
}

// A missing key or a non-integer gives 0; even 2.0 does, since JSON floats are not taken as
// integers.
int whole(const nlohmann::json& entry, const char* name) {
    auto it = entry.find(name);
    return it != entry.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Numbers are written out as JSON text, so a label of 7 and one of "7" show the same. Other types
// give an empty string, which hides the part.
std::string text(const nlohmann::json& entry, const char* name) {
    auto it = entry.find(name);
    if (it == entry.end()) {
        return {};
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    return it->is_number() ? it->dump() : std::string();
}

std::shared_ptr<fw::Texture> blankTexture() {
    // One transparent texture is shared by all tiles and stands in wherever an icon or medal has
    // none.
    static const auto blank = fw::Texture::fromColor(1, 1, 0x00000000);
    return blank;
}

}  // namespace

LevelItemRenderer::Look LevelItemRenderer::lookFor(const nlohmann::json& entry) {
    Look look;
    // Absent data arrives here as a JSON null and gives an untouchable locked tile.
    if (!entry.is_object()) {
        look.picture = "btnLevel";
        look.icon = "lock";
        return look;
    }
    const bool bonus = flag(entry, "special");
    // Tested before "unlocked", so an entry carrying both flags stays untouchable.
    if (flag(entry, "soon")) {
        look.state = State::Soon;
        look.picture = "btnLevelSoon";
        look.alpha = 0.6;
        look.icon = "lock_black";
        look.iconTint = SOON_TINT;
        return look;
    }
    if (flag(entry, "unlocked")) {
        // Slot 0 is a filler, so medal values 1 to 3 index the table directly.
        static const char* const medals[] = {"", "chronoBronze", "chronoSilver", "chronoGold"};
        look.state = State::Open;
        look.picture = bonus ? "btnLevelBonus" : "btnLevel";
        look.number = text(entry, "label");
        const int stars = whole(entry, "numStars");
        // Two stars give "stars_mini_2"; 0 or anything above 3 gives no icon. The range check on
        // the medal below also guards the table index.
        look.icon = stars >= 1 && stars <= 3 ? "stars_mini_" + std::to_string(stars) : "";
        const int medal = whole(entry, "medal");
        look.medal = medal >= 1 && medal <= 3 ? medals[medal] : "";
        look.touchable = true;
        return look;
    }
    look.icon = "lock";
    if (bonus) {
        look.state = State::LockedBonus;
        look.picture = "btnLevelBonus";
        look.starGate = text(entry, "numStarNeededLabel");
        return look;
    }
    look.state = State::Locked;
    look.picture = "btnLevel";
    return look;
}

LevelItemRenderer::LevelItemRenderer() : CircleItemRenderer(CIRCLE_INSET) {
    setName("levelTile");
}

LevelItemRenderer::~LevelItemRenderer() = default;

void LevelItemRenderer::initialize() {
    // The plain level picture sets the tile size for all states; without it the default size
    // stays.
    if (auto size = StoryAssets::texture("btnLevel")) {
        tileW_ = size->width();
        tileH_ = size->height();
    }
    setSize(tileW_, tileH_);
    picture_ = StoryAssets::imageOrBlank("btnLevel", tileW_, tileH_);
    picture_->setTouchable(false);
    addChild(picture_);
    itemLabel_ =
        std::make_shared<fw::TextField>(tileW_, tileH_ - 23, "", Constants::FONT_BIG_NUMBERS, 36, 0xFFFFFF);
    itemLabel_->setName("itemLabel");
    itemLabel_->setHAlign(fw::TextField::HAlign::Center);
    itemLabel_->setVAlign(fw::TextField::VAlign::Top);
    itemLabel_->setTouchable(false);
    addChild(itemLabel_);
    icon_ = std::make_shared<fw::Image>(blankTexture());
    icon_->setName("icon");
    icon_->setTouchable(false);
    addChild(icon_);
    medal_ = std::make_shared<fw::Image>(blankTexture());
    medal_->setName("medal");
    medal_->setTouchable(false);
    addChild(medal_);
    gate_ = std::make_shared<fw::Sprite>();
    gate_->setName("starGate");
    gate_->setTouchable(false);
    gateBanner_ = StoryAssets::imageOrBlank("smallBanner", 60, 20);
    gate_->addChild(gateBanner_);
    // The count text is added to the tile after the gate, not inside it, so it draws over the
    // banner and needs its own visibility and position.
    addChild(gate_);
    gateTF_ = std::make_shared<fw::TextField>(40, 17, "", FM::instance().getFont(Constants::FONT_REGULAR), 15,
                                              0xFFFFFF);
    gateTF_->setName("starGateText");
    gateTF_->setHAlign(fw::TextField::HAlign::Left);
    gateTF_->setVAlign(fw::TextField::VAlign::Center);
    gateTF_->setAutoScale(true);
    gateTF_->setTouchable(false);
    addChild(gateTF_);
}

void LevelItemRenderer::commitData() {
    auto entry = data().as<nlohmann::json>();
    look_ = lookFor(entry ? *entry : nlohmann::json());
    if (auto texture = StoryAssets::texture(look_.picture)) {
        picture_->setTexture(texture);
    }
    // Pictures are stretched to the tile's size, so the plain, bonus and soon ones cover the same
    // area.
    picture_->setWidth(tileW_);
    picture_->setHeight(tileH_);
    picture_->setAlpha(look_.alpha);
    itemLabel_->setText(look_.number);
    itemLabel_->setVisible(!look_.number.empty());

    auto iconTexture = look_.icon.empty() ? nullptr : StoryAssets::texture(look_.icon);
    // The icon takes the size of its new texture here, because layoutChildren() centres it by that
    // size.
    icon_->setTexture(iconTexture ? iconTexture : blankTexture());
    icon_->readjustSize();
    // The tint is set on each commit, as a reused tile may still carry the grey of a "soon" level.
    icon_->setColor(look_.iconTint);
    icon_->setVisible(iconTexture != nullptr);

    auto medalTexture = look_.medal.empty() ? nullptr : StoryAssets::texture(look_.medal);
    medal_->setTexture(medalTexture ? medalTexture : blankTexture());
    medal_->readjustSize();
    medal_->setVisible(medalTexture != nullptr);

    gate_->setVisible(!look_.starGate.empty());
    gateTF_->setText(look_.starGate);
    gateTF_->setVisible(!look_.starGate.empty());
    setTouchable(look_.touchable);
}

void LevelItemRenderer::layoutChildren() {
    itemLabel_->setPosition(0, 23);
    const double iconX = (tileW_ - icon_->width()) / 2;
    if (look_.state == State::Open) {
        // On an open tile the icon is the star row, so it sits near the top, above the number,
        // instead of in the middle.
        icon_->setPosition(iconX + 1, 7);
    } else {
        // The lock sits 3 above the centre, with its y cut to a whole number: on a 78-high tile, a
        // 21-high lock gets 28.5 - 3 = 25.5, so 25.
        icon_->setPosition(iconX, std::trunc((tileH_ - icon_->height()) / 2 - 3));
    }
    gateTF_->setPosition(33, 57);
    medal_->setPosition(54, 47);
    gate_->setPosition((tileW_ - gate_->width()) / 2, 56);
}

void LevelItemRenderer::dispose() {
    // The casts give the list one element type. Parts are null when initialize() has not run or
    // dispose() already has. The banner is not listed because it hangs under gate_.
    for (auto* part :
         {static_cast<fw::DisplayObject*>(picture_.get()), static_cast<fw::DisplayObject*>(itemLabel_.get()),
          static_cast<fw::DisplayObject*>(icon_.get()), static_cast<fw::DisplayObject*>(medal_.get()),
          static_cast<fw::DisplayObject*>(gate_.get()), static_cast<fw::DisplayObject*>(gateTF_.get())}) {
        if (part) {
            part->removeFromParent(true);
        }
    }
    picture_.reset();
    itemLabel_.reset();
    icon_.reset();
    medal_.reset();
    gate_.reset();
    gateBanner_.reset();
    gateTF_.reset();
    // The base comes last; it also takes the scroll listener off the owning list.
    CircleItemRenderer::dispose();
}

}  // namespace zindo::story
