/*
 * Builds the tiled planes of a backdrop from a JSON list and scrolls them against the view. init
 * turns the entries into planes through buildPlane and getImage and sorts them into the background
 * and foreground containers, which the owner puts on the display list. From then on update moves
 * the planes by the view's offset, while planes with a speedX also drift on the background's frame
 * event; both go through scrollX, which wraps sideways. After destroy the view rectangle is gone
 * and both calls do nothing.
 */
#include "game/core/ParallaxBackground.h"

#include <nlohmann/json.hpp>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/log/LogChannel.h"

namespace zindo {

namespace {

double numberOr(const nlohmann::json& entry, const char* key, double fallback) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_number() ? it->get<double>() : fallback;
}

// Only a JSON true counts; 1 or "true" reads as false.
bool flag(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_boolean() && it->get<bool>();
}

// Goes down to every descendant, since a plane's pictures are separate objects with their own
// blend mode.
void setBlendOff(fw::DisplayObject& object) {
    object.setBlendMode(fw::BlendMode::None);
    if (auto* container = dynamic_cast<fw::DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            setBlendOff(*child);
        }
    }
}

}  // namespace

ParallaxBackground::ParallaxBackground(IGameArt& art, std::shared_ptr<const fw::Rectangle> viewRect,
                                       const fw::Rectangle& levelSpace, bool /*resize*/, double stageWidth,
                                       double stageHeight)
    : art_(art),
      stageWidth_(stageWidth),
      stageHeight_(stageHeight),
      levelSpace_(levelSpace),
      viewRect_(std::move(viewRect)) {
    foreGround->setTouchable(false);
}

ParallaxBackground::~ParallaxBackground() {
    destroy();
}

std::shared_ptr<fw::DisplayObject> ParallaxBackground::getImage(IGameArt& art, const std::string& textureName,
                                                                std::int32_t offset) {
    if (textureName.rfind("home", 0) != 0) {
        auto image = art.image(textureName);
        if (offset == 0) {
            return image;
        }
        auto holder = std::make_shared<fw::Sprite>();
        holder->addChild(image);
        // The invisible pixel only stretches the holder's bounds: a picture 100 high with an
        // offset of 150 measures 151, so the plane is scaled with the gap included.
        auto pixel = std::make_shared<fw::Quad>(1, 1, 0xFFFFFF);
        pixel->setAlpha(0);
        pixel->setPosition(0, offset);
        holder->addChild(pixel);
        return holder;
    }
    auto holder = std::make_shared<fw::Sprite>();
    // Stretches a pixel over 480 by 320 so that the holder measures at least that much, however
    // little its pieces cover; buildPlane takes its proportions from this size.
    auto base = [&]() {
        auto pixel = art.image("hidden_pixel");
        pixel->setWidth(480);
        pixel->setHeight(320);
        holder->addChild(pixel);
    };
    if (textureName == "homeBg01") {
        base();
        auto left = art.image("homeBg01_01");
        left->setPosition(0, 320 - left->height());
        auto right = art.image("homeBg01_02");
        right->setPosition(480 - right->width(), 320 - right->height());
        holder->addChild(left);
        holder->addChild(right);
    } else if (textureName == "homeBg03" || textureName == "homeBg04") {
        base();
        const bool three = textureName == "homeBg03";
        auto first = art.image(textureName + "_01");
        auto second = art.image(textureName + "_02");
        first->setPosition(three ? 24 : 2, three ? 146 : 10);
        second->setPosition(three ? 337 : 192, three ? 0 : 14);
        holder->addChild(first);
        holder->addChild(second);
    } else if (textureName == "homeBg05") {
        auto image = art.image("homeBg05");
        // Texture coordinates above 1 repeat a picture whose texture is set to wrap: 6 across and
        // 8 down, each copy covering 80 by 40 of the 480 by 320 area.
        if (auto* tiled = dynamic_cast<fw::Image*>(image.get())) {
            tiled->setTexCoords(1, fw::Point(6, 0));
            tiled->setTexCoords(2, fw::Point(0, 8));
            tiled->setTexCoords(3, fw::Point(6, 8));
        }
        image->setWidth(480);
        image->setHeight(320);
        return image;
    } else {
        static const fw::LogChannel channel("ParallaxBackground");
        channel.warning("This name was not expected : " + textureName);
    }
    return holder;
}

