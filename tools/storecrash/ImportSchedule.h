#pragma once
#include <cstdint>
#include <string>

namespace orvo {
class SettingsStore;
}

namespace orvo::storecrash {

// The n-th import of a run, the same for every process that asks: a whole save document that
// differs from the one before in most keys and leaves a few out, so an import cut short between
// two keys would show as a mix of the two states.
class ImportSchedule {
public:
    explicit ImportSchedule(std::uint64_t seed) : seed_(seed) {}
    std::string documentAt(std::uint64_t n) const;

private:
    std::uint64_t seed_;
};

// Every key of the player's save as the store holds it, in the form of an export: the state a kill
// must leave as it was before an import or as the import made it.
std::string savedState(const SettingsStore& store);

// The state a store holds after importing the document into it: what the writer's import makes of
// any state before.
std::string stateAfterImport(const std::string& document);

// True when the store imported the document and said so; `error` says why not.
bool performImport(SettingsStore& store, const std::string& document, std::string& error);

// The keys whose values differ between two states, with both values.
std::string stateDifferences(const std::string& expected, const std::string& found);

} // namespace orvo::storecrash
