/*
 * Moves the player's stored state between the settings store, a JSON text and files. One table,
 * rules(), drives both directions: currentState walks it to read the store for an export, and
 * readKeys walks it to check a document for an import. An import first fills a State in memory
 * through readState, and only when that succeeds does applyState turn it into a single batch for
 * the store. The file variants add a write through a temporary file and, before an import, a
 * backup of the state about to be replaced.
 */
#include "game/persistence/SaveTransfer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <system_error>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/FileBytes.h"
#include "engine/scene/BoundedJson.h"
#include "engine/ads/HouseAdService.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/FirstBattleHint.h"
#include "game/battle/PotionController.h"
#include "game/battle/TreasureBox.h"
#include "game/battle/Vibration.h"
#include "game/bosses/TouchObj.h"
#include "game/equipment/EquipmentsID.h"
#include "game/flow/IntroduceController.h"
#include "game/flow/KingdomIns.h"
#include "game/flow/SoundSettings.h"
#include "game/presentation/CalmEffects.h"
#include "game/persistence/EquipmentDataIoController.h"
#include "game/persistence/JsonDatasConverter.h"
#include "game/persistence/PlayerDataKeys.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Upper bound for the integer keys that name it in rules(): 0 to 99 passes, 100 is refused.
constexpr std::int32_t kMark = 99;
// The document is an object of objects.
constexpr int kMaxNesting = 2;
// The first version whose "isThisDeviceNewPlayer" is the text the game stores; version 1 wrote a
// number there, which the game never read as "introduction seen".
constexpr std::int32_t kTextIntroductionMark = 2;

// An empty text passes as a slot with nothing worn. Otherwise the id must parse before it is
// tested, because the optional may only be dereferenced when it holds a value.
bool wornItem(const std::string& text) {
    if (text.empty()) return true;
    const auto id = fromTextId(text);
    return id && isEquipmentItem(*id);
}

bool readableInventory(const std::string& text) { return !JsonDatasConverter::readInventoryText(text).damaged; }

bool helperMark(const std::string& text) { return text.empty() || text == "y" || text == "n"; }

// Empty is how a number stored there by an import of version 1 reads.
bool introductionMark(const std::string& text) { return text.empty() || text == "0" || text == "1"; }

// from_chars skips no spaces and takes no plus sign, and the end check refuses leftovers: "50"
// passes, while "", "+5", "50%" and "101" fail.
bool percent(const std::string& text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 100;
}

bool onOff(const std::string& text) { return text == "0" || text == "1"; }

// Accepts any content; readValue still applies the length limit before calling it.
bool anyText(const std::string&) { return true; }

// One stored key: an integer within its range, or a text the game could have written. A numbered
// key also stands for its siblings key_1, key_2, ..., written one after another as the game needs
// another.
struct KeyRule {
    std::string key;
    // Selects which fields count: min and max for an integer, textOk and textMeaning for a text.
    bool isText;
    std::int32_t min = 0;
    std::int32_t max = 0;
    // Must be set on every text rule, since readValue calls it without a null check.
    bool (*textOk)(const std::string&) = nullptr;
    // Completes the refusal message after "must be ".
    const char* textMeaning = "";
    bool numbered = false;
    bool numberBeforeText = false;  // a version 1 document's number for this text key: not stored
};

KeyRule count(std::string key) { return {std::move(key), false, 0, SaveTransfer::kMaxCount}; }
KeyRule range(std::string key, std::int32_t max) { return {std::move(key), false, 0, max}; }
// The two zeros fill min and max, which a text rule does not use. The flags after the meaning keep
// their defaults, so a rule that needs one sets it on the returned value.
KeyRule text(std::string key, bool (*ok)(const std::string&), const char* meaning) {
    return {std::move(key), true, 0, 0, ok, meaning};
}

