#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ListItem.h"

namespace fw {

class List;

// What a list asks of the objects that draw its items: the item's data, the owning list, the item's
// index and whether it is selected. A list makes renderers with its factory and recycles them: when
// its data changes, the renderers it has are given the new items before any new one is made.
//
// Setting data, owner or index to the value it has does nothing; another value is stored and the
// "data" flag invalidated, so the next draw() shows it. Changing isSelected invalidates "selected"
// and dispatches "change". Subclasses read the flags in draw() (see Control).
class ListItemRenderer : public Control {
public:
    ListItemRenderer();
    ~ListItemRenderer() override;

    const ListItem& data() const { return data_; }
    virtual void setData(const ListItem& data);
    // The list showing the item; nullptr when none (cleared when the list lets the renderer go).
    List* owner() const { return owner_; }
    virtual void setOwner(List* owner);
    int index() const { return index_; }
    virtual void setIndex(int index);
    bool isSelected() const { return selected_; }
    virtual void setIsSelected(bool selected);

private:
    ListItem data_;
    List* owner_ = nullptr;
    int index_ = -1;
    bool selected_ = false;
};

}  // namespace fw
