#pragma once

// A day's game: one seed for each day (UTC), the same for every player on every platform,
// made from the date alone, so that the page, the desktop and Windows agree without asking
// anyone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

// A day of the Gregorian calendar.
struct Day {
    int year = 0;
    int month = 0;
    int day = 0;

    // "YYYY-MM-DD".
    std::string Text() const;

    bool operator==(const Day&) const = default;
};

// The day "YYYY-MM-DD" names: ten characters, the year 0000 to 9999, a month and a day that
// the calendar has; nothing for anything else.
std::optional<Day> ParseDay(std::string_view text);

// The day's seed: the 32-bit FNV-1a hash of the ten characters "YYYY-MM-DD".
uint32_t DaySeed(std::string_view yyyyMmDd);

// The comment line a recording of a day's game begins with, LF and all: "# day 2026-12-13".
std::string DayLine(std::string_view yyyyMmDd);

// The day a replay's text names in such a line among the comments and blank lines before
// its first line of play; nothing where it names none.
std::optional<Day> DayOfReplay(std::string_view text);

}  // namespace quarnel
