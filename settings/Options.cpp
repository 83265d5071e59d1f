/*
 * Looks things up in the generated Options table: an option by its command-line flag or short
 * form, an option by its settings key, and whether a value is among an option's '|'-separated
 * choices, along with the text a message uses to list them. Every lookup scans the rows in order
 * and returns the first match.
 */
#include "settings/Options.h"

#include <string>

namespace quarnel {

std::optional<OptionId> OptionNamed(std::string_view flag) {
    for (const Option& option : Options)
        if (flag == option.flag || (!option.shortFlag.empty() && flag == option.shortFlag))
            return option.id;
    return std::nullopt;
}

std::optional<OptionId> OptionOfSetting(std::string_view key) {
    for (const Option& option : Options)
        if (!option.setting.empty() && key == option.setting) return option.id;
    return std::nullopt;
}

bool IsChoice(const Option& option, std::string_view value) {
    if (option.choices.empty()) return true;
    // For "fit|integer" and "integer": "fit" fails, the bar is dropped, and the last piece is
    // taken whole and matches.
    for (std::string_view rest = option.choices;;) {
        const auto bar = rest.find('|');
        if (rest.substr(0, bar) == value) return true;
        if (bar == std::string_view::npos) return false;
        rest.remove_prefix(bar + 1);
    }
}

std::string ChoicesText(const Option& option, std::string_view quote) {
    std::string text;
    for (std::string_view rest = option.choices;;) {
        const auto bar = rest.find('|');
        text += std::string(quote) + std::string(rest.substr(0, bar)) + std::string(quote);
        if (bar == std::string_view::npos) return text;
        rest.remove_prefix(bar + 1);
        // The last separator is " or ", so "a|b|c" with a quote of ' gives 'a', 'b' or 'c'.
        text += rest.find('|') == std::string_view::npos ? " or " : ", ";
    }
}

}  // namespace quarnel
