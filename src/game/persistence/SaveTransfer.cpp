/*
 * Copies the known keys of the settings store into a JSON document and back, driven by one table
 * of rules that gives a key's name, type and accepted values. Export and import both work on a
 * State, which holds one value per rule, so a position means the same key throughout. An import
 * fills a complete State from the document before it writes anything, and stops at the first
 * problem. The file variants add a size-limited read, a backup made before the store changes, and
 * output through a temporary file.
 */
#include "game/persistence/SaveTransfer.h"

#include <fstream>
#include <functional>
#include <optional>
#include <system_error>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/FileBytes.h"
#include "engine/scene/BoundedJson.h"
#include "engine/store/SettingsStore.h"
#include "game/equipment/EquipmentsID.h"
#include "game/persistence/JsonDatasConverter.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Upper bound of a range: whole numbers from 0 to 99 pass, not only the two ends.
constexpr std::int32_t kMark = 99;
// The document is an object of objects.
constexpr int kMaxNesting = 2;

// The empty text stands for a slot with nothing worn. Whether the item fits the slot is not
// compared here; an item of another slot passes this check, and loading then leaves that slot
// empty.
bool wornItem(const std::string& text) {
    if (text.empty()) return true;
    const auto id = fromTextId(text);
    return id && isEquipmentItem(*id);
}

// Stricter than loading: one unknown entry refuses the whole text, where loading would drop just
// that entry. The empty text counts as undamaged and passes.
bool readableInventory(const std::string& text) { return !JsonDatasConverter::readInventoryText(text).damaged; }

bool helperMark(const std::string& text) { return text.empty() || text == "y" || text == "n"; }

bool anyText(const std::string&) { return true; }

// One stored key: an integer within its range, or a text the game could have written.
struct KeyRule {
    const char* key;
    bool isText;
    std::int32_t min = 0;
    std::int32_t max = 0;
    // Called without a null check when isText is set, so a text rule must supply it.
    bool (*textOk)(const std::string&) = nullptr;
    const char* textMeaning = "";
};

KeyRule count(const char* key) { return {key, false, 0, SaveTransfer::kMaxCount}; }
KeyRule range(const char* key, std::int32_t max) { return {key, false, 0, max}; }
KeyRule text(const char* key, bool (*ok)(const std::string&), const char* meaning) { return {key, true, 0, 0, ok, meaning}; }

// The order here fixes both the positions in a State and the order of keys in an exported
// document. A key without a rule is not exported, and a document that names it is refused.
const std::vector<KeyRule>& rules() {
    static const std::vector<KeyRule> all = {
        range("isFirstPlay", 1),
        range("nowHeroJob", 2),
        count("totalUnUsedSkillPoint"),
        count("skill01Point"),
        count("skill02Point"),
        count("skill03Point"),
        count("skill04Point"),
        count("skill05Point"),
        count("skill06Point"),
        range("isAlreadyChoiceHa", kMark),
        range("heroRoleAvata", 17),
        text("playerName", anyText, "a name"),
        range("music", 1),
        count("rank"),
        count("magicpoint"),
        count("heropower"),
        text("headitem", wornItem, "an equipment item id or empty"),
        text("bodyitem", wornItem, "an equipment item id or empty"),
        text("decorationitem", wornItem, "an equipment item id or empty"),
        text("weaponitem", wornItem, "an equipment item id or empty"),
        text("bootitem", wornItem, "an equipment item id or empty"),
        text("gloveitem", wornItem, "an equipment item id or empty"),
        text("otherhanditem", wornItem, "an equipment item id or empty"),
        text("inventoryeqs", readableInventory, "a JSON array of equipment item ids"),
        count("potion01"),
        count("potion02"),
        count("potion03"),
        count("potion04"),
        range("isFirstUsePosx", kMark),
        text("testHelperMonster", helperMark, "\"y\", \"n\" or empty"),
        range("isThisDeviceNewPlayer", kMark),
        range("indrodKingdom", kMark),
    };
    return all;
}

// The table is static, so the returned pointer stays valid; null means the key has no rule.
const KeyRule* ruleFor(std::string_view key) {
    for (const KeyRule& r : rules())
        if (key == r.key) return &r;
    return nullptr;
}

using StoredValue = std::variant<std::monostate, std::int32_t, std::string>;

