/*
 * Derives whole save documents from a seed and a number, and turns stores into export text so that
 * two states can be compared as plain strings. The expected state comes from importing the
 * document into a fresh memory store, through the same SaveTransfer call that imports into the
 * real one. Only when two exports differ are they parsed again, to name the keys that disagree.
 */
#include "ImportSchedule.h"

#include <array>

#include <nlohmann/json.hpp>

#include "WriteSchedule.h"
#include "engine/store/MemorySettingsStore.h"
#include "game/persistence/SaveTransfer.h"

namespace orvo::storecrash {
namespace {

using Json = nlohmann::ordered_json;

// max is inclusive: documentAt draws from 0 up to and including it.
struct IntKey {
    const char* key;
    std::int32_t max;
};

// The player's numeric keys with the largest value the game writes into each.
constexpr std::array<IntKey, 23> kIntKeys = {{
    {"isFirstPlay", 1},         {"nowHeroJob", 2},     {"totalUnUsedSkillPoint", 1000000},
    {"skill01Point", 1000000},  {"skill02Point", 1000000}, {"skill03Point", 1000000},
    {"skill04Point", 1000000},  {"skill05Point", 1000000}, {"skill06Point", 1000000},
    {"isAlreadyChoiceHa", 99},  {"heroRoleAvata", 17}, {"music", 1},
    {"rank", 1000000},          {"magicpoint", 1000000}, {"heropower", 1000000},
    {"potion01", 1000000},      {"potion02", 1000000}, {"potion03", 1000000},
    {"potion04", 1000000},      {"isFirstUsePosx", 99}, {"indrodKingdom", 99},
    {"houseAdDay", 2000000000}, {"houseAdShownToday", 1000000},
}};

constexpr std::array<const char*, 7> kWornKeys = {"headitem", "bodyitem",  "decorationitem", "weaponitem",
                                                  "bootitem", "gloveitem", "otherhanditem"};
constexpr std::array<const char*, 8> kItems = {"helmetOfSkyKingdom", "armorOfSkyKingdom", "swordOfBone", "flyer",
                                               "giant",              "elvenSword",        "darkArmor",   "steelArmor"};

// One draw per (n, key): any document can be made again from its number alone.
class Draws {
public:
    // The k-th draw is mix(base_ + k), with k starting at 1, so a value depends on how many draws
    // came before it. Adding, removing or reordering a draw changes the values drawn after it in
    // the document.
    Draws(std::uint64_t seed, std::uint64_t n) : base_(mix(seed ^ mix(n))) {}
    std::uint64_t next() { return mix(base_ + ++count_); }

private:
    std::uint64_t base_;
    std::uint64_t count_ = 0;
};

} // namespace

std::string ImportSchedule::documentAt(std::uint64_t n) const {
    Draws draw(seed_, n);
    Json keys = Json::object();
    // One key in eight is left out: the import then deletes it.
    const auto kept = [&] { return draw.next() % 8 != 0; };
    for (const IntKey& k : kIntKeys) {
        // The value is drawn before kept() decides, so a number key uses two draws whether or not
        // it stays. A left-out key therefore does not shift the values of the keys after it.
        const std::uint64_t r = draw.next();
        // The + 1 makes max itself reachable: for isFirstPlay, r % 2 gives 0 or 1.
        if (kept()) keys[k.key] = static_cast<std::int32_t>(r % (static_cast<std::uint64_t>(k.max) + 1));
    }
    if (kept()) keys["playerName"] = "hero " + std::to_string(n);
    for (const char* key : kWornKeys) {
        const std::uint64_t r = draw.next();
        // One worn item in five is an empty text, which is a stored value and not the same as a
        // left-out key. With r = 10 the slot is empty; with r = 11 it holds kItems[3], "flyer".
        if (kept()) keys[key] = r % 5 == 0 ? std::string() : std::string(kItems[r % kItems.size()]);
    }
    if (kept()) {
        // Up to a few kilobytes, like the inventory of a well-played hero.
        Json inventory = Json::array();
        // The count is drawn once, before the items, and lies between 0 and 299; 0 leaves an empty
        // array.
        for (std::uint64_t i = 0, count = draw.next() % 300; i < count; ++i)
            inventory.push_back(kItems[draw.next() % kItems.size()]);
        // The list goes in as a text that contains JSON, not as a nested array.
        keys["inventoryeqs"] = inventory.dump();
    }
    const char* marks[] = {"", "y", "n"};
    if (kept()) keys["testHelperMonster"] = marks[draw.next() % 3];
    if (kept()) keys["isThisDeviceNewPlayer"] = draw.next() % 2 ? "1" : "0";
    if (kept()) keys["orvo.sound.music"] = std::to_string(draw.next() % 101);
    if (kept()) keys["orvo.sound.effects"] = std::to_string(draw.next() % 101);
    if (kept()) keys["orvo.sound.mute"] = draw.next() % 2 ? "1" : "0";
    // Unreadable inventories kept aside, numbered one after another.
    for (std::uint64_t i = 0, count = draw.next() % 4; i < count; ++i)
        keys[i == 0 ? std::string("inventoryeqs_damaged") : "inventoryeqs_damaged_" + std::to_string(i)] =
            "[\"damaged " + std::to_string(n) + "\",";
    Json doc = Json::object();
    doc["format"] = SaveTransfer::kFormatName;
    doc["version"] = SaveTransfer::kFormatVersion;
    doc["keys"] = std::move(keys);
    return doc.dump();
}

std::string savedState(const SettingsStore& store) { return SaveTransfer::exportDocument(store); }

std::string stateAfterImport(const std::string& document) {
    // An empty store can stand in for any earlier state, because the import deletes the keys a
    // document leaves out.
    MemorySettingsStore store;
    std::string error;
    // A refusal is returned in place of a state. It is not JSON, so stateDifferences answers that
    // the states cannot be read.
    if (!SaveTransfer::importDocument(document, "the schedule's document", store, error)) return "refused: " + error;
    return savedState(store);
}

bool performImport(SettingsStore& store, const std::string& document, std::string& error) {
    return SaveTransfer::importDocument(document, "the schedule's document", store, error);
}

namespace {
std::string shown(const Json& value) {
    const std::string text = value.dump();
    return text.size() > 60 ? text.substr(0, 60) + "... (" + std::to_string(text.size()) + " bytes)" : text;
}
} // namespace

std::string stateDifferences(const std::string& expected, const std::string& found) {
    // With exceptions off, bad input parses to a discarded value, for which contains() is false,
    // so the next line catches it.
    const Json want = Json::parse(expected, nullptr, false), got = Json::parse(found, nullptr, false);
    if (!want.contains("keys") || !got.contains("keys")) return "\n  the states cannot be read";
    std::string text;
    const Json& w = want["keys"];
    const Json& g = got["keys"];
    // This pass finds changed and missing keys, the next one keys found only in the second state,
    // so no key is listed twice. g is const, so contains() must come before g[key]: reading a
    // missing key there is undefined.
    for (const auto& [key, value] : w.items())
        if (!g.contains(key) || g[key] != value)
            text += "\n  \"" + key + "\": expected " + shown(value) + ", found " + (g.contains(key) ? shown(g[key]) : "nothing");
    for (const auto& [key, value] : g.items())
        if (!w.contains(key)) text += "\n  \"" + key + "\": expected nothing, found " + shown(value);
    return text;
}

} // namespace orvo::storecrash
