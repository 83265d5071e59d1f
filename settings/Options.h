#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

// Made at build time from settings/Options.json, the one table of the choices.
#include "OptionTable.inc"

namespace quarnel {

enum OptionId : uint8_t { QUARNEL_OPTION_IDS, oiCount };
inline constexpr std::size_t OptionCount = oiCount;

// Where an option is taken.
enum OptionModes : uint8_t {
    omLIVE = 1,
    omHEADLESS = 2,
    omBOTH = omLIVE | omHEADLESS,
    omALONE = 4,  // --help, --version, --share: all else is ignored with it, but for
                  // the options that need it
};

// One choice a player or a script can make, as the table declares it.
struct Option {
    OptionId id;
    std::string_view flag;       // "--scale"
    std::string_view shortFlag;  // "-h", or empty
    std::string_view argument;   // what --help calls its value; empty for a flag
    std::string_view choices;    // "fit|integer": the only values taken; empty for any
    std::string_view setting;    // its key in the settings file, or empty
    std::string_view needs;      // a flag that must be given with it, or empty
    OptionModes modes;

    bool TakesValue() const { return !argument.empty(); }
    // "[YYYY-MM-DD]": the value may be left out, and is then empty. Only a value given with
    // '=', or a next argument that does not begin with '-', is taken as the option's.
    bool ValueOptional() const { return argument.starts_with('['); }
};

inline constexpr Option Options[] = {QUARNEL_OPTION_ROWS};
static_assert(std::size(Options) == OptionCount);

inline const Option& OptionOf(OptionId id) {
    return Options[id];
}

// The option a command-line argument names, by its flag or its short form.
std::optional<OptionId> OptionNamed(std::string_view flag);
// The option the settings file's key names.
std::optional<OptionId> OptionOfSetting(std::string_view key);
// Whether `value` is one of the option's choices (any value where it has none).
bool IsChoice(const Option& option, std::string_view value);
// The choices as a message gives them: `quote` around each, the last after "or".
std::string ChoicesText(const Option& option, std::string_view quote);

// What --help shows of the table: the usage lines, then one entry for each option.
inline constexpr std::string_view OptionSynopsis = QUARNEL_OPTION_SYNOPSIS;
inline constexpr std::string_view OptionList = QUARNEL_OPTION_LIST;

}  // namespace quarnel
