#pragma once

namespace zindo::orvid {

// The shop as the player sees it (the shop popup): told to rebuild its list after a video reward.
class IShopView {
public:
    virtual ~IShopView() = default;
    virtual void videoUpdateData() = 0;
};

}  // namespace zindo::orvid
