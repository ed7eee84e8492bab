/*
 * Computes which entries a ranking shows and how each row is marked, without touching any display
 * object. The functions work on lists in ranking order: an entry's index plus one is its rank, and
 * nothing here sorts. miniRows gives the few rows around the player, pageRows one page of fixed
 * length, and showsDown and turnPage serve the paging.
 */
#include "orvid/ui/RankingWindow.h"

#include <algorithm>

#include "platform/core/Int32.h"

namespace zindo::orvid {

std::vector<RankingWindow::Entry> RankingWindow::withLocalBest(std::vector<Entry> entries,
                                                               const std::string& username,
                                                               double localBest) {
    if (auto p = playerIndex(entries, username)) {
        // The local best replaces the listed score even when it is lower, and the entry keeps its
        // place. The list was taken by value, so the caller's own is unchanged.
        entries[*p].score = localBest;
    }
    return entries;
}

std::optional<std::size_t> RankingWindow::playerIndex(const std::vector<Entry>& entries,
                                                      const std::string& username) {
    // An empty username means no known player; without this test it would match an entry whose
    // username is empty.
    if (username.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].username == username) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<RankingWindow::Row> RankingWindow::miniRows(const std::vector<Entry>& entries,
                                                        const std::string& username) {
    std::size_t first = 0;
    if (auto p = playerIndex(entries, username)) {
        if (*p == 0) {
            first = 0;
        } else if (*p + 1 == entries.size()) {
            // The last player gets the two entries above: index 9 of 10 starts at 7, giving ranks
            // 8, 9 and 10. In a list of two, index 1 starts at 0.
            first = *p >= 2 ? *p - 2 : 0;
        } else {
            // One entry above and one below: index 4 starts at 3, giving ranks 4, 5 and 6.
            first = *p - 1;
        }
    }
    std::vector<Row> rows;
    // A short list gives fewer rows and an empty one none. Without a player the window stays at
    // the top.
    for (std::size_t i = first; i < entries.size() && i < first + MINI_LENGTH; ++i) {
        Row row;
        row.rank = fw::toInt32(static_cast<double>(i) + 1);
        row.name = entries[i].firstName;
        row.score = fw::toInt32(entries[i].score);
        row.playerType = !username.empty() && entries[i].username == username ? PLAYER_PLAYER : PLAYER_RANDOM;
        row.entry = i;
        rows.push_back(row);
    }
    return rows;
}

std::vector<RankingWindow::Row> RankingWindow::pageRows(const std::vector<Entry>& entries,
                                                        std::int32_t firstRank, const std::string& username,
                                                        const IsFriend& isFriend) {
    std::vector<Row> rows;
    for (std::int32_t i = 0; i < PAGE_LENGTH; ++i) {
        Row row;
        row.rank = firstRank + i;
        // Ranks start at 1 and indexes at 0. The 64-bit sum cannot overflow, and a negative index
        // falls through to the empty row.
        const std::int64_t at = static_cast<std::int64_t>(firstRank) + i - 1;
        if (at >= 0 && at < static_cast<std::int64_t>(entries.size())) {
            const auto& entry = entries[static_cast<std::size_t>(at)];
            row.name = entry.firstName;
            row.score = fw::toInt32(entry.score);
            if (!username.empty() && entry.username == username) {
                row.playerType = PLAYER_PLAYER;
            } else if (username.empty()) {
                row.playerType = PLAYER_RANDOM;
            } else if (isFriend && isFriend(entry.username)) {
                row.playerType = PLAYER_FRIEND;
            } else {
                row.playerType = PLAYER_RANDOM;
            }
            row.entry = static_cast<std::size_t>(at);
        } else {
            // Rows past the list's end are kept, with a rank but no entry, so a page has a fixed
            // length and showsDown can detect the end.
            row.name = EMPTY_NAME;
        }
        rows.push_back(row);
    }
    return rows;
}

bool RankingWindow::showsDown(const std::vector<Row>& rows) {
    // A list ending exactly on the page's last row still gives true; turnPage then returns
    // nothing.
    return rows.size() == static_cast<std::size_t>(PAGE_LENGTH) &&
           std::all_of(rows.begin(), rows.end(), [](const Row& r) { return r.entry.has_value(); });
}

std::optional<std::int32_t> RankingWindow::turnPage(std::int32_t firstRank, bool down,
                                                    std::size_t listLength) {
    const std::int64_t target =
        down ? static_cast<std::int64_t>(firstRank) + PAGE_LENGTH
             : std::max<std::int64_t>(1, static_cast<std::int64_t>(firstRank) - PAGE_LENGTH);
    if (target >= 1 && target <= static_cast<std::int64_t>(listLength)) {
        return static_cast<std::int32_t>(target);
    }
    return std::nullopt;
}

}  // namespace zindo::orvid