// Built on the first call and kept for the run, so the pointers ruleFor hands out stay valid. The
// order of the push_back calls is the order of keys in an export. A key without a rule here is
// left out of exports, refused in a document and untouched by an import, so a newly stored key
// needs its rule added.
const std::vector<KeyRule>& rules() {
    static const std::vector<KeyRule> all = [] {
        using Equipment = EquipmentDataIoController;
        const char* item = "an equipment item id or empty";
        std::vector<KeyRule> r = {
            range(toKey(SysStatus::isFirstPlay), 1),
            range(toKey(SysStatus::nowHeroJob), 2),
        };
        for (const std::string& skill : enumNames<SKILLPOINT>()) r.push_back(count(skill));
        r.push_back(range("isAlreadyChoiceHa", kMark));
        r.push_back(range("heroRoleAvata", 17));
        r.push_back(text("playerName", anyText, "a name"));
        r.push_back(range("music", 1));
        r.push_back(count("rank"));
        r.push_back(count(Equipment::kMagicPointKey));
        r.push_back(count(Equipment::kHeroPowerKey));
        for (const std::string* worn : {&Equipment::kHeadKey, &Equipment::kBodyKey, &Equipment::kDecorationsKey,
                                        &Equipment::kWeaponKey, &Equipment::kBootKey, &Equipment::kGloveKey,
                                        &Equipment::kOtherHandKey})
            r.push_back(text(*worn, wornItem, item));
        r.push_back(text(Equipment::kInventoryKey, readableInventory, "a JSON array of equipment item ids"));
        // Casting the index reaches every potion only while the PotionTypes values run from 0
        // without gaps.
        for (std::size_t i = 0; i < enumNames<PotionTypes>().size(); ++i)
            r.push_back(count(PotionController::keyOf(static_cast<PotionTypes>(i))));
        r.push_back(range(PotionController::kFirstUseKey, kMark));
        r.push_back(text(TouchObj::kKilledMarkKey, helperMark, "\"y\", \"n\" or empty"));
        // Only this rule tolerates a number in place of its text, and only in a version 1
        // document; readValue then drops the value.
        KeyRule introduction = text(IntroduceController::kSeenKey, introductionMark, "\"1\", \"0\" or empty");
        introduction.numberBeforeText = true;
        r.push_back(introduction);
        r.push_back(range(KingdomIns::kSeenKey, kMark));
        r.push_back(range(TreasureBox::kWearHintShownKey, 1));
        r.push_back(range(FirstBattleHint::kPressedKey, FirstBattleHint::kAllBits));
        r.push_back(text(SoundSettings::kMusicKey, percent, "a whole number from 0 to 100"));
        r.push_back(text(SoundSettings::kEffectsKey, percent, "a whole number from 0 to 100"));
        r.push_back(text(SoundSettings::kMuteKey, onOff, "\"0\" or \"1\""));
        r.push_back(text(Vibration::kKey, onOff, "\"0\" or \"1\""));
        r.push_back(text(CalmEffects::kKey, onOff, "\"0\" or \"1\""));
        r.push_back(range(HouseAdService::kDayKey, std::numeric_limits<std::int32_t>::max()));
        r.push_back(count(HouseAdService::kShownTodayKey));
        // Any text is accepted, as this key holds inventories that could not be read and so would
        // fail readableInventory. Being numbered, it covers the bare key and then _1, _2 and so
        // on.
        KeyRule damaged = text(Equipment::kDamagedInventoryKey, anyText, "a text");
        damaged.numbered = true;
        r.push_back(damaged);
        return r;
    }();
    return all;
}

// Number 0 is the bare key without a suffix; 2 gives the key followed by "_2".
std::string numberedKey(const KeyRule& r, std::size_t n) { return n == 0 ? r.key : r.key + "_" + std::to_string(n); }

