/*
 * A linear search from the front: after "a", "b", "b" the step "b" gives 1.
 */
#include "orvid/StartUpJournal.h"

namespace zindo::orvid {

int StartUpJournal::indexOf(const std::string& step) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i] == step) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace zindo::orvid
