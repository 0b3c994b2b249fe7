#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orvo {

class SettingsStore;

// The player's whole state as a small JSON document the player can keep and bring back:
//   {"format": "orvo-save", "version": 2, "keys": {"rank": 7, "playerName": "Ann", ...}}
// "keys" holds every key the game stores that the store has (progress, equipment, potions,
// one-time marks, the sound settings, the advertisements' daily count and an unreadable inventory
// kept aside), each as the number or text it is stored as; a key it lacks reads as its default
// after an import. Documents of version 1 still import.
//
// An import is all or nothing: a document that does not parse, comes from a newer version, names
// an unknown key or holds a value the game never writes changes nothing, and the message names
// the file and the place. The keys are written in one commit of the store, so a crash during an
// import leaves the state before it or the imported one.
class SaveTransfer {
public:
    static constexpr std::int32_t kFormatVersion = 2;
    static constexpr const char* kFormatName = "orvo-save";
    // Far above any real save (the inventory text of all items is a few kilobytes).
    static constexpr std::size_t kMaxDocumentBytes = 256 * 1024;
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    static constexpr std::int32_t kMaxCount = 1000000;

    // The document of the store's current state.
    static std::string exportDocument(const SettingsStore& store);
    // Checks the whole document, then writes it into the store. `source` names the document in
    // messages. On refusal false, `error` says why, and the store is as it was.
    static bool importDocument(std::string_view text, std::string_view source, SettingsStore& store,
                               std::string& error);

    // The current store's state into file (written beside it first, then put in place).
    static bool exportToFile(const std::filesystem::path& file, std::string& error);
    // Reads and checks file (a regular file only: never a pipe or a device); the current state is
    // first written to backupFile, and nothing is imported when that fails.
    static bool importFromFile(const std::filesystem::path& file, const std::filesystem::path& backupFile,
                               std::string& error);
    // Where an import keeps the state it replaces: beside the save file of the data folder.
    static std::filesystem::path backupFileFor(const std::filesystem::path& saveFile);
};

} // namespace orvo