// An absent key is kept apart from a stored 0 or empty text, so that export can leave it out and
// an undo can delete it again.
StoredValue storedValue(const SettingsStore& store, const KeyRule& r) {
    if (!store.hasKey(r.key)) return std::monostate{};
    if (r.isText) return store.getString(r.key);
    return store.getInt(r.key);
}

bool putValue(SettingsStore& store, const KeyRule& r, const StoredValue& v) {
    // A key that is already absent counts as success without asking the store to delete it.
    if (std::holds_alternative<std::monostate>(v)) return !store.hasKey(r.key) || store.deleteKey(r.key);
    if (const auto* i = std::get_if<std::int32_t>(&v)) return store.setInt(r.key, *i);
    return store.setString(r.key, std::get<std::string>(v));
}

// The value of one key in the document, or why it is refused.
std::optional<StoredValue> readValue(const KeyRule& r, const Json& j, std::string& why) {
    if (r.isText) {
        if (!j.is_string()) {
            why = "must be a text";
            return std::nullopt;
        }
        const std::string& s = j.get_ref<const std::string&>();
        // Counted in bytes, not characters, and tested before textOk so that an oversized
        // inventory text is not parsed.
        if (s.size() > SaveTransfer::kMaxTextBytes) {
            why = "is longer than " + std::to_string(SaveTransfer::kMaxTextBytes) + " bytes";
            return std::nullopt;
        }
        if (!r.textOk(s)) {
            why = "must be " + std::string(r.textMeaning);
            return std::nullopt;
        }
        return StoredValue{s};
    }
    int n = 0;
    // 7.0 is refused as well as "7", because the parser holds it as a floating-point number.
    if (!j.is_number_integer() || !jsonToInt(j, n)) {
        why = "must be a whole number";
        return std::nullopt;
    }
    // Both ends are accepted: heroRoleAvata takes 17, while 18 is refused with "is 18, outside
    // 0..17".
    if (n < r.min || n > r.max) {
        why = "is " + std::to_string(n) + ", outside " + std::to_string(r.min) + ".." + std::to_string(r.max);
        return std::nullopt;
    }
    return StoredValue{static_cast<std::int32_t>(n)};
}

using State = std::vector<StoredValue>;  // one per rule, in the rules' order

State currentState(const SettingsStore& store) {
    State s;
    for (const KeyRule& r : rules()) s.push_back(storedValue(store, r));
    return s;
}

// The document's state, or false with the reason and its place.
bool readState(std::string_view text, std::string_view source, State& out, std::string& error) {
    const std::string where(source);
    if (text.size() > SaveTransfer::kMaxDocumentBytes) {
        error = where + ": larger than " + std::to_string(SaveTransfer::kMaxDocumentBytes) + " bytes";
        return false;
    }
    Json doc;
    std::string parseError;
    if (!parseBoundedJson(text, kMaxNesting, doc, parseError)) {
        error = where + ": not a save document (" + parseError + ")";
        return false;
    }
    // The order of these tests matters. Indexing a value that is no object throws, and indexing a
    // missing entry of this non-const document would insert it.
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != SaveTransfer::kFormatName) {
        error = where + ": format: not a save document (\"format\" must be \"" + SaveTransfer::kFormatName + "\")";
        return false;
    }
    int version = 0;
    if (!doc.contains("version") || !doc["version"].is_number_integer() || !jsonToInt(doc["version"], version) ||
        version < 1) {
        error = where + ": version: must be a whole number from 1";
        return false;
    }
    // Comes before the search for unknown entries, so a version 2 document with additional entries
    // is reported as too new and not as having an unknown entry.
    if (version > SaveTransfer::kFormatVersion) {
        error = where + ": version: " + std::to_string(version) + " is newer than this game reads (" +
                std::to_string(SaveTransfer::kFormatVersion) + ")";
        return false;
    }
    for (const auto& [name, value] : doc.items()) {
        if (name != "format" && name != "version" && name != "keys") {
            error = where + ": " + name + ": unknown entry";
            return false;
        }
    }
    if (!doc.contains("keys") || !doc["keys"].is_object()) {
        error = where + ": keys: must be an object of stored keys";
        return false;
    }
    // On this const reference a lookup cannot insert a missing key and must not be tried for one,
    // which is why contains is asked first below.
    const Json& keys = doc["keys"];
    // The later loop visits the rules and not the document, so a misspelt key would pass unnoticed
    // if it were not caught here.
    for (const auto& [name, value] : keys.items()) {
        if (!ruleFor(name)) {
            error = where + ": keys." + name + ": unknown key";
            return false;
        }
    }
    out.clear();
    for (const KeyRule& r : rules()) {
        if (!keys.contains(r.key)) {
            // Keeps the positions aligned with the rules. When applied, it deletes the key from
            // the store, so a document with an empty "keys" object clears all the keys in the
            // table.
            out.emplace_back(std::monostate{});
            continue;
        }
        std::string why;
        auto v = readValue(r, keys[r.key], why);
        if (!v) {
            error = where + ": keys." + r.key + ": " + why;
            return false;
        }
        out.push_back(std::move(*v));
    }
    return true;
}