std::shared_ptr<ParallaxPlane> ParallaxBackground::buildPlane(const nlohmann::json& entry) {
    const auto nameIt = entry.find("textureName");
    const std::string name = nameIt != entry.end() && nameIt->is_string() ? nameIt->get<std::string>() : "";
    const auto offset = static_cast<std::int32_t>(numberOr(entry, "offset", 0));
    auto plane = std::make_shared<ParallaxPlane>(numberOr(entry, "parallax", 0), flag(entry, "isForeground"),
                                                 flag(entry, "sticked"), offset, numberOr(entry, "speedX", 0),
                                                 numberOr(entry, "speedY", 0));
    auto first = getImage(art_, name, offset);
    const double firstWidth = first->width();
    const double firstHeight = first->height();
    // The negated test refuses NaN as well as zero; the divisions below need both sizes to be
    // positive.
    if (!(firstWidth > 0) || !(firstHeight > 0)) {
        static const fw::LogChannel channel("ParallaxBackground");
        channel.warning("parallax plane \"" + name +
                        "\" has no size (its texture is missing or empty): skipped");
        return nullptr;
    }
    const double ratio = firstHeight / firstWidth;
    const double stageWidth = stageWidth_;
    const double stageHeight = stageHeight_;
    double w = 0;
    double h = 0;
    // Stages of 3:2 or wider fix the width, narrower ones the height. A 300 by 100 picture on a
    // 1000 by 500 stage becomes 1000 by 333; a 400 by 200 one on 400 by 300 becomes 600 by 300.
    if (stageWidth / stageHeight >= 1.5) {
        w = stageWidth;
        h = static_cast<double>(static_cast<std::int64_t>(stageWidth * ratio));
    } else {
        h = stageHeight;
        w = stageHeight / ratio;
    }
    auto place = [&](const std::shared_ptr<fw::DisplayObject>& tile, double x, double y) {
        tile->setWidth(w);
        tile->setHeight(h);
        tile->setPosition(x, y);
        plane->addChild(tile);
    };
    place(first, 0, 0);
    // Each tile needs its own object, since a display object has one parent and one position. The
    // extra column, and the extra row of a plane that is not sticked, fill the space that
    // scrolling opens up.
    place(getImage(art_, name, offset), w, 0);
    if (!plane->sticked()) {
        place(getImage(art_, name, 0), 0, h);
        place(getImage(art_, name, 0), w, h);
    }
    // The presence of the key decides, not its value.
    if (entry.contains("noBlend")) {
        setBlendOff(*plane);
    }
    if (plane->isForeground()) {
        plane->setTouchable(false);
    }
    plane->measure(name);
    return plane;
}

void ParallaxBackground::init(const nlohmann::json& planeList) {
    if (!planeList.is_array()) {
        throw std::runtime_error("parallax background: the plane list is not a list");
    }
    // Every plane but the one of the last entry stands on the floor line.
    const double floorLine = levelSpace_.bottom() + 30;
    for (std::size_t i = 0; i < planeList.size(); ++i) {
        auto plane = buildPlane(planeList[i]);
        if (!plane) {
            continue;
        }
        parallaxPlanes_.push_back(plane);
        if (plane->speedX() != 0) {
            movingPlanes_.push_back(plane);
        }
        // The index in the list counts, so a skipped last entry does not pass its exemption to the
        // plane before it. With the level's bottom at 1000, a plane 400 high and the view at 500,
        // y is 1030 - 400 - 500 = 130.
        if (i + 1 < planeList.size()) {
            plane->setFloatY(floorLine - plane->precalcHeight() - viewRect_->y);
            plane->setY(plane->floatY());
        }
    }
    // Inserting at 0 puts later entries behind earlier ones, so the first of the list is the
    // nearest in its container.
    for (const auto& plane : parallaxPlanes_) {
        (plane->isForeground() ? foreGround : backGround)->addChildAt(plane, 0);
    }
    // A positive driftRate_ ties the drift to real time: 0.05 s at a rate of 60 counts as 3
    // frames. Otherwise each frame gives drift's default step.
    backGround->addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "drift"),
                                 [this](fw::Event& event) {
                                     if (driftRate_ <= 0) {
                                         drift();
                                         return;
                                     }
                                     drift(event.dataOr<double>(0.0) * driftRate_);
                                 });
    update(fw::Point(0, 0));
}

void ParallaxBackground::scrollX(ParallaxPlane& plane, double dx) const {
    // The period is half the plane's width, one tile of the two side by side, so a wrapped plane
    // shows the same picture.
    plane.setFloatX(ParallaxPlane::wrap(plane.floatX() - dx, viewRect_->width, plane.precalcWidth() / 2));
    plane.setX(plane.floatX());
}

void ParallaxBackground::update(const fw::Point& offset) {
    if (!viewRect_) {
        return;
    }
    for (const auto& plane : parallaxPlanes_) {
        scrollX(*plane, offset.x * plane->parallax());
        // The vertical offset is not scaled: a plane with any parallax follows it in full, and one
        // with zero keeps its height.
        if (plane->parallax() != 0) {
            plane->setFloatY(plane->floatY() - offset.y);
        }
        if (!plane->sticked()) {
            plane->setFloatY(
                ParallaxPlane::wrap(plane->floatY(), viewRect_->height, plane->precalcHeight() / 2));
        }
        plane->setY(plane->floatY());
        if (plane->isForeground()) {
            plane->setVisible(plane->y() < stageHeight_);
        }
    }
}

void ParallaxBackground::drift(double frames) {
    if (!viewRect_) {
        return;
    }
    for (const auto& plane : movingPlanes_) {
        // A positive speedX moves the plane left; with a parallax of zero it does not drift at
        // all.
        scrollX(*plane, plane->speedX() * plane->parallax() * frames);
    }
}

void ParallaxBackground::destroy() {
    // The destructor calls this as well as the owner, so a repeat must do nothing.
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    backGround->removeEventListenersOf(this);
    for (const auto& plane : parallaxPlanes_) {
        plane->clean();
        plane->removeFromParent();
    }
    parallaxPlanes_.clear();
    movingPlanes_.clear();
    viewRect_.reset();
    levelSpace_ = fw::Rectangle();
}

}  // namespace zindo
