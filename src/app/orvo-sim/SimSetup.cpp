/*
 * Reads, checks and applies the hero a battle starts with. Text from a file passes a size limit, a
 * nesting limit and a reader for its fields, then the rules that span several fields; the outcome
 * is a SimSetup or an error naming its place. Item ids are looked up in a catalog copied once per
 * process, which serves both the checks and the final step. That step, applySetup, writes a set-up
 * into the game's saved data and the current settings store, so the store must be installed
 * beforehand.
 */
#include "app/orvo-sim/SimSetup.h"

#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/BoundedJson.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/PotionController.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentsID.h"
#include "game/persistence/DataController.h"
#include "game/persistence/EquipmentDataIoController.h"

namespace orvo::sim {
namespace {

// A valid set-up nests two deep, an object holding lists, so this leaves room while still bounding
// what the parser accepts.
constexpr int kMaxNesting = 4;
// The order matters: entry i is the key under which applySetup saves skills[i].
constexpr SKILLPOINT kSkillKeys[] = {SKILLPOINT::skill01Point, SKILLPOINT::skill02Point, SKILLPOINT::skill03Point,
                                     SKILLPOINT::skill04Point, SKILLPOINT::skill05Point, SKILLPOINT::skill06Point};

// The catalog's items, copied once from the live catalog or from one built for the purpose, so a
// set-up can be checked before any scene is loaded.
const std::map<EquipmentsID, EquipmentInstance>& catalogItems() {
    // Filled on the first call and not changed afterwards, so pointers into it stay good for the
    // rest of the process.
    static const std::map<EquipmentsID, EquipmentInstance> items = [] {
        std::map<EquipmentsID, EquipmentInstance> t;
        auto copy = [&t](const EquipmentLab& lab) {
            for (const auto& [id, item] : lab) t.emplace(id, item);
        };
        if (Equipment::me) {
            copy(Equipment::me->equipmentsLab);
            return t;
        }
        // Log lines are swallowed while the temporary catalog is built, so that checking a set-up
        // prints nothing of its own.
        const Debug::Sink previous = Debug::setSink([](LogLevel, std::string_view) {});
        {
            // The inner block ends the scene before the old sink returns, so its teardown is
            // silent as well. The items are copied out because this catalog belongs to an object
            // of that scene.
            Scene scene("catalog");
            copy(scene.createObject("catalog").addComponent<Equipment>().equipmentsLab);
        }
        Debug::setSink(previous);
        return t;
    }();
    return items;
}

// Gives null for text that is no id, for an id that is not equipment, and for one the catalog
// lacks. The item belongs to the catalog and must not be freed.
const EquipmentInstance* itemOf(std::string_view textId) {
    const auto id = fromTextId(textId);
    if (!id || !isEquipmentItem(*id)) return nullptr;
    const auto& items = catalogItems();
    const auto it = items.find(*id);
    return it == items.end() ? nullptr : &it->second;
}

// The type test refuses 3.0 and "3", since JSON holds the first as a floating number and the
// second as text. A failed read leaves out unchanged.
bool wholeIn(const nlohmann::ordered_json& j, std::int32_t low, std::int32_t high, std::int32_t& out) {
    int v = 0;
    if (!j.is_number_integer() || !jsonToInt(j, v) || v < low || v > high) return false;
    out = v;
    return true;
}

// Reads into a local array first, so out receives the complete list or nothing.
template <std::size_t N>
bool wholeList(const nlohmann::ordered_json& j, std::int32_t high, std::array<std::int32_t, N>& out) {
    if (!j.is_array() || j.size() != N) return false;
    std::array<std::int32_t, N> read{};
    for (std::size_t i = 0; i < N; ++i)
        if (!wholeIn(j[i], 0, high, read[i])) return false;
    out = read;
    return true;
}

// One field of the file into the set-up; "" when it was read, else what is wrong with it.
std::string readField(const std::string& key, const nlohmann::ordered_json& v, SimSetup& s) {
    std::string error;
    if (key == "job") {
        if (!v.is_string()) return "a job name (\"knight\" or \"fighter\") is expected";
        return parseJob(v.get<std::string>(), s.job, error) ? "" : error;
    }
    if (key == "look")
        return wholeIn(v, 0, kMaxLook, s.look) ? "" : "a whole number 0 ... " + std::to_string(kMaxLook) + " is expected";
    if (key == "skills")
        return wholeList(v, kMaxTotalSkillPoints, s.skills) ? "" : "a list of six whole numbers 0 ... 500 is expected";
    if (key == "unspentPoints")
        return wholeIn(v, 0, kMaxTotalSkillPoints, s.unspentPoints) ? "" : "a whole number 0 ... 500 is expected";
    if (key == "heroPower")
        return wholeIn(v, 0, kMaxHeroPower, s.heroPower) ? "" : "a whole number 0 ... 100000 is expected";
    if (key == "potions")
        return wholeList(v, kMaxPotions, s.potions) ? "" : "a list of four whole numbers 0 ... 100000 is expected";
    if (key == "startRank")
        return wholeIn(v, 1, 11, s.startRank) ? "" : "a whole number 1 ... 11 is expected";
    if (key == "worn") {
        // Seven is the number of body slots that wear can fill.
        if (!v.is_array() || v.size() > 7) return "a list of at most seven item ids is expected";
        s.worn.clear();
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string()) return "entry " + std::to_string(i) + ": an item id text is expected";
            if (!parseWornItem(v[i].get<std::string>(), error)) return "entry " + std::to_string(i) + ": " + error;
            s.worn.push_back(v[i].get<std::string>());
        }
        return "";
    }
    // An unknown key is an error, so a misspelling such as "skill" is reported instead of quietly
    // leaving the default points in place.
    return "unknown field (known: job, look, skills, unspentPoints, worn, heroPower, potions, startRank)";
}

