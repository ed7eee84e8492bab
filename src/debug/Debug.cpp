#include "debug/Debug.h"

#include <utility>

#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/log/LogChannel.h"

namespace zindo {

namespace {
Debug::Sink& sink() {
    static Debug::Sink s;
    return s;
}

// Held weakly: the stage owns the field, and a stage that is gone takes the overlay with it.
std::weak_ptr<fw::TextField>& overlaySlot() {
    static std::weak_ptr<fw::TextField> field;
    return field;
}
}  // namespace

void Debug::log(const std::string& str) {
    if (auto field = overlay()) {
        field->setText(field->text() + "\n" + str);
        // Newest lines at the bottom of the box: older ones scroll off the top.
        if (auto* parent = field->parent()) {
            parent->addChild(field);
        }
        return;
    }
    if (sink()) {
        sink()(str);
        return;
    }
    static const fw::LogChannel channel("Debug");
    channel.info(str);
}

Debug::Sink Debug::setSink(Sink newSink) {
    return std::exchange(sink(), std::move(newSink));
}

void Debug::init(fw::Stage& stage) {
    release();
    auto field = std::make_shared<fw::TextField>(stage.stageWidth(), stage.stageHeight(), OVERLAY_FIRST_LINE,
                                                 OVERLAY_FONT, OVERLAY_FONT_SIZE, OVERLAY_COLOR);
    field->setTouchable(false);
    field->setAlpha(OVERLAY_ALPHA);
    field->setWordWrap(true);
    field->setVAlign(fw::TextField::VAlign::Bottom);
    stage.addChild(field);
    overlaySlot() = field;
}

std::shared_ptr<fw::TextField> Debug::overlay() {
    auto field = overlaySlot().lock();
    if (field && field->parent() == nullptr) {
        overlaySlot().reset();
        return nullptr;
    }
    return field;
}

void Debug::release() {
    if (auto field = overlaySlot().lock()) {
        field->removeFromParent(true);
    }
    overlaySlot().reset();
}

}  // namespace zindo
