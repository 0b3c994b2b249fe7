/*
 * Turns the JSON text of a balance file into a BalanceTable, or refuses the whole text at the
 * first problem. Both entry points go through walk(), which checks the size, parses, and lets a
 * Walker edit a copy of the table that replaces the caller's only after the last section has
 * passed. A section method pairs a static list of Field rules with keyed(), which turns object
 * keys into indexes, and row(), which checks the numbers and stores them. A failure is written to
 * the shared error string by fail() and travels up as false. The complete_ flag separates a
 * shipped file, where missing keys are errors, from an overlay, which changes only what it names.
 */
#include "game/balance/BalanceReader.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/BoundedJson.h"
#include "game/combat/EnumNames.h"
#include "game/presentation/FullEnergyReleaseEffective.h"

namespace orvo {
namespace {

using Json = nlohmann::ordered_json;

// The messages in format() spell this number out as "format 1", so they have to change along with
// it.
constexpr int kFormat = 1;
// Shared ceiling for the large values. It fits a 32-bit integer, and whole numbers up to it are
// exact in a float, which holds them up to 16,777,216.
constexpr double kBig = 1e7;

// One number of a row: its key, whether it must be whole, its range and where it goes.
template <class Row> struct Field {
    const char* name;
    bool whole;
    double low, high;
    // Runs only after number() has accepted the value, so it converts without a check of its own.
    // Being a std::function, it lets members of different types stand in one list.
    std::function<void(Row&, double)> set;
};

// T is deduced from the member pointer. The range must fit T, because casting a double that lies
// outside an integer type's range is undefined behaviour.
template <class Row, class T> Field<Row> whole(const char* name, double low, double high, T Row::*member) {
    return {name, true, low, high, [member](Row& r, double v) { r.*member = static_cast<T>(v); }};
}
// Differs from whole() only in the flag: 2.5 is accepted, and so is an integer such as 3.
template <class Row, class T> Field<Row> decimal(const char* name, double low, double high, T Row::*member) {
    return {name, false, low, high, [member](Row& r, double v) { r.*member = static_cast<T>(v); }};
}

// The separator goes in front of a name once something has been written, so "a" and "b" give "a,
// b" with no comma at the end.
std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const auto& n : names) all += (all.empty() ? "" : ", ") + n;
    return all;
}

