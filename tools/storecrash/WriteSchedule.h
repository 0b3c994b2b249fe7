#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace orvo {
class SettingsStore;
}

namespace orvo::storecrash {

// A stored value as the game sees it: absent, an integer or a text.
using Value = std::variant<std::monostate, std::int32_t, std::string>;

// The n-th write of a run, the same for every process that asks: the child performs it, the
// parent knows what it was from its number alone.
struct Write {
    std::string key;
    Value value;  // monostate: the key is deleted
};

class WriteSchedule {
public:
    explicit WriteSchedule(std::uint64_t seed) : seed_(seed) {}
    Write at(std::uint64_t n) const;
    // Now and then the game stops saving for a while (a menu, a fight); the store's thread
    // starts its log over only in such a pause, so the writer makes some too.
    bool pausesAfter(std::uint64_t n) const;

private:
    std::uint64_t seed_;
};

std::string describe(const Value& value);

// splitmix64: a fixed mix of (seed, n), so any write can be known without replaying the others.
std::uint64_t mix(std::uint64_t x);

// Every key the schedule writes, with the value the store must hold; all absent at first.
class StoreModel {
public:
    StoreModel();
    void apply(const Write& write);
    const std::map<std::string, Value>& values() const { return values_; }

private:
    std::map<std::string, Value> values_;
};

// What the store holds under every key the schedule writes.
std::map<std::string, Value> readAll(const SettingsStore& store);

// True when the store performs the write and says so.
bool perform(SettingsStore& store, const Write& write);

} // namespace orvo::storecrash
