// The two kinds of settings store, for tests that hold both to the same promises.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "support/TestSupport.h"

namespace orvo::test {

struct InMemory {
    static std::unique_ptr<SettingsStore> open(const TempFolder&) { return std::make_unique<MemorySettingsStore>(); }
    static constexpr bool kKeepsAfterClosing = false;
};

struct Sqlite {
    static std::unique_ptr<SettingsStore> open(const TempFolder& dir) {
        return std::make_unique<SqliteSettingsStore>(dir / "settings.sqlite");
    }
    static constexpr bool kKeepsAfterClosing = true;
};

// A fresh store of the kind, in a folder of its own.
template <class Kind>
class StoreOfKind : public ::testing::Test {
protected:
    TempFolder dir;
    std::unique_ptr<SettingsStore> store = Kind::open(dir);
};

struct StoreKindNames {
    template <class Kind>
    static std::string GetName(int) {
        return std::is_same_v<Kind, InMemory> ? "InMemory" : "Sqlite";
    }
};

using StoreKinds = ::testing::Types<InMemory, Sqlite>;

} // namespace orvo::test
