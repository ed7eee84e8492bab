#pragma once

#include <string>
#include <vector>

namespace zindo::orvid {

// The start-up steps in the order they ran, one line each (names and choices, never a key or an id).
// The bootstrap and the root write it; tests and the trace read it.
class StartUpJournal {
public:
    void record(const std::string& step) { entries_.push_back(step); }
    const std::vector<std::string>& entries() const { return entries_; }
    // The position of the first entry equal to `step`, or -1.
    int indexOf(const std::string& step) const;
    void clear() { entries_.clear(); }

private:
    std::vector<std::string> entries_;
};

}  // namespace zindo::orvid
