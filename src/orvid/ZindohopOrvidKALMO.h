#pragma once

#include "orvid/ZindohopOrvid.h"

namespace zindo::orvid {

// The application's entry class: it listens for launches with arguments, then boots.
class ZindohopOrvidKALMO : public ZindohopOrvid {
public:
    explicit ZindohopOrvidKALMO(AppEnvironment environment);
    ~ZindohopOrvidKALMO() override;
};

}  // namespace zindo::orvid
