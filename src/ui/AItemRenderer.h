#pragma once

#include "platform/ui/ListItemRenderer.h"

namespace zindo {

// The base of the game's list item renderers: the list gives it the item's data, its index and its
// selection (a change of data or index marks "data" invalid); at each redraw it commits the data when
// it changed, then sizes and lays out its children. Subclasses make their children in initialize(),
// show the data in commitData() and place the children in layoutChildren().
class AItemRenderer : public fw::ListItemRenderer {
public:
    AItemRenderer();

protected:
    void initialize() override;
    void draw() override;
    virtual void commitData();
    virtual void autoSizeIfNeeded() {}
    virtual void layoutChildren();
};

}  // namespace zindo
