// The kept save is faithful: every key the game writes goes into the export with the kind and
// value it is stored as, comes back the same, and documents written before still import.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/ads/HouseAdService.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/PotionController.h"
#include "game/bosses/TouchObj.h"
#include "game/equipment/EquipmentInstance.h"
#include "game/flow/IntroduceController.h"
#include "game/flow/KingdomIns.h"
#include "game/flow/SoundSettings.h"
#include "game/persistence/DataController.h"
#include "game/persistence/EquipmentDataIoController.h"
#include "game/persistence/PlayerDataKeys.h"
#include "game/persistence/SaveTransfer.h"

namespace orvo {
namespace {

using Json = nlohmann::json;
using Value = std::variant<std::int32_t, std::string>;

// Remembers the last value each key was written with, as the store keeps it.
class RecordingStore : public MemorySettingsStore {
public:
    std::map<std::string, Value> written;

protected:
    void writeInt(const std::string& key, std::int32_t value) override {
        MemorySettingsStore::writeInt(key, value);
        written[key] = value;
    }
    void writeString(const std::string& key, const std::string& value) override {
        MemorySettingsStore::writeString(key, value);
        written[key] = value;
    }
    void eraseKey(const std::string& key) override {
        MemorySettingsStore::eraseKey(key);
        written.erase(key);
    }
};

// The game's own writers, each once, with values other than their defaults.
void runEveryWriter() {
    DataController::initAllData();
    DataController::setNotFirstTimePlay();
    DataController::setHeroRole(5);
    DataController::setPlayerName("Ann");
    DataController::setSaveNowHeroJob(HeroJob::Fighter);
    DataController::recordCloseMusic();
    DataController::setMaxRank(12);
    for (std::size_t i = 0; i < enumNames<SKILLPOINT>().size(); ++i)
        DataController::setPointNumData(static_cast<SKILLPOINT>(i), static_cast<std::int32_t>(i) + 3);

    using Equipment = EquipmentDataIoController;
    const EquipmentInstance worn("Flyer", "", "", EquipmentType::boot, EquipmentImageName{}, EquipmentsID::flyer);
    Equipment::setToHead(worn);
    Equipment::setToBody(worn);
    Equipment::setToDecorations(worn);
    Equipment::setToWeapon(worn);
    Equipment::setToBoot(worn);
    Equipment::setToGlove(worn);
    Equipment::setToOtherHand(worn);
    Equipment::setMagicPoint(4);
    Equipment::consumeOneMagicPointToIncreaseHeroPower();
    // Two unreadable texts found in turn (a hand edit, a damaged disk) are each kept aside.
    for (const char* damaged : {"[\"flyer\",", "[[["}) {
        SettingsStore::current().setString(Equipment::kInventoryKey, damaged);
        Equipment::setGetiingEquipments(R"(["flyer"])");
    }

    PotionController::firstPlayAction();
    PotionController::addPotion(PotionTypes::potion3, 2);
    IntroduceController::closeThis();
    KingdomIns().closeIntrodBtn();
    SoundSettings sound;
    sound.setMusicVolume(0.35f);
    sound.setEffectsVolume(0.f);
    sound.setMute(true);
    // Written deep inside a helper monster's death and an advertisement's showing: by their keys.
    SettingsStore::current().setString(TouchObj::kKilledMarkKey, "y");
    SettingsStore::current().setInt(HouseAdService::kDayKey, 50123);
    SettingsStore::current().setInt(HouseAdService::kShownTodayKey, 2);
}

// Every key the code names as a stored key, by its own constants and enumerations.
std::vector<std::string> keysTheCodeNames() {
    using Equipment = EquipmentDataIoController;
    std::vector<std::string> keys = enumNames<SysStatus>();
    for (const std::string& k : enumNames<SKILLPOINT>()) keys.push_back(k);
    for (std::size_t i = 0; i < enumNames<PotionTypes>().size(); ++i)
        keys.push_back(PotionController::keyOf(static_cast<PotionTypes>(i)));
    for (const std::string* k : {&Equipment::kHeadKey, &Equipment::kBodyKey, &Equipment::kDecorationsKey,
                                 &Equipment::kWeaponKey, &Equipment::kBootKey, &Equipment::kGloveKey,
                                 &Equipment::kOtherHandKey, &Equipment::kInventoryKey, &Equipment::kMagicPointKey,
                                 &Equipment::kHeroPowerKey, &Equipment::kDamagedInventoryKey})
        keys.push_back(*k);
    for (const char* k : {PotionController::kFirstUseKey, TouchObj::kKilledMarkKey, IntroduceController::kSeenKey,
                          KingdomIns::kSeenKey, SoundSettings::kMusicKey, SoundSettings::kEffectsKey,
                          SoundSettings::kMuteKey, HouseAdService::kDayKey, HouseAdService::kShownTodayKey})
        keys.push_back(k);
    return keys;
}

Json exportedKeys(const SettingsStore& store) { return Json::parse(SaveTransfer::exportDocument(store))["keys"]; }

class SaveExportTest : public ::testing::Test {
protected:
    RecordingStore& recording() {
        auto owned = std::make_unique<RecordingStore>();
        RecordingStore& store = *owned;
        SettingsStore::install(std::move(owned));
        return store;
    }
};

TEST_F(SaveExportTest, EveryKeyTheGameWritesIsExportedAsTheKindAndValueItIsStoredAs) {
    RecordingStore& store = recording();
    runEveryWriter();
    for (const std::string& key : keysTheCodeNames())
        EXPECT_TRUE(store.written.count(key)) << key << " is named as a stored key but no writer here wrote it";

    const Json keys = exportedKeys(store);
    for (const auto& [key, value] : store.written) {
        ASSERT_TRUE(keys.contains(key)) << key << " is written by the game but missing from the export";
        if (const auto* n = std::get_if<std::int32_t>(&value)) {
            EXPECT_TRUE(keys[key].is_number_integer()) << key << ": stored as a number, exported as " << keys[key];
            EXPECT_EQ(keys[key], *n) << key;
        } else {
            EXPECT_TRUE(keys[key].is_string()) << key << ": stored as a text, exported as " << keys[key];
            EXPECT_EQ(keys[key], std::get<std::string>(value)) << key;
        }
    }
    EXPECT_EQ(keys[IntroduceController::kSeenKey], "1");  // the introduction seen travels with the save
}

TEST_F(SaveExportTest, AnExportImportedIntoAFreshStoreExportsTheSame) {
    RecordingStore& played = recording();
    runEveryWriter();
    const std::string exported = SaveTransfer::exportDocument(played);

    MemorySettingsStore fresh;
    fresh.setInt("rank", 2);  // replaced
    fresh.setString("inventoryeqs_damaged_1", "gone");  // kept aside here, not in the save: removed
    std::string error;
    ASSERT_TRUE(SaveTransfer::importDocument(exported, "save.json", fresh, error)) << error;
    EXPECT_EQ(SaveTransfer::exportDocument(fresh), exported);
    for (const auto& [key, value] : played.written) {
        if (const auto* n = std::get_if<std::int32_t>(&value)) EXPECT_EQ(fresh.getInt(key), *n) << key;
        else EXPECT_EQ(fresh.getString(key), std::get<std::string>(value)) << key;
    }
}

// Documents of version 1 held the introduction's mark as a number (never read as "seen") and none
// of the keys added since; they import as the game read them then.
TEST_F(SaveExportTest, DocumentsWrittenBeforeStillImport) {
    struct Case {
        const char* what;
        const char* document;
        const char* key;
        Json expected;  // null: absent after the import
    };
    const Case cases[] = {
        {"the mark as the old export wrote it",
         R"({"format": "orvo-save", "version": 1, "keys": {"rank": 7, "isThisDeviceNewPlayer": 0}})",
         "isThisDeviceNewPlayer", nullptr},
        {"the mark an old import had stored",
         R"({"format": "orvo-save", "version": 1, "keys": {"rank": 7, "isThisDeviceNewPlayer": 99}})",
         "isThisDeviceNewPlayer", nullptr},
        {"the other keys as they were", R"({"format": "orvo-save", "version": 1, "keys": {"rank": 7, "potion02": 3,
            "playerName": "Old", "inventoryeqs": "[\"flyer\"]"}})", "playerName", "Old"},
        {"the keys added since, left out", R"({"format": "orvo-save", "version": 1, "keys": {"rank": 7}})",
         "orvo.sound.music", nullptr},
    };
    for (const Case& c : cases) {
        MemorySettingsStore store;
        store.setString(IntroduceController::kSeenKey, "1");
        store.setString(SoundSettings::kMusicKey, "20");
        std::string error;
        ASSERT_TRUE(SaveTransfer::importDocument(c.document, "old.json", store, error)) << c.what << ": " << error;
        EXPECT_EQ(store.getInt("rank"), 7) << c.what;
        const Json keys = exportedKeys(store);
        if (c.expected.is_null()) EXPECT_FALSE(keys.contains(c.key)) << c.what << ": " << keys.dump();
        else EXPECT_EQ(keys[c.key], c.expected) << c.what;
    }
}

} // namespace
} // namespace orvo
