#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo {

// Member names of a game enumeration whose values run 0, 1, 2 ... without gaps.
// Scene data, log lines and store keys use these names, so they are spelled as the members.
// Each enumeration specialises this with names()[i] the member of value i.
template <class E> struct EnumNameTable;

template <class E> const std::vector<std::string>& enumNames() { return EnumNameTable<E>::names(); }

// The member's name, or the empty text for a value outside the enumeration.
template <class E> const std::string& enumName(E value) {
    static const std::string none;
    const auto& names = enumNames<E>();
    const auto index = static_cast<long long>(value);
    if (index < 0 || index >= static_cast<long long>(names.size())) return none;
    return names[static_cast<std::size_t>(index)];
}

namespace detail {
constexpr bool runsFromZeroWithoutGaps(std::initializer_list<std::int32_t> values) {
    std::int32_t expected = 0;
    for (std::int32_t v : values)
        if (v != expected++) return false;
    return true;
}
} // namespace detail

#define ORVO_ENUM_MEMBER(name, value) name = value,
#define ORVO_ENUM_VALUE(name, value) value,
#define ORVO_ENUM_NAME(name, value) #name,

// Declares `enum class Enum : std::int32_t` and its name table from one X-macro list of
// X(member, value), so a member and its stored name are written once and cannot drift apart.
#define ORVO_NAMED_ENUM(Enum, LIST)                                                                  \
    enum class Enum : std::int32_t { LIST(ORVO_ENUM_MEMBER) };                                      \
    static_assert(::orvo::detail::runsFromZeroWithoutGaps({LIST(ORVO_ENUM_VALUE)}),                 \
                  #Enum " must run 0, 1, 2 ... without gaps");                                      \
    template <> struct EnumNameTable<Enum> {                                                         \
        static const std::vector<std::string>& names() {                                             \
            static const std::vector<std::string> n = {LIST(ORVO_ENUM_NAME)};                        \
            return n;                                                                                \
        }                                                                                            \
    }

template <class E> std::optional<E> enumFromName(std::string_view name) {
    const auto& names = enumNames<E>();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace orvo
