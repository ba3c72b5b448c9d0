/*
 * Looks up, parses, orders and steps through enumeration members using a table that each
 * enumeration supplies. The macro at the end specialises EnumTraits with that table, and every
 * helper reads it through EnumMembers. Name lookups and random picks use declaration order, while
 * stepping uses the unsigned order of the values.
 */
#pragma once

// Run-time metadata of enumerations: names, values, stepping.

#include "engine/core/Random.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Engine {

// Run-time metadata of an enumeration: member names and values in declaration
// order. Specialise EnumTraits<E> with TOLVANE_ENUM_TRAITS next to the enum:
//
//     enum class ChestType : int32_t { Basic = 0, Golden = 1 };
//     TOLVANE_ENUM_TRAITS(ChestType, {ChestType::Basic, "Basic"}, {ChestType::Golden, "Golden"})
template <class E> struct EnumMember {
    E value;
    // Only a view, so the text must outlive the table; string literals do.
    std::string_view name;
};

template <class E> struct EnumTraits; // specialised per enumeration

template <class E> const std::vector<EnumMember<E>>& EnumMembers() {
    return EnumTraits<E>::Members();
}

template <class E> std::string EnumName(E value) {
    for (const auto& m : EnumMembers<E>()) {
        if (m.value == value) {
            return std::string(m.name);
        }
    }
    // A value without a member is written as its number, such as "7".
    return std::to_string(static_cast<std::int64_t>(value));
}

// The match is exact, including case, and `out` is left untouched on failure.
template <class E> bool EnumTryParse(std::string_view name, E& out) {
    for (const auto& m : EnumMembers<E>()) {
        if (m.name == name) {
            out = m.value;
            return true;
        }
    }
    return false;
}

template <class E> bool EnumIsDefined(std::int64_t raw) {
    for (const auto& m : EnumMembers<E>()) {
        // Widening the member, rather than narrowing `raw`, keeps an oversized number from
        // wrapping onto a valid member.
        if (static_cast<std::int64_t>(m.value) == raw) {
            return true;
        }
    }
    return false;
}

// Members sorted by their value taken as an unsigned 32-bit number, so
// negative members come last (ObjectSide: Forward, Right, Backward, Left).
template <class E> std::vector<E> EnumValuesUnsignedOrder() {
    std::vector<E> values;
    for (const auto& m : EnumMembers<E>()) {
        values.push_back(m.value);
    }
    // Casting -1 gives 4294967295, so -1, 0, 1 sort as 0, 1, -1. Equal values keep their
    // declaration order.
    std::stable_sort(values.begin(), values.end(), [](E a, E b) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(a)) <
               static_cast<std::uint32_t>(static_cast<std::int32_t>(b));
    });
    return values;
}

template <class E> E EnumNext(E value) {
    const auto values = EnumValuesUnsignedOrder<E>();
    const auto it = std::find(values.begin(), values.end(), value);
    if (it == values.end()) {
        throw std::invalid_argument("EnumNext: value is not a member of its enumeration");
    }
    // Wraps at the end: with members -1, 0, 1, the successor of 1 is -1 and that of -1 is 0.
    return std::next(it) == values.end() ? values.front() : *std::next(it);
}

template <class E> E EnumPrevious(E value) {
    const auto values = EnumValuesUnsignedOrder<E>();
    const auto it = std::find(values.begin(), values.end(), value);
    if (it == values.end()) {
        throw std::invalid_argument("EnumPrevious: value is not a member of its enumeration");
    }
    // The mirror of EnumNext: the first value wraps to the last, so 0 steps back to -1 in the same
    // example.
    return it == values.begin() ? values.back() : *std::prev(it);
}

template <class E> E EnumRandom(Random& random) {
    const auto& members = EnumMembers<E>();
    // Picks by position, so gaps between values do not matter. The table needs at least one
    // member.
    return members[static_cast<size_t>(random.Range(0, static_cast<int>(members.size())))].value;
}

} // namespace Tolvane::Engine

// Variadic because the commas inside each {value, name} pair split the macro arguments. Use it at
// global scope, before the enumeration's traits are first needed. The table is built on the first
// call and then shared.
#define TOLVANE_ENUM_TRAITS(EnumType, ...)                                                                   \
    template <> struct Tolvane::Engine::EnumTraits<EnumType> {                                               \
        static const std::vector<Tolvane::Engine::EnumMember<EnumType>>& Members() {                         \
            static const std::vector<Tolvane::Engine::EnumMember<EnumType>> members{__VA_ARGS__};            \
            return members;                                                                                  \
        }                                                                                                    \
    };
