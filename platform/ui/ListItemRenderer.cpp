/*
 * Each setter returns early on an equal value, so a recycled renderer can be handed its whole
 * state again and is invalidated only for what differs.
 */
#include "platform/ui/ListItemRenderer.h"

#include "platform/core/Event.h"

namespace fw {

ListItemRenderer::ListItemRenderer() = default;

ListItemRenderer::~ListItemRenderer() = default;

void ListItemRenderer::setData(const ListItem& data) {
    // Items compare by identity, so a record edited in place counts as unchanged here.
    if (data_ == data) {
        return;
    }
    data_ = data;
    invalidate(INVALIDATION_DATA);
}

void ListItemRenderer::setOwner(List* owner) {
    if (owner_ == owner) {
        return;
    }
    owner_ = owner;
    invalidate(INVALIDATION_DATA);
}

void ListItemRenderer::setIndex(int index) {
    if (index_ == index) {
        return;
    }
    index_ = index;
    invalidate(INVALIDATION_DATA);
}

void ListItemRenderer::setIsSelected(bool selected) {
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    invalidate(INVALIDATION_SELECTED);
    dispatchEventWith(Event::CHANGE);
}

}  // namespace fw
