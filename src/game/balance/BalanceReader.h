#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/balance/BalanceTable.h"

namespace orvo {

// Reads balance data. The shipped file must name every boss, job, look, outcome, box and item, and
// every number of a boss, a job and a skill set; a tuning names only what it changes, on top of a
// table. Sizes, nesting and counts are checked before the values are walked; an unknown key, a
// wrong type or a value out of its range is refused with the file and the place
// ("tuning.json: bosses.BOSS03.atk: ..."), and the table is left as it was.
class BalanceReader {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr int kMaxNesting = 6;
    static constexpr std::size_t kMaxTreasureEntries = 1000;

    static std::optional<BalanceTable> readShipped(std::string_view text, std::string_view fileName,
                                                   std::string& error);
    static bool overlay(std::string_view text, std::string_view fileName, BalanceTable& table, std::string& error);
};

} // namespace orvo