// The rule of a key and, for a numbered key, its number.
const KeyRule* ruleFor(std::string_view key, std::size_t& number) {
    number = 0;
    for (const KeyRule& r : rules()) {
        if (key == r.key) return &r;
        // The size test leaves at least one character after the underscore, which makes reading
        // digits[0] below valid.
        if (!r.numbered || key.size() <= r.key.size() + 1 || !key.starts_with(r.key + "_")) continue;
        const std::string_view digits = key.substr(r.key.size() + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole remainder must be a number without a leading zero, so "_0", "_01" and "_1x"
        // match nothing. Each sibling thus has a single spelling, the one numberedKey builds.
        if (error == std::errc() && end == digits.data() + digits.size() && digits[0] != '0') return &r;
    }
    return nullptr;
}

using StoredValue = std::variant<std::int32_t, std::string>;

// One stored key and its value.
struct Entry {
    std::string key;
    StoredValue value;
};
using State = std::vector<Entry>;  // every key the save holds, in the rules' order

// Reads only keys that are present, so an export does not turn a missing key into a stored
// default.
State currentState(const SettingsStore& store) {
    State state;
    for (const KeyRule& r : rules()) {
        // Siblings are written one after another, so the first missing number ends them.
        for (std::size_t n = 0; n == 0 || r.numbered; ++n) {
            const std::string key = numberedKey(r, n);
            if (!store.hasKey(key)) break;
            // The rule, not the store, decides the type that is read, and the variant carries it
            // on to the export.
            state.push_back({key, r.isText ? StoredValue{store.getString(key)} : StoredValue{store.getInt(key)}});
        }
    }
    return state;
}

// The value of one key in the document: nothing when it is not to be stored, else why it is refused.
std::optional<std::optional<StoredValue>> readValue(const KeyRule& r, const Json& j, std::int32_t version,
                                                    std::string& why) {
    // The outer optional is engaged and the inner one empty: the value is accepted but not stored.
    // As the key is then absent from the new state, applyState deletes it if the store holds it.
    if (r.isText && r.numberBeforeText && version < kTextIntroductionMark && j.is_number_integer())
        return std::optional<StoredValue>{};
    if (r.isText) {
        if (!j.is_string()) {
            why = "must be a text";
            return std::nullopt;
        }
        const std::string& s = j.get_ref<const std::string&>();
        // Counts bytes, not characters, and comes before textOk so that no checker has to work
        // through an overlong text.
        if (s.size() > SaveTransfer::kMaxTextBytes) {
            why = "is longer than " + std::to_string(SaveTransfer::kMaxTextBytes) + " bytes";
            return std::nullopt;
        }
        if (!r.textOk(s)) {
            why = "must be " + std::string(r.textMeaning);
            return std::nullopt;
        }
        return std::optional<StoredValue>{s};
    }
    int n = 0;
    // The JSON type is tested first: 7 passes, while 7.0, which the library holds as a
    // floating-point number, and "7" are refused.
    if (!j.is_number_integer() || !jsonToInt(j, n)) {
        why = "must be a whole number";
        return std::nullopt;
    }
    // Both ends are allowed: with a range of 0..17, 17 passes and 18 is refused.
    if (n < r.min || n > r.max) {
        why = "is " + std::to_string(n) + ", outside " + std::to_string(r.min) + ".." + std::to_string(r.max);
        return std::nullopt;
    }
    return std::optional<StoredValue>{static_cast<std::int32_t>(n)};
}

// The keys of the document, checked and in the rules' order.
bool readKeys(const Json& keys, std::int32_t version, const std::string& where, State& out, std::string& error) {
    // This pass goes over the document's own names, since the second pass looks up only names
    // built from the rules and would skip an unknown one unnoticed.
    for (const auto& [name, value] : keys.items()) {
        std::size_t number = 0;
        const KeyRule* r = ruleFor(name, number);
        if (!r) {
            error = where + ": keys." + name + ": unknown key";
            return false;
        }
        // Every numbered key needs its predecessor: _2 needs _1, and _1 needs the bare key. The
        // siblings therefore have no gap, and the pass below, which stops at the first missing
        // number, reaches them all. Their order in the document does not matter.
        if (number > 0 && !keys.contains(numberedKey(*r, number - 1))) {
            error = where + ": keys." + name + ": comes without " + numberedKey(*r, number - 1);
            return false;
        }
    }
    out.clear();
    for (const KeyRule& r : rules()) {
        for (std::size_t n = 0; n == 0 || r.numbered; ++n) {
            const std::string key = numberedKey(r, n);
            // keys is const, and operator[] on a const object requires the name to exist, so this
            // test has to come before the lookup.
            if (!keys.contains(key)) break;
            std::string why;
            auto v = readValue(r, keys[key], version, why);
            if (!v) {
                error = where + ": keys." + key + ": " + why;
                return false;
            }
            // An empty inner optional is a value to leave out, not an error.
            if (*v) out.push_back({key, std::move(**v)});
        }
    }
    return true;
}

// The document's state, or false with the reason and its place.
bool readState(std::string_view text, std::string_view source, State& out, std::string& error) {
    const std::string where(source);
    // Checked before parsing, so the parser never gets a text above the limit.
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
    // doc is not const, so indexing a missing name would insert it as null; contains comes first
    // to prevent that.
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
    // Tested before the entry names and keys, so a document from a newer version is refused for
    // its version and not for an entry this version does not know.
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
    return readKeys(doc["keys"], version, where, out, error);
}

// The whole state in one commit of the store: every key of the save is written or deleted, or,
// refused or cut short, none is.
bool applyState(SettingsStore& store, const State& next) {
    SettingsBatch batch;
    // Deletes what the save holds and the document lacks. With rank and music stored and only rank
    // in the document, music is deleted and rank is set. Keys outside the rules never appear in
    // currentState and so stay.
    for (const Entry& held : currentState(store)) {
        const bool kept = std::any_of(next.begin(), next.end(), [&](const Entry& e) { return e.key == held.key; });
        if (!kept) batch.deleteKey(held.key);
    }
    for (const Entry& e : next) {
        if (const auto* n = std::get_if<std::int32_t>(&e.value)) batch.setInt(e.key, *n);
        else batch.setString(e.key, std::get<std::string>(e.value));
    }
    return store.commit(batch);
}

// Written to a file beside the target first and renamed over it, so a failed write leaves the
// target as it was. The first failure is the one reported.
bool writeWhole(const fs::path& file, const std::string& bytes, std::string& error) {
    // += extends the file name itself, so the temporary lies in the target's folder and the rename
    // need not cross file systems.
    fs::path temporary = file;
    temporary += ".part";
    std::error_code ignored;
    {
        // Cleared so that an earlier, unrelated error is not reported; if it is still 0 after a
        // failure, the message carries no reason.
        errno = 0;
        // The enclosing block closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a failure shows in the test below; the destructor
        // would not report it.
        out.flush();
        if (!out) {
            // Saved before the removal, which may itself change errno.
            const int why = errno;
            fs::remove(temporary, ignored);
            error = file.string() + ": cannot be written" +
                    (why ? " (" + std::generic_category().message(why) + ")" : std::string());
            return false;
        }
    }
    std::error_code ec;
    // Replaces an existing target. The error_code form returns the failure instead of throwing, so
    // the temporary can be removed and the message built.
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ignored);
        error = file.string() + ": cannot be put in place (" + ec.message() + ")";
        return false;
    }
    return true;
}

} // namespace

