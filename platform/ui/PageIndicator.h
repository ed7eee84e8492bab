#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Texture.h"
#include "platform/ui/Control.h"

namespace fw {

// One symbol per page in a row (or a column), the selected page's symbol distinct. A tap selects the
// page whose symbol lies nearest to the finger along the row; every change of selectedIndex dispatches
// "change". The indicator's size is its symbols with their gaps and padding; the whole of it takes taps.
class PageIndicator : public Control {
public:
    enum class Direction { Horizontal, Vertical };
    using SymbolFactory = std::function<std::shared_ptr<DisplayObject>()>;

    explicit PageIndicator(std::shared_ptr<Texture> normalSymbol = nullptr,
                           std::shared_ptr<Texture> selectedSymbol = nullptr);
    ~PageIndicator() override;

    int pageCount() const { return pageCount_; }
    // At least 1; the selection is kept within the pages.
    void setPageCount(int count);
    int selectedIndex() const { return selectedIndex_; }
    // Clamped to the pages; dispatches "change" when the index changes.
    void setSelectedIndex(int index);

    void setNormalSymbolFactory(SymbolFactory factory);
    void setSelectedSymbolFactory(SymbolFactory factory);
    void setNormalSymbolTexture(std::shared_ptr<Texture> texture);
    void setSelectedSymbolTexture(std::shared_ptr<Texture> texture);

    Direction direction() const { return direction_; }
    void setDirection(Direction d);
    double gap() const { return gap_; }
    void setGap(double gap);
    void setPadding(double all) { setPadding(all, all, all, all); }
    void setPadding(double top, double right, double bottom, double left);

    // The symbol on show for page i (after validation), or nullptr.
    DisplayObject* symbolAt(int index) const;

    DisplayObject* hitTest(const Point& localPoint, bool forTouch = false) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

protected:
    void draw() override;
    double measureWidth() const override { return size_.x; }
    double measureHeight() const override { return size_.y; }

private:
    void onTouch(Event& event);
    int nearestPage(const Point& local) const;

    SymbolFactory normalFactory_;
    SymbolFactory selectedFactory_;
    std::vector<std::shared_ptr<DisplayObject>> symbols_;
    std::vector<double> centres_;
    int pageCount_ = 1;
    int selectedIndex_ = 0;
    Direction direction_ = Direction::Horizontal;
    double gap_ = 0.0;
    double padTop_ = 0.0;
    double padRight_ = 0.0;
    double padBottom_ = 0.0;
    double padLeft_ = 0.0;
    Point size_;
    int touchId_ = -1;
};

}  // namespace fw