// Each item type has its own setter, and a ring goes to the decorations slot. Two items of one
// type would go through the same setter, which is why validateSetup allows one per slot.
void wear(const EquipmentInstance& item) {
    using IO = EquipmentDataIoController;
    switch (item.getThisType()) {
    case EquipmentType::head: IO::setToHead(item); break;
    case EquipmentType::body: IO::setToBody(item); break;
    case EquipmentType::ring: IO::setToDecorations(item); break;
    case EquipmentType::weapon: IO::setToWeapon(item); break;
    case EquipmentType::boot: IO::setToBoot(item); break;
    case EquipmentType::glove: IO::setToGlove(item); break;
    case EquipmentType::otherHand: IO::setToOtherHand(item); break;
    }
}

} // namespace

std::string jobName(HeroJob job) {
    switch (job) {
    case HeroJob::Knight: return "knight";
    case HeroJob::Fighter: return "fighter";
    case HeroJob::None: break;
    }
    return "none";
}

// Names must match exactly, in lower case. The "none" that jobName can return is refused here, and
// job is left as it was.
bool parseJob(std::string_view text, HeroJob& job, std::string& error) {
    if (text == "knight") job = HeroJob::Knight;
    else if (text == "fighter") job = HeroJob::Fighter;
    else {
        error = "unknown job '" + std::string(text) + "' (knight or fighter)";
        return false;
    }
    return true;
}

bool parseWornItem(std::string_view textId, std::string& error) {
    if (itemOf(textId)) return true;
    error = "'" + std::string(textId) + "' is no equipment item id";
    return false;
}

std::string validateSetup(const SimSetup& s) {
    // Unspent points count towards the cap too. The sum is 64-bit, so large values in a set-up
    // filled in by other code cannot overflow it.
    std::int64_t total = s.unspentPoints;
    for (std::int32_t p : s.skills) total += p;
    if (total > kMaxTotalSkillPoints)
        return "skill points total " + std::to_string(total) + ", above the game's cap of 500";
    std::set<EquipmentType> slots;
    for (const std::string& id : s.worn) {
        const EquipmentInstance* item = itemOf(id);
        if (!item) return "'" + id + "' is no equipment item id";
        // insert reports false when the slot is already taken, so the message names the later of
        // two clashing items.
        if (!slots.insert(item->getThisType()).second)
            return "'" + id + "' is a second item for the " + std::string(toText(item->getThisType())) + " slot";
    }
    return "";
}

std::optional<SimSetup> parseSetupText(std::string_view text, const std::string& where, std::string& error) {
    nlohmann::ordered_json doc;
    std::string parseError;
    if (!parseBoundedJson(text, kMaxNesting, doc, parseError)) {
        error = where + ": " + parseError;
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = where + ": a JSON object of set-up fields is expected";
        return std::nullopt;
    }
    // Starts from the defaults, so a file may give just the fields it wants to change, and "{}" is
    // a valid set-up.
    SimSetup setup;
    for (const auto& [key, value] : doc.items()) {
        const std::string problem = readField(key, value, setup);
        if (!problem.empty()) {
            error = where + ": field '" + key + "': " + problem;
            return std::nullopt;
        }
    }
    if (const std::string problem = validateSetup(setup); !problem.empty()) {
        error = where + ": " + problem;
        return std::nullopt;
    }
    return setup;
}

std::optional<SimSetup> readSetupFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // The size is asked before reading, so an oversized file is turned away without being loaded.
    // The overload with an error code does not throw, and a missing file is reported through it.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot be read (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > kMaxSetupFileBytes) {
        error = file.string() + ": " + std::to_string(size) + " bytes, more than a set-up file may hold (64 KiB)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened has its fail bit set without the end-of-file bit, and is
    // caught here before its empty text reaches the JSON parser.
    if (!in.good() && !in.eof()) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    return parseSetupText(text, file.string(), error);
}

// Expects a set-up that has passed validateSetup, and must run after resetRunStatics, which would
// replace the store written here.
void applySetup(const SimSetup& s) {
    SettingsStore& store = SettingsStore::current();
    DataController::setSaveNowHeroJob(s.job);
    DataController::setHeroRole(s.look);
    for (std::size_t i = 0; i < std::size(kSkillKeys); ++i) DataController::setPointNumData(kSkillKeys[i], s.skills[i]);
    DataController::setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, s.unspentPoints);
    // An id that the catalog lacks is passed over without a message; validateSetup is where it
    // gets reported.
    for (const std::string& id : s.worn)
        if (const EquipmentInstance* item = itemOf(id)) wear(*item);
    store.setInt(EquipmentDataIoController::kHeroPowerKey, s.heroPower);
    // The first battle's gift of potions has been given; the counts are the set-up's own.
    store.setInt(PotionController::kFirstUseKey, PotionController::kFirstUseDone);
    // The index is cast to PotionTypes, so the four counts must stand in the order of that enum.
    for (std::size_t i = 0; i < s.potions.size(); ++i)
        store.setInt(PotionController::keyOf(static_cast<PotionTypes>(i)), s.potions[i]);
}

} // namespace orvo::sim