// Integers become JSON numbers and texts JSON strings, the distinction readValue checks on the way
// back. The ordered JSON type keeps insertion order, so keys follow the rules' order.
std::string SaveTransfer::exportDocument(const SettingsStore& store) {
    Json keys = Json::object();
    for (const Entry& e : currentState(store)) {
        if (const auto* n = std::get_if<std::int32_t>(&e.value)) keys[e.key] = *n;
        else keys[e.key] = std::get<std::string>(e.value);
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
    // next is local, so a refusal here has not touched the store.
    if (!readState(text, source, next, error)) return false;
    if (applyState(store, next)) return true;
    error = std::string(source) + ": the settings store refused the import (" + store.writeFailure() +
            "); nothing was imported";
    return false;
}

bool SaveTransfer::exportToFile(const fs::path& file, std::string& error) {
    return writeWhole(file, exportDocument(SettingsStore::current()), error);
}

bool SaveTransfer::importFromFile(const fs::path& file, const fs::path& backupFile, std::string& error) {
    // Looked at before it is opened: opening a pipe no one writes into would wait for ever.
    std::error_code ec;
    // With an error_code a missing file does not throw; it counts as not existing, passes the test
    // below and is left to readFileBytes to report.
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = file.string() + ": not a regular file";
        return false;
    }
    std::string bytes;
    if (!readFileBytes(file, kMaxDocumentBytes, bytes, error)) return false;
    SettingsStore& store = SettingsStore::current();
    State next;
    // Checked before the backup is written, so a refused document does not replace the backup of
    // an earlier import.
    if (!readState(bytes, file.string(), next, error)) return false;
    std::string backupError;
    if (!writeWhole(backupFile, exportDocument(store), backupError)) {
        error = "the current save could not be kept: " + backupError + "; nothing was imported";
        return false;
    }
    // Parses the same bytes again; the State read above served only as the check before the
    // backup.
    return importDocument(bytes, file.string(), store, error);
}

// Appends to the full name: "save.json" gives "save.json.before-import.json". The name is fixed,
// so a later import for the same save file overwrites the earlier backup.
fs::path SaveTransfer::backupFileFor(const fs::path& saveFile) {
    fs::path backup = saveFile;
    backup += ".before-import.json";
    return backup;
}

} // namespace orvo
