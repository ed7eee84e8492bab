/*
 * Numbers keys from 1, since serial 0 marks an unnumbered key.
 */
#include "platform/core/ListenerKey.h"

namespace fw {

ListenerKey ListenerKey::unique() {
    static std::uint64_t next = 0;
    ListenerKey k;
    k.serial = ++next;
    return k;
}

}  // namespace fw
