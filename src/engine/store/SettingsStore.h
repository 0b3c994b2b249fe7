#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace orvo {

// Raised when a store cannot be opened or written; the message names the file.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Integers and texts by key. Missing keys read 0 or the empty text. Every write is durable on return.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::int32_t getInt(const std::string& key) const = 0;
    virtual void setInt(const std::string& key, std::int32_t value) = 0;
    virtual std::string getString(const std::string& key) const = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;

    // The store the game uses. Tests and the app install one; without it an in-memory store is used.
    static SettingsStore& current();
    static std::unique_ptr<SettingsStore> install(std::unique_ptr<SettingsStore> store);
};

} // namespace orvo
