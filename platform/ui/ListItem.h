#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace fw {

// One entry of a list's data: a shared record of any type, compared by identity (two items are equal
// when they hold the same object), as list rows are. An item renderer reads it back with as<T>(), which
// answers nullptr when the item holds another type.
class ListItem {
public:
    ListItem() = default;
    template <typename T>
    ListItem(std::shared_ptr<T> record)  // NOLINT: implicit on purpose, lists take records directly
        : ptr_(std::const_pointer_cast<void>(std::static_pointer_cast<const void>(record))),
          type_(record ? std::type_index(typeid(T)) : std::type_index(typeid(void))) {}

    template <typename T>
    std::shared_ptr<T> as() const {
        if (!ptr_ || type_ != std::type_index(typeid(T))) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(ptr_);
    }
    template <typename T>
    bool holds() const {
        return ptr_ && type_ == std::type_index(typeid(T));
    }
    const void* get() const { return ptr_.get(); }
    bool isEmpty() const { return ptr_ == nullptr; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const ListItem& o) const { return ptr_ == o.ptr_; }

private:
    std::shared_ptr<void> ptr_;
    std::type_index type_ = std::type_index(typeid(void));
};

}  // namespace fw
