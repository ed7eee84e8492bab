#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zindo::orvid {

// The rules of the friends rankings, apart from their display: which entries of the friends list a ranking
// shows, with which rank, name, distance and row kind. The list's order is the ranking (the widgets never
// sort); the player's own entry is the one whose id equals the account id the saved state is linked to, and
// it shows the local best in place of its listed score.
class RankingWindow {
public:
    // Row kinds (and the rows' backgrounds): the player's own, a friend's, anybody else's.
    static constexpr std::int32_t PLAYER_FRIEND = 0;
    static constexpr std::int32_t PLAYER_PLAYER = 1;
    static constexpr std::int32_t PLAYER_RANDOM = 2;

    static constexpr int PAGE_LENGTH = 7;
    static constexpr int MINI_LENGTH = 3;
    static inline const std::string EMPTY_NAME = "- - - - ";

    // One person of the friends list as a ranking reads it.
    struct Entry {
        std::string firstName;
        std::string username;  // the social account id
        double score = 0;      // the listed best distance (the local best for the player's own entry)
    };

    // One row: `entry` is the index in the list of the entry it shows (none for an empty row, which has only
    // its rank and the name EMPTY_NAME).
    struct Row {
        std::int32_t rank = 0;
        std::string name;
        std::optional<std::int32_t> score;
        std::optional<std::int32_t> playerType;
        std::optional<std::size_t> entry;
    };

    // Whether an id is one of the player's friends (the kind of a row that is not the player's own).
    using IsFriend = std::function<bool(const std::string& username)>;

    // The entries of the list, the player's own (the first whose id is `username`) with `localBest`.
    static std::vector<Entry> withLocalBest(std::vector<Entry> entries, const std::string& username,
                                            double localBest);
    // The index of the player's own entry, none when the list holds none (or the state is linked to none).
    static std::optional<std::size_t> playerIndex(const std::vector<Entry>& entries,
                                                  const std::string& username);

    // The mini ranking's rows: up to three entries around the player's own (the one before it, the player's,
    // the one after; the first three when the player is first; the last three when the player is last; the
    // first three when the list does not hold the player). Kinds: the player's own, else anybody else's.
    static std::vector<Row> miniRows(const std::vector<Entry>& entries, const std::string& username);

    // One page of the ranking popup: seven rows ranked from `firstRank` (counted from 1), filled from the
    // list, empty rows past its end. Kinds: the player's own; anybody else's while the state is linked to no
    // account; a friend's when `isFriend` knows the id; anybody else's.
    static std::vector<Row> pageRows(const std::vector<Entry>& entries, std::int32_t firstRank,
                                     const std::string& username, const IsFriend& isFriend);
    // The arrows of a page: down when all seven rows hold an entry, up when the page does not start at 1.
    static bool showsDown(const std::vector<Row>& rows);
    static bool showsUp(std::int32_t firstRank) { return firstRank > 1; }
    // The first rank after a page turn (down: +7, up: -7 but at least 1), or none when the target lies
    // outside the list's ranks (1 to its length): the page then stays.
    static std::optional<std::int32_t> turnPage(std::int32_t firstRank, bool down, std::size_t listLength);
};

}  // namespace zindo::orvid
