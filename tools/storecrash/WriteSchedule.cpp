/*
 * Works out each write from a hash of seed and number, and keeps a model of what the store should
 * then hold. The same two key tables feed the schedule, the model and the reading back, so the
 * model's map and the one readAll returns have the same keys and can be compared with ==.
 */
#include "WriteSchedule.h"

#include <array>

#include "engine/store/SettingsStore.h"

namespace orvo::storecrash {

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

namespace {

// The game's own keys: counters written on every chest and potion, texts of the hero and the
// inventory, which grows item by item and is deleted when the player starts over.
constexpr std::array<const char*, 7> kIntKeys = {"rank", "magicpoint", "heropower", "potion01",
                                                 "potion02", "skill01Point", "totalUnUsedSkillPoint"};
// inventoryeqs must stay last: at() leaves the last entry out of the short texts and writes it by
// name.
constexpr std::array<const char*, 3> kTextKeys = {"playerName", "weaponitem", "inventoryeqs"};

// Items are numbered on from n, modulo 997: three items at n = 996 give item_996, item_0 and
// item_1.
std::string inventoryOf(std::uint64_t items, std::uint64_t n) {
    std::string text = "[";
    for (std::uint64_t i = 0; i < items; ++i) text += (i ? ",\"item_" : "\"item_") + std::to_string((n + i) % 997) + "\"";
    return text + "]";
}

} // namespace

Write WriteSchedule::at(std::uint64_t n) const {
    const std::uint64_t r = mix(seed_ ^ mix(n));
    // Of 16 picks, 0 to 6 write a number, 7 and 8 a short text, and 9 to 15 the inventory, except
    // that one 15 in eight deletes it. Higher bits of r supply the values, so they do not follow
    // from the pick.
    const std::uint64_t pick = r % 16;
    if (pick < kIntKeys.size())
        return {kIntKeys[pick], static_cast<std::int32_t>((r >> 8) % 1000000)};
    if (pick < kIntKeys.size() + kTextKeys.size() - 1)
        return {kTextKeys[pick - kIntKeys.size()], "v" + std::to_string(n)};
    if (pick == 15 && (r >> 8) % 8 == 0) return {"inventoryeqs", std::monostate{}};
    // Up to a few kilobytes, like the inventory of a well-played hero.
    return {"inventoryeqs", inventoryOf((r >> 16) % 200, n)};
}

// The inverted seed gives pauses their own hash, apart from the one that chooses the write; about
// one write in 2048 is followed by a pause.
bool WriteSchedule::pausesAfter(std::uint64_t n) const { return mix(~seed_ ^ mix(n)) % 2048 == 0; }

std::string describe(const Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&value))
        return "\"" + (s->size() > 40 ? s->substr(0, 40) + "..." : *s) + "\" (" + std::to_string(s->size()) + " bytes)";
    return "absent";
}

StoreModel::StoreModel() {
    for (const char* key : kIntKeys) values_[key] = std::monostate{};
    for (const char* key : kTextKeys) values_[key] = std::monostate{};
}

// A deletion stores monostate instead of erasing the entry, matching readAll, which lists absent
// keys too.
void StoreModel::apply(const Write& write) { values_[write.key] = write.value; }

std::map<std::string, Value> readAll(const SettingsStore& store) {
    std::map<std::string, Value> read;
    for (const char* key : kIntKeys) read[key] = store.hasKey(key) ? Value(store.getInt(key)) : Value();
    for (const char* key : kTextKeys) read[key] = store.hasKey(key) ? Value(store.getString(key)) : Value();
    return read;
}

bool perform(SettingsStore& store, const Write& write) {
    if (const auto* i = std::get_if<std::int32_t>(&write.value)) return store.setInt(write.key, *i);
    if (const auto* s = std::get_if<std::string>(&write.value)) return store.setString(write.key, *s);
    return store.deleteKey(write.key);
}

} // namespace orvo::storecrash
