#pragma once

// Small utilities: roman numerals, camel-case splitting, random picks.

#include "engine/core/EnumInfo.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Utils {

struct EtcUtils {
    // Roman numeral; "N" for 0; an argument error outside 0..3999.
    static std::string NumToRoman(int number);
    // Inserts a blank before every capital A–Z and trims both ends.
    static std::string SplitCamelCase(const std::string& text);

    template <class E> static E NextEnum(E value) { return Engine::EnumNext(value); }
    template <class E> static E PrevEnum(E value) { return Engine::EnumPrevious(value); }

    // A uniformly chosen element, from a generator seeded afresh with `seed`
    // (the caller passes the clock's ticks); the type's default when empty.
    template <class T> static T RandomValue(const std::vector<T>& collection, std::uint32_t seed) {
        if (collection.empty()) {
            return T{};
        }
        Engine::Random random(seed);
        return collection[static_cast<size_t>(random.Range(0, static_cast<int>(collection.size())))];
    }

    // `take` elements chosen uniformly without repetition, in the collection's
    // order (selection sampling); every element when take ≥ the size.
    template <class T>
    static std::vector<T> TakeRandomCount(const std::vector<T>& collection, int take, std::uint32_t seed) {
        std::vector<T> result;
        Engine::Random random(seed);
        int needed = take;
        int available = static_cast<int>(collection.size());
        for (const T& element : collection) {
            if (needed <= 0) {
                break;
            }
            if (random.Range(0, available) < needed) {
                result.push_back(element);
                --needed;
            }
            --available;
        }
        return result;
    }

    template <class T> static std::vector<T> CreateList(int capacity) {
        return std::vector<T>(static_cast<size_t>(capacity > 0 ? capacity : 0));
    }

    // Sets the render layer of the object and of all its descendants, depth first.
    static void SetLayerRecursively(Engine::SceneObject& object, int layer) {
        object.SetLayerRecursively(layer);
    }
};

} // namespace Tolvane::Scripts::Utils
