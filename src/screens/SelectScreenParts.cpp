/*
 * Builds and wires the paging controls that sit around a horizontal list. Control runs both ways:
 * choosing a dot scrolls the list, and followList() moves the dots to the list's page. The
 * caller's flag, shared by both directions, keeps the second from setting off the first. The owner
 * pointer keys the listeners added here, and dropParts() uses it to take them off again.
 */
#include "screens/SelectScreenParts.h"

#include "Constants.h"
#include "assets/StoryAssets.h"
#include "platform/core/Event.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchPhase.h"
#include "platform/ui/List.h"
#include "platform/ui/PageIndicator.h"
#include "sound/SoundEngine.h"
#include "ui/GamepadButton.h"

namespace zindo::story {

std::shared_ptr<fw::PageIndicator> SelectScreenParts::pageIndicator(const std::string& name, int pageCount) {
    auto indicator = std::make_shared<fw::PageIndicator>(StoryAssets::texture("btn_page_off"),
                                                         StoryAssets::texture("btn_page_on"));
    indicator->setName(name);
    indicator->setGap(10);
    indicator->setPadding(6);
    indicator->setPageCount(pageCount);
    // The size has to be settled before width() is read for the centring below, so the gap,
    // padding and page count are all set first.
    indicator->validate();
    indicator->setPosition((Constants::STAGE_WIDTH - indicator->width()) / 2, Constants::STAGE_HEIGHT - 35);
    return indicator;
}

void SelectScreenParts::linkIndicator(fw::PageIndicator& indicator, fw::List& list, const bool& followingList,
                                      const void* owner) {
    fw::PageIndicator* dots = &indicator;
    fw::List* pages = &list;
    // The listeners keep plain pointers, so the indicator, the list and the caller's flag must
    // outlive them. The flag is read when an event comes, not when the listener is made.
    const bool* following = &followingList;
    indicator.addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(owner, "indicatorTouch"),
                               [dots](fw::Event& e) {
                                   auto* te = fw::TouchEvent::from(e);
                                   if (te && te->getTouch(dots, fw::TouchPhase::Ended)) {
                                       SoundEngine::instance().playSound("click", 0.4);
                                   }
                               });
    indicator.addEventListener(fw::Event::CHANGE, fw::ListenerKey(owner, "indicatorChange"),
                               [dots, pages, following](fw::Event&) {
                                   if (!*following) {
                                       pages->scrollToPageIndex(dots->selectedIndex(), 0.25);
                                   }
                               });
}

void SelectScreenParts::followList(fw::PageIndicator& indicator, fw::List& list, bool& followingList) {
    // The flag is up just for this one call, so it covers a change event raised inside
    // setSelectedIndex(), not one raised later.
    followingList = true;
    indicator.setSelectedIndex(list.horizontalPageIndex());
    followingList = false;
}

std::shared_ptr<GamepadButton> SelectScreenParts::backButton(const std::string& name) {
    auto button = std::make_shared<GamepadButton>(StoryAssets::textureOrStandIn("btn_back", 60, 60), "",
                                                  nullptr, GamepadButton::BUTTON_B);
    button->setName(name);
    button->validate();
    button->setPosition(10, Constants::STAGE_HEIGHT - button->height() - 5);
    return button;
}

void SelectScreenParts::dropParts(const void* owner,
                                  std::initializer_list<std::shared_ptr<fw::DisplayObject>> parts) {
    // Null parts are skipped, so a screen may pass parts it has not built. The caller's own
    // pointers are untouched and still need a reset.
    for (const auto& part : parts) {
        if (part) {
            part->removeEventListenersOf(owner);
            part->removeFromParent(true);
        }
    }
}

}  // namespace zindo::story
