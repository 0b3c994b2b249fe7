/*
 * Runs the public writes of a settings store through one guard that turns exceptions into a false
 * result, a log entry and a notice to the player. Each public write wraps the matching virtual in
 * a lambda, and guardedWrite records the outcome before showState publishes it. One process-wide
 * slot holds the store in use.
 */
#include "engine/store/SettingsStore.h"

#include "engine/core/Debug.h"
#include "engine/core/Notice.h"
#include "engine/store/MemorySettingsStore.h"

namespace orvo {
namespace {
std::unique_ptr<SettingsStore>& installed() {
    static std::unique_ptr<SettingsStore> store = std::make_unique<MemorySettingsStore>();
    return store;
}
} // namespace

SettingsStore& SettingsStore::current() { return *installed(); }

std::unique_ptr<SettingsStore> SettingsStore::install(std::unique_ptr<SettingsStore> store) {
    if (!store) store = std::make_unique<MemorySettingsStore>();
    std::swap(installed(), store);
    // The slot already holds the new store here, so its own state replaces whatever notice the
    // previous one left.
    installed()->showState();
    return store;
}

bool SettingsStore::setInt(const std::string& key, std::int32_t value) {
    return guardedWrite([&] { writeInt(key, value); });
}
bool SettingsStore::setString(const std::string& key, const std::string& value) {
    return guardedWrite([&] { writeString(key, value); });
}
bool SettingsStore::deleteKey(const std::string& key) {
    return guardedWrite([&] { eraseKey(key); });
}
bool SettingsStore::deleteAll() {
    return guardedWrite([&] { eraseAll(); });
}
bool SettingsStore::commit(const SettingsBatch& batch) {
    return guardedWrite([&] { writeBatch(batch); });
}

bool SettingsStore::guardedWrite(const std::function<void()>& write) {
    std::string message, reason;
    try {
        write();
    } catch (const StoreError& e) {
        message = e.what();
        reason = e.reason();
    } catch (const std::exception& e) {
        // An empty text is replaced because an empty message counts as success below.
        message = reason = *e.what() ? e.what() : "the store failed for an unknown reason";
    } catch (...) {
        message = reason = "the store failed for an unknown reason";
    }
    if (message.empty()) {
        // Tested before the clearing, while it still tells of the previous write, so recovery is
        // logged once.
        if (lastWriteFailed()) Debug::log("progress is saved again");
        writeFailure_.clear();
        failureReason_.clear();
        loggedFailures_.clear();
    } else {
        // Until a write succeeds again, each distinct failure (a key and a reason) is logged once,
        // not once per try: the game may save the same keys every frame.
        if (loggedFailures_.insert(message).second) Debug::logError(message);
        writeFailure_ = std::move(message);
        failureReason_ = std::move(reason);
    }
    showState();
    return !lastWriteFailed();
}

void SettingsStore::showState() const {
    // A store that isn't installed keeps its failure to itself until install shows it.
    if (this != installed().get()) return;
    if (lastWriteFailed()) Notice::post(kNoticeSource, kNoticePrefix + failureReason_);
    else Notice::withdraw(kNoticeSource);
}

} // namespace orvo
