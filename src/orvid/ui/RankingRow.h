#pragma once

#include <optional>

#include "orvid/ui/IRankingSource.h"
#include "orvid/ui/RankingWindow.h"

namespace zindo::orvid {

// The item of a ranking list: the row's values and, when the row shows an entry, its person (whose
// picture the row shows).
struct RankingRow {
    RankingWindow::Row row;
    std::optional<IRankingSource::Person> person;
};

}  // namespace zindo::orvid