// std::to_string writes six decimals, so 0.01 arrives as "0.010000" and leaves as "0.01". The
// stripping of zeros stops at the decimal point, which keeps 100 from shrinking to "1".
std::string numberText(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // A whole value still ends in its point here: "600.000000" has become "600." and now turns
    // into "600".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Walks one document into a table. `complete` is the shipped file's rule: everything named.
class Walker {
public:
    // Keeps the file name as a view and the table and error as references, so all three must
    // outlive the Walker.
    Walker(bool complete, std::string_view file, BalanceTable& table, std::string& error)
        : complete_(complete), file_(file), table_(table), error_(error) {}

    bool document(const Json& doc) {
        if (!doc.is_object()) return fail("", "the file must hold one JSON object");
        // Has to agree with the calls below: a section listed here but not handled would be
        // accepted and ignored, and one handled but not listed would be refused as unknown.
        static const std::vector<std::string> kSections = {"format",   "bosses",  "bossSkills", "heroes",
                                                           "looks",    "skills",  "finisher",   "potions",
                                                           "treasures", "items"};
        for (const auto& [key, value] : doc.items())
            if (!known(kSections, key)) return fail(key, "unknown key (known: " + joined(kSections) + ")");
        if (!format(doc)) return false;
        // Sections run in this fixed order, whatever their order in the file, and && stops at the
        // first failure. By then earlier sections have already written to table_, which is why
        // walk() hands over a copy.
        return section(doc, "bosses", &Walker::bosses) && section(doc, "bossSkills", &Walker::bossSkills) &&
               section(doc, "heroes", &Walker::heroes) &&
               section(doc, "looks", &Walker::looks) && section(doc, "skills", &Walker::skills) &&
               section(doc, "finisher", &Walker::finisher) && section(doc, "potions", &Walker::potions) &&
               section(doc, "treasures", &Walker::treasures) && section(doc, "items", &Walker::items);
    }

private:
    using Handler = bool (Walker::*)(const Json&, const std::string&);

    // Returns false so that a check can report and leave in one statement. The place is a dotted
    // path, giving for example "content/balance.json: bosses.BOSS01.atk: is missing"; an empty
    // place, used for the document itself, is left out.
    bool fail(const std::string& place, const std::string& what) {
        error_ = std::string(file_) + ": " + (place.empty() ? "" : place + ": ") + what;
        return false;
    }

    static bool known(const std::vector<std::string>& names, const std::string& key) {
        for (const auto& n : names)
            if (n == key) return true;
        return false;
    }

    // An overlay may omit the format, but one it does name has to match.
    bool format(const Json& doc) {
        const auto it = doc.find("format");
        if (it == doc.end()) return complete_ ? fail("format", "is missing (this reader knows format 1)") : true;
        // The type is tested first because get<long long>() throws on a string. A value written as
        // 1.0 is parsed as a floating-point number and is refused too.
        if (!it->is_number_integer() || it->get<long long>() != kFormat)
            return fail("format", "format " + it->dump() + " is not known (this reader knows format 1)");
        return true;
    }

    // The section's name also becomes the first part of the path in its error messages.
    bool section(const Json& doc, const char* name, Handler handler) {
        const auto it = doc.find(name);
        if (it == doc.end()) return complete_ ? fail(name, "is missing") : true;
        return (this->*handler)(*it, name);
    }

    // An object whose keys are some of `names` (all of them in the shipped file); calls `each`
    // with the key's index.
    bool keyed(const Json& obj, const std::string& place, const std::vector<std::string>& names,
               const std::function<bool(std::size_t, const Json&, const std::string&)>& each) {
        if (!obj.is_object()) return fail(place, "an object is expected");
        // Keys in a parsed object are unique, so more keys than names means at least one is
        // unknown. Refusing by count first also bounds the search below.
        if (obj.size() > names.size()) return fail(place, "more than " + std::to_string(names.size()) + " keys");
        for (const auto& [key, value] : obj.items()) {
            std::size_t index = 0;
            while (index < names.size() && names[index] != key) ++index;
            if (index == names.size()) return fail(place + "." + key, "unknown key (known: " + joined(names) + ")");
            // The index is the key's position in `names`, not in the file, so the file may list
            // its keys in any order while callers use the index to pick a table slot.
            if (!each(index, value, place + "." + key)) return false;
        }
        // Comes after the values, so a bad value is reported before a missing key.
        if (complete_)
            for (const auto& n : names)
                if (!obj.contains(n)) return fail(place + "." + n, "is missing");
        return true;
    }

    // Edits a copy of `out` and stores it only when the whole object has passed. Keys that are not
    // named keep the value `out` came with: an overlay of {"atk": 5} changes atk and leaves def
    // alone. `allRequired` is false for rows that may leave out fields even in a shipped file.
    template <class Row>
    bool row(const Json& obj, const std::string& place, std::span<const Field<Row>> fields, bool allRequired, Row& out) {
        if (!obj.is_object()) return fail(place, "an object is expected");
        Row changed = out;
        for (const auto& [key, value] : obj.items()) {
            const Field<Row>* field = nullptr;
            for (const auto& f : fields)
                if (key == f.name) field = &f;
            if (!field) {
                std::vector<std::string> names;
                for (const auto& f : fields) names.emplace_back(f.name);
                return fail(place + "." + key, "unknown key (known: " + joined(names) + ")");
            }
            double v = 0;
            if (!number(value, place + "." + key, *field, v)) return false;
            field->set(changed, v);
        }
        // Both conditions are needed: an overlay may omit any field, and looks and items may do so
        // in a shipped file as well.
        if (allRequired && complete_)
            for (const auto& f : fields)
                if (!obj.contains(f.name)) return fail(place + "." + f.name, "is missing");
        out = changed;
        return true;
    }

    // Both ends of the range are allowed, and `out` is written only on success.
    template <class Row> bool number(const Json& value, const std::string& place, const Field<Row>& f, double& out) {
        // The kind is judged by how the number is written: 5 is whole, while 5.0 is parsed as
        // floating point and refused for a whole field.
        if (f.whole ? !value.is_number_integer() : !value.is_number())
            return fail(place, value.dump() + (f.whole ? " is not a whole number" : " is not a number"));
        const double v = value.get<double>();
        // NaN compares false with both bounds and would slip through the range test alone, hence
        // isfinite. The comparison is made in double before the setter narrows the value, so a
        // huge integer is refused instead of wrapping.
        if (!std::isfinite(v) || v < f.low || v > f.high)
            return fail(place, value.dump() + " is out of range " + numberText(f.low) + " ... " + numberText(f.high));
        out = v;
        return true;
    }

    // The intervals start at 0.01, so none can be zero or negative: "attackEvery": 0 fails with "0
    // is out of range 0.01 ... 600".
    bool bosses(const Json& obj, const std::string& place) {
        static const std::vector<Field<BossRow>> kFields = {
            whole("atk", 0, kBig, &BossRow::atk),
            whole("def", 0, kBig, &BossRow::def),
            whole("criticalProbability", 0, 100, &BossRow::criticalProbability),
            whole("maxLifeValue", 1, kBig, &BossRow::maxLifeValue),
            whole("lifeGenerationRate", 0, kBig, &BossRow::lifeGenerationRate),
            decimal("attackEvery", 0.01, 600, &BossRow::attackEvery),
            decimal("healEvery", 0.01, 600, &BossRow::healEvery),
            decimal("energyEvery", 0.01, 600, &BossRow::energyEvery),
            decimal("extraDamage", 0, kBig, &BossRow::extraDamage),
            whole("rewardAtk", 0, kBig, &BossRow::rewardAtk),
            whole("rewardDef", 0, kBig, &BossRow::rewardDef),
            whole("maxEnergyEffect", 1, 7, &BossRow::maxEnergyEffect),
        };
        return keyed(obj, place, bossNames(), [this](std::size_t i, const Json& v, const std::string& at) {
            BossRow& r = table_.bosses[i];
            // The role follows from the key's index and is not a field of the file: BOSS03 has
            // index 2 and gets BOSS_01 + 2. This relies on the boss roles being consecutive. It is
            // set before row() copies r, so the copy carries it along.
            r.role = static_cast<ROLE>(static_cast<int>(ROLE::BOSS_01) + static_cast<int>(i));
            return row<BossRow>(v, at, kFields, true, r);
        });
    }

    // Names are padded to two digits, 1 giving "BOSS01" and 10 giving "BOSS10". Their order fixes
    // the slot in both table_.bosses and table_.bossSkills.
    static const std::vector<std::string>& bossNames() {
        static const std::vector<std::string> names = [] {
            std::vector<std::string> n;
            for (int i = 1; i <= kBossCount; ++i) n.push_back(std::string("BOSS") + (i < 10 ? "0" : "") + std::to_string(i));
            return n;
        }();
        return names;
    }

    // Lists of names run parallel to bossNames(), so a new boss needs a list here too, even an
    // empty one. BOSS01 has no chances, and a shipped file still has to give it as an empty
    // object.
    bool bossSkills(const Json& obj, const std::string& place) {
        // Each boss's chances, in the order its skills roll them.
        static const std::vector<std::vector<const char*>> kNames = {
            {},
            {"heal"},
            {"taxStrike", "doubling"},
            {"priceDump", "bigStrike"},
            {"fakeNewsA"},
            {"manipulation"},
            {"magicDump", "bigStrike", "legalArmor"},
            {"hackerAttack", "bigStrike"},
            {"buyYou", "back"},
            {"fakeNews", "plagiarism"},
            {"again", "controlNews", "fiat", "highTax", "bigStrike"},
        };
        // The position of a name is its slot in chance[]: for BOSS11, "fiat" is third and is
        // stored in chance[2]. Reordering the names would hand a chance to a different skill.
        static const std::vector<std::vector<Field<BossSkillChances>>> kFields = [] {
            std::vector<std::vector<Field<BossSkillChances>>> all;
            for (const auto& names : kNames) {
                std::vector<Field<BossSkillChances>> fields;
                for (std::size_t n = 0; n < names.size(); ++n)
                    fields.push_back({names[n], false, 0, 100, [n](BossSkillChances& c, double v) {
                                          c.chance[n] = static_cast<float>(v);
                                      }});
                // Pushed even when empty, since kFields[i] must line up with boss i.
                all.push_back(std::move(fields));
            }
            return all;
        }();
        return keyed(obj, place, bossNames(), [this](std::size_t i, const Json& v, const std::string& at) {
            return row<BossSkillChances>(v, at, kFields[i], true, table_.bossSkills[i]);
        });
    }

    // Life and energy maxima start at 1, not 0, so a hero cannot be given an empty maximum.
    bool heroes(const Json& obj, const std::string& place) {
        static const std::vector<Field<HeroBaseRecord>> kFields = {
            whole("atk", 0, kBig, &HeroBaseRecord::atk),
            whole("def", 0, kBig, &HeroBaseRecord::def),
            whole("maxLifeValue", 1, kBig, &HeroBaseRecord::maxLifeValue),
            whole("maxEnergyValue", 1, kBig, &HeroBaseRecord::maxEnergyValue),
            whole("criticalProbability", 0, 100, &HeroBaseRecord::criticalProbability),
            whole("lifeGenerationRate", 0, kBig, &HeroBaseRecord::lifeGenerationRate),
        };
        // The order of these two names decides the target: index 0 is the knight, index 1 the
        // fighter. The sections below with the same pair follow the same rule.
        return keyed(obj, place, {"Knight", "Fighter"}, [this](std::size_t i, const Json& v, const std::string& at) {
            return row<HeroBaseRecord>(v, at, kFields, true, i == 0 ? table_.knight : table_.fighter);
        });
    }

    bool looks(const Json& obj, const std::string& place) {
        using C = HeroAttrCofficient;
        // Applied with both signs, as a coefficient may lower a value as well as raise it.
        constexpr double kLook = 100000;
        static const std::vector<Field<C>> kFields = {
            decimal("atk", -kLook, kLook, &C::atk),       decimal("atk_in", -kLook, kLook, &C::atk_in),
            decimal("def", -kLook, kLook, &C::def),       decimal("def_in", -kLook, kLook, &C::def_in),
            decimal("hp", -kLook, kLook, &C::hp),         decimal("life", -kLook, kLook, &C::life),
            decimal("energy", -kLook, kLook, &C::energy), decimal("speed", -kLook, kLook, &C::speed),
            decimal("cri", -kLook, kLook, &C::cri),       decimal("miss", -kLook, kLook, &C::miss),
            whole("sk1", -500, 500, &C::sk1),             whole("sk2", -500, 500, &C::sk2),
            whole("sk3", -500, 500, &C::sk3),             whole("sk4", -500, 500, &C::sk4),
            whole("sk5", -500, 500, &C::sk5),             whole("sk6", -500, 500, &C::sk6),
        };
        // Keys are plain decimal indexes starting at "0", without padding, so "03" is an unknown
        // key.
        static const std::vector<std::string> kNames = [] {
            std::vector<std::string> n;
            for (int i = 0; i < AvatarController::kLookCount; ++i) n.push_back(std::to_string(i));
            return n;
        }();
        return keyed(obj, place, kNames, [this](std::size_t i, const Json& v, const std::string& at) {
            // The shipped file lists only a look's non-zero coefficients.
            if (complete_) table_.looks[i] = {};
            // Omitted fields are no error here. In a shipped file they stay at the reset values;
            // an overlay skips the reset, so {"3": {"atk": 2}} changes one coefficient of look 3
            // and keeps the others.
            return row<C>(v, at, kFields, false, table_.looks[i]);
        });
    }

    bool skills(const Json& obj, const std::string& place) {
        using K = KnightSkillChances;
        using F = FighterSkillChances;
        static const std::vector<Field<K>> kKnight = {
            decimal("attackHeal", 0, 100, &K::attackHeal),   decimal("attackStrike", 0, 100, &K::attackStrike),
            decimal("counter", 0, 100, &K::counter),         decimal("maxRevive", 0, 100, &K::maxRevive),
            decimal("maxEnergyHeal", 0, 100, &K::maxEnergyHeal),
        };
        static const std::vector<Field<F>> kFighter = {
            decimal("counter", 0, 100, &F::counter),
            whole("maxSkillChance", 0, 100, &F::maxSkillChance),
        };
        return keyed(obj, place, {"Knight", "Fighter"}, [this](std::size_t i, const Json& v, const std::string& at) {
            // The two jobs have different row types, so the type, the field list and the target
            // have to be chosen together.
            return i == 0 ? row<K>(v, at, kKnight, true, table_.knightSkills)
                          : row<F>(v, at, kFighter, true, table_.fighterSkills);
        });
    }

    // Two levels of keyed(): first the job, then the outcome by its enum name. The lower bounds
    // sit just above zero, so an effect of 0 is refused.
    bool finisher(const Json& obj, const std::string& place) {
        using E = FinisherEffect;
        static const std::vector<Field<E>> kHeal = {decimal("heal", 0.001, 100, &E::healPercent)};
        static const std::vector<Field<E>> kBlow = {decimal("blow", 0.001, kBig, &E::blowCofficient),
                                                    decimal("word", 0.001, kBig, &E::wordCofficient)};
        return keyed(obj, place, {"Knight", "Fighter"}, [this](std::size_t job, const Json& v, const std::string& at) {
            // The inner lambda may hold this by reference because it refers to a member of table_
            // and keyed() calls it before returning.
            auto& outcomes = job == 0 ? table_.knightFinisher : table_.fighterFinisher;
            return keyed(v, at, enumNames<FullEnergyReleaseEffective>(),
                         [&outcomes, this](std::size_t i, const Json& o, const std::string& oat) {
                             // The first three outcomes heal, the last three strike.
                             return row<E>(o, oat, i < 3 ? kHeal : kBlow, true, outcomes[i]);
                         });
        });
    }

    bool potions(const Json& obj, const std::string& place) {
        using P = PotionNumbers;
        static const std::vector<Field<P>> kFields = {
            decimal("healPercent", 0, 100, &P::healPercent),
            decimal("strikeEnergyFactor", 0, 100000, &P::strikeEnergyFactor),
            decimal("strikeLifeFactor", 0, 100000, &P::strikeLifeFactor),
        };
        return keyed(obj, place, {"Knight", "Fighter"}, [this](std::size_t i, const Json& v, const std::string& at) {
            return row<P>(v, at, kFields, true, i == 0 ? table_.knightPotions : table_.fighterPotions);
        });
    }

    // A named box gets a new list in place of its old one, in an overlay too; nothing is merged.
    // Repeated ids are kept as separate entries.
    bool treasures(const Json& obj, const std::string& place) {
        return keyed(obj, place, enumNames<BossTreasure>(), [this](std::size_t box, const Json& v, const std::string& at) {
            if (!v.is_array()) return fail(at, "a list of item ids is expected");
            if (v.empty()) return fail(at, "an empty list: a box must hold something");
            if (v.size() > BalanceReader::kMaxTreasureEntries)
                return fail(at, "more than " + std::to_string(BalanceReader::kMaxTreasureEntries) + " entries");
            // Filled aside and moved into the table after the last entry has passed, so a bad
            // entry leaves the box's old list as it was.
            std::vector<EquipmentsID> list;
            for (std::size_t i = 0; i < v.size(); ++i) {
                const std::string entryAt = at + "[" + std::to_string(i) + "]";
                if (!v[i].is_string()) return fail(entryAt, v[i].dump() + " is not an item id");
                const auto id = fromTextId(v[i].get<std::string>());
                // The id `none` has a text form of its own to be refused here, since a box entry
                // has to name a real item.
                if (!id || *id == EquipmentsID::none) return fail(entryAt, v[i].dump() + " is not an item id");
                list.push_back(*id);
            }
            table_.treasures[box] = std::move(list);
            return true;
        });
    }

    bool items(const Json& obj, const std::string& place) {
        using B = ItemBonuses;
        constexpr double kItem = 1000000;
        // An element of an array has no member pointer, so whole() cannot reach it and the setter
        // captures the slot instead. Names count from 1 and slots from 0: "skill01Point" fills
        // skillPoints[0].
        auto skill = [](const char* name, std::size_t n) {
            return Field<B>{name, true, -500, 500, [n](B& b, double v) { b.skillPoints[n] = static_cast<std::int32_t>(v); }};
        };
        static const std::vector<Field<B>> kFields = {
            decimal("addMaxLifeValue", -kItem, kItem, &B::addMaxLifeValue),
            decimal("addMaxEnergyValue", -kItem, kItem, &B::addMaxEnergyValue),
            decimal("addAtk", -kItem, kItem, &B::addAtk),
            decimal("addDef", -kItem, kItem, &B::addDef),
            decimal("addCriticalProbability", -kItem, kItem, &B::addCriticalProbability),
            decimal("addLifeGenerationRate", -kItem, kItem, &B::addLifeGenerationRate),
            decimal("addMissRate", -kItem, kItem, &B::addMissRate),
            decimal("addAdditionalDamage", -kItem, kItem, &B::addAdditionalDamage),
            decimal("addAdditionalDef", -kItem, kItem, &B::addAdditionalDef),
            skill("skill01Point", 0), skill("skill02Point", 1), skill("skill03Point", 2),
            skill("skill04Point", 3), skill("skill05Point", 4), skill("skill06Point", 5),
            decimal("atkSpeed", -kItem, kItem, &B::atkSpeed),
        };
        // Only ids that are equipment get a name, so an index into this list is generally not the
        // id's own number.
        static const std::vector<std::string> kNames = [] {
            std::vector<std::string> n;
            for (int i = 0; i < kEquipmentsIDCount; ++i)
                if (isEquipmentItem(static_cast<EquipmentsID>(i))) n.emplace_back(toTextId(static_cast<EquipmentsID>(i)));
            return n;
        }();
        return keyed(obj, place, kNames, [this](std::size_t i, const Json& v, const std::string& at) {
            // Goes back from the name to the id to find the slot, because table_.items is indexed
            // by id and not by position in kNames. The optional is dereferenced unchecked, which
            // relies on fromTextId() reading back whatever toTextId() wrote.
            auto& bonuses = table_.items[static_cast<std::size_t>(*fromTextId(kNames[i]))];
            // The shipped file lists only an item's non-zero bonuses.
            if (complete_) bonuses = {};
            return row<B>(v, at, kFields, false, bonuses);
        });
    }

    bool complete_;
    std::string_view file_;
    // The working copy made by walk(), not the caller's table.
    BalanceTable& table_;
    std::string& error_;
};

bool walk(std::string_view text, std::string_view fileName, bool complete, BalanceTable& table, std::string& error) {
    // Tested before parsing, so an oversized text costs no parse and no memory for its tree.
    if (text.size() > BalanceReader::kMaxBytes) {
        error = std::string(fileName) + ": " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(BalanceReader::kMaxBytes) + " a balance file may hold";
        return false;
    }
    Json doc;
    std::string problem;
    if (!parseBoundedJson(text, BalanceReader::kMaxNesting, doc, problem)) {
        error = std::string(fileName) + ": " + problem;
        return false;
    }
    // Starting from the caller's values is what lets an overlay leave things out; working on a
    // copy is what leaves `table` untouched when a late section fails.
    BalanceTable changed = table;
    if (!Walker(complete, fileName, changed, error).document(doc)) return false;
    table = std::move(changed);
    return true;
}

} // namespace

// Starts from a default-constructed table and demands every section, so the result does not depend
// on a table read earlier. `error` is set only when nullopt is returned.
std::optional<BalanceTable> BalanceReader::readShipped(std::string_view text, std::string_view fileName,
                                                       std::string& error) {
    BalanceTable table;
    if (!walk(text, fileName, true, table, error)) return std::nullopt;
    return table;
}

// Several overlays can be applied in turn: each keeps what the earlier ones set unless it names
// the same value. On false the table is as it was before the call.
bool BalanceReader::overlay(std::string_view text, std::string_view fileName, BalanceTable& table, std::string& error) {
    return walk(text, fileName, false, table, error);
}

} // namespace orvo
