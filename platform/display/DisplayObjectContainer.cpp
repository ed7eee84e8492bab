/*
 * Keeps an ordered list of children and walks it to draw, measure, hit-test and send events
 * through a subtree. The list and the children's parent pointers have to agree; addChildAt and
 * removeChildAt update both, while the other changes go through these two or only reorder. An
 * addition is announced after linking and a removal before unlinking, so in both cases the
 * bubbling event can pass through this container. Listeners run in the middle of these operations
 * and may change the list, which is why state is checked again after a dispatch.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/display/Stage.h"
#include "platform/render/RenderBatcher.h"

namespace fw {

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children may outlive the container through other shared_ptrs; without this their plain
    // parent pointer would dangle.
    for (auto& c : children_) {
        c->setParent(nullptr);
    }
}

void DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) {
        throw std::invalid_argument("Cannot add a null child");
    }
    if (index < 0 || index > numChildren()) {
        throw std::invalid_argument("Child index out of range: " + std::to_string(index));
    }
    // Adding an ancestor would close a loop in the parent chain, and walks such as root() would
    // never end. Starting at this also catches adding the container to itself.
    for (const DisplayObject* o = this; o != nullptr; o = o->parent()) {
        if (o == child.get()) {
            throw std::invalid_argument(
                "An object cannot be added as a child to itself or one of its children");
        }
    }
    if (child->parent() == this) {
        // Already a child: it only changes place, with no events. An index equal to the child
        // count is valid for adding but not for moving, so with three children 3 becomes 2, the
        // top.
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return;
    }
    if (child->parent() != nullptr) {
        // Leaves the old parent first, so that the child is never in two lists. The shared_ptr
        // parameter keeps it alive in between.
        child->parent()->removeChild(child.get(), false);
    }
    index = std::min(index, numChildren());  // a listener of the removal may have changed the list
    children_.insert(children_.begin() + index, child);
    child->setParent(this);
    child->dispatchEventWith(Event::ADDED, true);
    // Tested after ADDED, because a listener may have taken the child away again or removed this
    // container from the stage.
    if (stage() != nullptr && child->parent() == this) {
        // A container brings its whole subtree onto the stage, so every descendant is told, not
        // just the child.
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get())) {
            c->broadcastEventWith(Event::ADDED_TO_STAGE);
        } else {
            child->dispatchEventWith(Event::ADDED_TO_STAGE);
        }
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    if (index < 0) {
        return nullptr;
    }
    return removeChildAt(index, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) {
        throw std::out_of_range("Child index out of range: " + std::to_string(index));
    }
    // A copy of the pointer, so the child survives the erase below and whatever listeners do.
    std::shared_ptr<DisplayObject> child = children_[static_cast<std::size_t>(index)];
    // Sent while the parent pointer is still set: the event can bubble through this container, and
    // listeners can still reach the stage.
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage() != nullptr) {
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get())) {
            c->broadcastEventWith(Event::REMOVED_FROM_STAGE);
        } else {
            child->dispatchEventWith(Event::REMOVED_FROM_STAGE);
        }
    }
    // Listeners may have moved it; find it again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        // Cleared only when the child was still in this list. If a listener has moved it
        // elsewhere, the pointer already names the new parent and must stay.
        child->setParent(nullptr);
    }
    if (dispose) {
        child->dispose();
    }
    return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
    // Any end outside the list means the last child. For an empty container this gives -1 and the
    // loop does not run.
    if (end < 0 || end >= numChildren()) {
        end = numChildren() - 1;
    }
    // The index removed stays at begin, because later children move down: [0, 2] removes index 0
    // three times. The size test ends the loop early if listeners have shortened the list.
    for (int i = begin; i <= end && begin < numChildren(); ++i) {
        removeChildAt(begin, dispose);
    }
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    return childAt(index).get();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::childAt(int index) const {
    int n = numChildren();
    // With three children -1 becomes 2, while -4 becomes -1 and is rejected below.
    if (index < 0) {
        index += n;
    }
    if (index < 0 || index >= n) {
        throw std::out_of_range("Child index out of range: " + std::to_string(index));
    }
    return children_[static_cast<std::size_t>(index)];
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) {
        throw std::invalid_argument("Not a child of this container");
    }
    if (index < 0 || index >= numChildren()) {
        throw std::out_of_range("Child index out of range: " + std::to_string(index));
    }
    if (old == index) {
        return;
    }
    std::shared_ptr<DisplayObject> keep = children_[static_cast<std::size_t>(old)];
    // Erasing first makes index the final position: moving A in A, B, C to 2 leaves B, C and then
    // gives B, C, A. The insertion stays in range because index is below the old size.
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, std::move(keep));
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    int ia = getChildIndex(a);
    int ib = getChildIndex(b);
    if (ia < 0 || ib < 0) {
        throw std::invalid_argument("Not a child of this container");
    }
    swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) {
        throw std::out_of_range("Child index out of range");
    }
    std::swap(children_[static_cast<std::size_t>(a)], children_[static_cast<std::size_t>(b)]);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o != nullptr; o = o->parent()) {
        if (o == this) {
            return true;
        }
    }
    return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (children_.empty()) {
        // An empty container still has a place: a rectangle of zero size at its origin in the
        // target space.
        Point p = getTransformationMatrix(targetSpace).transformPoint(0.0, 0.0);
        return {p.x, p.y, 0.0, 0.0};
    }
    Rectangle r = children_.front()->getBounds(targetSpace);
    for (std::size_t i = 1; i < children_.size(); ++i) {
        // Each child is measured directly in the target space, which avoids boxing an already
        // boxed area again under rotation. Invisible children count too.
        r = r.unionWith(children_[i]->getBounds(targetSpace));
    }
    return r;
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) {
        return nullptr;
    }
    // Backwards, because the last child is drawn on top and the first hit wins. The container
    // never returns itself, so gaps between children are not hits.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject* child = it->get();
        Matrix m = child->transformationMatrix();
        // A child flattened by a zero scale has no inverse to bring the point into its space.
        if (m.determinant() == 0.0) {
            continue;
        }
        if (DisplayObject* hit = child->hitTest(m.inverted().transformPoint(localPoint), forTouch)) {
            return hit;
        }
    }
    return nullptr;
}

void DisplayObjectContainer::render(RenderBatcher& batcher, const Matrix& matrix, double alpha,
                                    BlendMode blend) const {
    for (const auto& child : children_) {
        // Skips the child's whole subtree, as its descendants would inherit the zero alpha or
        // scale.
        if (!child->visible() || child->alpha() <= 0.0 || child->scaleX() == 0.0 || child->scaleY() == 0.0) {
            continue;
        }
        BlendMode mode = child->blendMode() == BlendMode::Auto ? blend : child->blendMode();
        // The child's transform applies first, then the one accumulated from above. Alpha
        // multiplies down the tree: 0.5 inside 0.5 draws at 0.25.
        child->render(batcher, child->transformationMatrix().then(matrix), alpha * child->alpha(), mode);
    }
}

void DisplayObjectContainer::dispose() {
    // Iterates over a copy, so a child that leaves the list while being disposed neither breaks
    // the loop nor is destroyed during it. Disposing does not itself empty the list.
    auto copy = children_;
    for (auto& c : copy) {
        c->dispose();
    }
    DisplayObject::dispose();
}

// Appends descendants only, each before its own children; broadcastEventWith puts the container
// itself in front.
void DisplayObjectContainer::collectTree(std::vector<std::shared_ptr<DisplayObject>>& out) {
    for (const auto& c : children_) {
        out.push_back(c);
        if (auto* cc = dynamic_cast<DisplayObjectContainer*>(c.get())) {
            cc->collectTree(out);
        }
    }
}

void DisplayObjectContainer::collectListeners(const std::string& type,
                                              std::vector<std::shared_ptr<DisplayObject>>& out) {
    for (const auto& c : children_) {
        if (c->hasEventListener(type)) {
            out.push_back(c);
        }
        if (auto* cc = dynamic_cast<DisplayObjectContainer*>(c.get())) {
            cc->collectListeners(type, out);
        }
    }
}

void DisplayObjectContainer::broadcastEventWith(const std::string& type, std::any data) {
    std::vector<std::shared_ptr<DisplayObject>> all;
    if (auto self = weak_from_this().lock()) {
        all.push_back(std::move(self));
    }
    collectTree(all);
    // The lock above fails when no shared_ptr owns this container. It is then missing from the
    // snapshot and gets its event directly, still ahead of its descendants.
    if (all.empty() || all.front().get() != this) {
        dispatchEventWith(type, false, data);
    }
    // The snapshot holds shared_ptrs, so an object removed by an earlier listener stays alive and
    // still receives the event; one added meanwhile does not.
    for (auto& o : all) {
        o->dispatchEventWith(type, false, data);
    }
}

}  // namespace fw
