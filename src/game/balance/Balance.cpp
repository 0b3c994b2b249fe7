#include "game/balance/Balance.h"

#include <atomic>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "game/balance/BalanceReader.h"

namespace orvo {
namespace {

std::atomic<const BalanceTable*> inForce{nullptr};

// Every table once put in force, so that a reader holding one never sees it freed.
std::mutex keptMutex;
std::vector<std::shared_ptr<const BalanceTable>>& kept() {
    static std::vector<std::shared_ptr<const BalanceTable>> tables;
    return tables;
}

std::shared_ptr<const BalanceTable>& current() {
    static std::shared_ptr<const BalanceTable> table;
    return table;
}

} // namespace

const BalanceTable& Balance::shipped() {
    static const BalanceTable table = [] {
        const std::string_view text(reinterpret_cast<const char*>(EmbeddedBalance::data()), EmbeddedBalance::size());
        std::string error;
        if (auto read = BalanceReader::readShipped(text, kShippedName, error)) return *read;
        // The build's own file is checked by the tests; a broken one still must not end the game.
        Debug::logError(error);
        return BalanceTable{};
    }();
    return table;
}

const BalanceTable& Balance::active() {
    const BalanceTable* table = inForce.load(std::memory_order_acquire);
    return table ? *table : shipped();
}

void Balance::use(std::shared_ptr<const BalanceTable> table) {
    const std::lock_guard lock(keptMutex);
    if (table) kept().push_back(table);
    current() = table;
    inForce.store(table.get(), std::memory_order_release);
}

BalanceInForce::BalanceInForce(std::shared_ptr<const BalanceTable> table) {
    {
        const std::lock_guard lock(keptMutex);
        previous_ = current();
    }
    Balance::use(std::move(table));
}

BalanceInForce::~BalanceInForce() { Balance::use(std::move(previous_)); }

} // namespace orvo
