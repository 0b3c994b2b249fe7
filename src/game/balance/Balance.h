#pragma once
#include <memory>

#include "game/balance/BalanceTable.h"

namespace orvo {

// The balance numbers in force. The game always plays the shipped table, read once from the copy
// of content/balance.json built into the program; the simulator may put a tuned copy in force
// between runs. A table in force is never changed, and a table once put in force lives until the
// program ends, so worker threads may read while another table is put in force.
class Balance {
public:
    static const BalanceTable& active();
    static const BalanceTable& shipped();

    // Puts `table` in force; nullptr goes back to the shipped one.
    static void use(std::shared_ptr<const BalanceTable> table);

    // The name the shipped table's problems are reported under.
    static constexpr const char* kShippedName = "content/balance.json";
};

// Puts a table in force for a scope and goes back to the one before.
class BalanceInForce {
public:
    explicit BalanceInForce(std::shared_ptr<const BalanceTable> table);
    ~BalanceInForce();
    BalanceInForce(const BalanceInForce&) = delete;
    BalanceInForce& operator=(const BalanceInForce&) = delete;

private:
    std::shared_ptr<const BalanceTable> previous_;
};

// The embedded bytes of content/balance.json (generated at build time).
struct EmbeddedBalance {
    static const unsigned char* data();
    static std::size_t size();
};

} // namespace orvo
