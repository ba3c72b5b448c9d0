/*
 * Converts integers to roman numerals and splits camel-case text into words, using only local
 * strings and a constant table.
 */
#include "game/utils/EtcUtils.h"

#include <stdexcept>

namespace Tolvane::Scripts::Utils {

std::string EtcUtils::NumToRoman(int number) {
    if (number < 0 || number > 3999) {
        throw std::invalid_argument("Value must be in the range 0 - 3,999.");
    }
    if (number == 0) {
        return "N";
    }
    // Must stay in descending order, with the subtractive pairs as entries of their own, because
    // the loop takes the largest value that still fits: 1994 becomes M, CM, XC, IV.
    static constexpr struct {
        int value;
        const char* symbol;
    } kTable[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                  {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string result;
    for (const auto& entry : kTable) {
        while (number >= entry.value) {
            result += entry.symbol;
            number -= entry.value;
        }
    }
    return result;
}

std::string EtcUtils::SplitCamelCase(const std::string& text) {
    std::string spaced;
    spaced.reserve(text.size() * 2);
    for (char c : text) {
        // Each capital counts, so "MainMenu" becomes " Main Menu" before trimming, and "UIPop"
        // ends as "U I Pop".
        if (c >= 'A' && c <= 'Z') {
            spaced.push_back(' ');
        }
        spaced.push_back(c);
    }
    const size_t first = spaced.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = spaced.find_last_not_of(' ');
    return spaced.substr(first, last - first + 1);
}

} // namespace Tolvane::Scripts::Utils