// Writes every key; on a refused write puts back what was there before.
bool applyState(SettingsStore& store, const State& next, std::string& failedKey) {
    // Must be taken before the first write, since it is the only source for the undo below.
    const State before = currentState(store);
    const auto& all = rules();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (putValue(store, all[i], next[i])) continue;
        failedKey = all[i].key;
        // Runs up to and including the refused key, in case that write left something behind. A
        // refusal at index 3 puts back 0 to 3; later keys were not touched yet.
        for (std::size_t k = 0; k <= i; ++k) putValue(store, all[k], before[k]);
        return false;
    }
    return true;
}

// Written to a file beside the target first and renamed over it, so a failed write leaves the
// target as it was.
bool writeWhole(const fs::path& file, const std::string& bytes, std::string& error) {
    fs::path temporary = file;
    // Appends to the file name, so save.json becomes save.json.part in the same folder. A rename
    // cannot be relied on across file systems.
    temporary += ".part";
    {
        // The enclosing block closes the stream before the rename, which some platforms refuse for
        // an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out so that a late write error shows in the test below. A failed
        // open is caught there too, because the stream stays in its failed state.
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temporary, ec);
            error = file.string() + ": cannot be written";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = file.string() + ": cannot be put in place (" + ec.message() + ")";
        return false;
    }
    return true;
}

} // namespace

std::string SaveTransfer::exportDocument(const SettingsStore& store) {
    Json keys = Json::object();
    const State state = currentState(store);
    const auto& all = rules();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // An absent key matches neither branch and is left out of the document.
        if (const auto* n = std::get_if<std::int32_t>(&state[i])) keys[all[i].key] = *n;
        else if (const auto* s = std::get_if<std::string>(&state[i])) keys[all[i].key] = *s;
    }
    Json doc = Json::object();
    doc["format"] = kFormatName;
    doc["version"] = kFormatVersion;
    doc["keys"] = std::move(keys);
    // A stored text that is not UTF-8 is written with replacement characters rather than not at all.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool SaveTransfer::importDocument(std::string_view text, std::string_view source, SettingsStore& store,
                                  std::string& error) {
    State next;
    if (!readState(text, source, next, error)) return false;
    std::string failedKey;
    if (applyState(store, next, failedKey)) return true;
    error = std::string(source) + ": keys." + failedKey + ": the settings store refused the write (" +
            store.writeFailure() + "); nothing was imported";
    return false;
}

bool SaveTransfer::exportToFile(const fs::path& file, std::string& error) {
    return writeWhole(file, exportDocument(SettingsStore::current()), error);
}

bool SaveTransfer::importFromFile(const fs::path& file, const fs::path& backupFile, std::string& error) {
    std::string bytes;
    if (!readFileBytes(file, kMaxDocumentBytes, bytes, error)) return false;
    SettingsStore& store = SettingsStore::current();
    State next;
    // Checked before the backup is written, so a document that is refused here does not replace
    // the backup of an earlier import.
    if (!readState(bytes, file.string(), next, error)) return false;
    std::string backupError;
    // Must precede the import, as the export reads the store's present state.
    if (!writeWhole(backupFile, exportDocument(store), backupError)) {
        error = "the current save could not be kept: " + backupError + "; nothing was imported";
        return false;
    }
    // Parses the same bytes a second time; the State read above served only as a check.
    return importDocument(bytes, file.string(), store, error);
}

fs::path SaveTransfer::backupFileFor(const fs::path& saveFile) {
    fs::path backup = saveFile;
    // Appended to the full name, extension included: save.json gives save.json.before-import.json.
    backup += ".before-import.json";
    return backup;
}

} // namespace orvo
