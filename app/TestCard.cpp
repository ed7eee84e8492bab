/*
 * Assembles a small scene from a generated texture, coloured quads and a touch listener. The
 * constructor stores only the stage size and the clock reference; build() then creates the
 * children, hands the mover to the clock and registers the listener that leads to onButtonTouch().
 * Call build() once, since a second call would add a second set of children. The tap count and the
 * pips change together in that handler.
 */
#include "TestCard.h"

#include <cstdint>
#include <vector>

#include "platform/display/Texture.h"
#include "platform/display/TouchEvent.h"

namespace zindo {

namespace {

constexpr std::uint32_t kPlum = 0x3B2A4A;
constexpr std::uint32_t kCream = 0xFFF7E6;
constexpr std::uint32_t kHeader = 0xFF9F43;
constexpr std::uint32_t kGreen = 0x5CC75B;
constexpr std::uint32_t kGreenDark = 0x3E9E46;
constexpr std::uint32_t kSpring = 0x3FA9F5;

// A 64 x 64 flame-coloured disc with a plum rim on transparent pixels.
std::shared_ptr<fw::Texture> makeDisc() {
    constexpr int n = 64;
    std::vector<std::uint8_t> px(n * n * 4, 0);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Distances are taken from pixel centres: x = 0 gives -31.5 and x = 63 gives 31.5, so
            // the disc is symmetric.
            double dx = x + 0.5 - n / 2.0;
            double dy = y + 0.5 - n / 2.0;
            double d2 = dx * dx + dy * dy;
            std::uint32_t c = 0;
            std::uint8_t a = 0;
            if (d2 <= 30.0 * 30.0) {
                a = 255;
                // Squared distances avoid a root. A pixel 10 from the centre gets the pale core,
                // one at 20 the yellow ring, one at 28 the rim.
                c = d2 <= 26.0 * 26.0 ? (d2 <= 12.0 * 12.0 ? 0xFFF3B0 : 0xFFC83D) : kPlum;
            }
            std::size_t i = static_cast<std::size_t>(y * n + x) * 4;
            px[i] = static_cast<std::uint8_t>(c >> 16);
            px[i + 1] = static_cast<std::uint8_t>(c >> 8);
            px[i + 2] = static_cast<std::uint8_t>(c);
            px[i + 3] = a;
        }
    }
    auto t = fw::Texture::fromPixels(n, n, std::move(px));
    t->setName("testcard/disc");
    return t;
}

}  // namespace

TestCard::TestCard(double stageWidth, double stageHeight, fw::Juggler& clock)
    : width_(stageWidth), height_(stageHeight), clock_(clock) {
    setName("testCard");
}

TestCard::~TestCard() = default;

void TestCard::build() {
    auto panel = std::make_shared<fw::Quad>(width_ - 40, height_ - 40, kCream);
    panel->setPosition(20, 20);
    addChild(panel);
    auto header = std::make_shared<fw::Quad>(width_ - 40, 36, kHeader);
    header->setPosition(20, 20);
    header->setVertexColor(2, 0xF5A623);
    header->setVertexColor(3, 0xF5A623);
    addChild(header);

    picture_ = std::make_shared<fw::Image>(makeDisc());
    picture_->setName("picture");
    // Half of the 64-pixel texture, so position and rotation apply to the disc's centre.
    picture_->setPivot(32, 32);
    picture_->setPosition(width_ * 0.25, height_ * 0.5);
    picture_->setRotation(0.3);
    addChild(picture_);

    mover_ = std::make_shared<fw::Quad>(40, 40, kSpring);
    mover_->setName("mover");
    mover_->setPivot(20, 20);
    mover_->setPosition(width_ * 0.45, height_ * 0.5);
    addChild(mover_);
    auto t = clock_.tween(mover_, 2.0, {{"x", width_ * 0.6}, {"rotation", 1.5}}, "easeInOut");
    t->setRepeatCount(0).setReverse(true);

    button_ = std::make_shared<fw::Quad>(96, 56, kGreen);
    button_->setName("button");
    // Subtracting half the height of 56 centres the button vertically; the pips start 12 below its
    // lower edge.
    button_->setPosition(width_ * 0.72, height_ * 0.5 - 28);
    button_->addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "onButtonTouch"),
                              [this](fw::Event& e) { onButtonTouch(e); });
    addChild(button_);

    pips_ = std::make_shared<fw::Sprite>();
    pips_->setName("pips");
    pips_->setPosition(width_ * 0.72, height_ * 0.5 + 40);
    addChild(pips_);
}

void TestCard::onButtonTouch(fw::Event& event) {
    auto* te = fw::TouchEvent::from(event);
    if (te == nullptr) {
        return;
    }
    if (te->getTouch(button_.get(), fw::TouchPhase::Began)) {
        button_->setColor(kGreenDark);
    } else if (const fw::Touch* up = te->getTouch(button_.get(), fw::TouchPhase::Ended)) {
        button_->setColor(kGreen);
        // The point is in the button's own coordinates, so a finger lifted outside restores the
        // colour without counting a tap.
        fw::Point p = up->getLocation(button_.get());
        if (p.x >= 0 && p.y >= 0 && p.x <= button_->quadWidth() && p.y <= button_->quadHeight()) {
            ++taps_;
            auto pip = std::make_shared<fw::Quad>(10, 10, kPlum);
            pip->setName("pip");
            // Eight pips fill a row: the ninth tap gives column 0 and row 1, at (0, 12).
            pip->setPosition(((taps_ - 1) % 8) * 12.0, ((taps_ - 1) / 8) * 12.0);
            pips_->addChild(pip);
        }
    }
}

}  // namespace zindo
