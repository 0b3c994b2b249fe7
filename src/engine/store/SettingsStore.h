#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/store/SettingsBatch.h"

namespace orvo {

// Raised when a store cannot be opened, read or written; the message names the file, the reason
// is the part a player can act on ("the disk is full").
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& message, std::string reason = {})
        : std::runtime_error(message), reason_(reason.empty() ? message : std::move(reason)) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// Integers and texts by key. Missing keys read 0 or the empty text. Every write is durable on return.
//
// Writes never throw into the game: one the store refuses leaves its key as it was, is logged with
// the store's own message, and makes lastWriteFailed() true until a later write succeeds. While
// the installed store is in that state the player sees the notice
// "Progress could not be saved: <reason>".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::int32_t getInt(const std::string& key) const = 0;
    virtual std::string getString(const std::string& key) const = 0;
    virtual bool hasKey(const std::string& key) const = 0;

    // True when the write was saved.
    bool setInt(const std::string& key, std::int32_t value);
    bool setString(const std::string& key, const std::string& value);
    bool deleteKey(const std::string& key);
    bool deleteAll();
    // Every write of the batch in one step, as durable on return as a single write: after a refusal
    // or a crash at any moment the store holds all of them or none.
    bool commit(const SettingsBatch& batch);

    bool lastWriteFailed() const { return !writeFailure_.empty(); }
    // Why the last write failed, naming the file; "" once a write has succeeded again.
    const std::string& writeFailure() const { return writeFailure_; }

    // The store the game uses. Tests and the app install one; without it an in-memory store is used.
    static SettingsStore& current();
    static std::unique_ptr<SettingsStore> install(std::unique_ptr<SettingsStore> store);

    // Source name of the notice a failed write posts.
    static constexpr const char* kNoticeSource = "orvo.store";
    static constexpr const char* kNoticePrefix = "Progress could not be saved: ";

protected:
    // The store's own writes; they raise StoreError (or any exception) when refused, and then
    // must leave the key as it was.
    virtual void writeInt(const std::string& key, std::int32_t value) = 0;
    virtual void writeString(const std::string& key, const std::string& value) = 0;
    virtual void eraseKey(const std::string& key) = 0;
    virtual void eraseAll() = 0;
    // All of the batch, or on refusal (raising as above) none of it.
    virtual void writeBatch(const SettingsBatch& batch) = 0;

private:
    bool guardedWrite(const std::function<void()>& write);
    void showState() const;

    std::string writeFailure_;
    std::string failureReason_;
    std::set<std::string> loggedFailures_;
};

} // namespace orvo
