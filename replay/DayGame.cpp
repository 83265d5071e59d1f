/*
 * Turns a date into a day's game. It checks "YYYY-MM-DD" against the Gregorian calendar, writes a
 * Day back as that text, and hashes the text into the game's seed. It also makes the "# day "
 * comment line a replay carries and finds it again among a replay's leading comments. DayOfReplay
 * goes through ParseDay, so it only ever returns a day the calendar has.
 */
#include "replay/DayGame.h"

namespace quarnel {
namespace {

constexpr std::string_view DayComment = "# day ";

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Only called with a month from 1 to 12, because ParseDay tests the month's range before it
    // asks, so the table index stays in bounds. February has 29 days in 2000 and 28 in 1900.
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

// The digits text[from, from + count) as a number; -1 if any is not a digit.
int Digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string Day::Text() const {
    std::string text = "0000-00-00";
    const auto put = [&](std::size_t end, int value) {
        // Fills each field from its right end backwards, one digit a pass, so unused leading
        // places keep their '0': a month of 3 becomes "03". A value of 0 writes nothing and leaves
        // the zeros.
        for (std::size_t i = end; value > 0; value /= 10)
            text[--i] = static_cast<char>('0' + value % 10);
    };
    put(4, year);
    put(7, month);
    put(10, day);
    return text;
}

std::optional<Day> ParseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // A non-digit in any field makes that field -1, which the range checks below then refuse.
    const Day day{Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2)};
    if (day.year < 0 || day.month < 1 || day.month > 12 || day.day < 1 ||
        day.day > DaysInMonth(day.year, day.month))
        return std::nullopt;
    return day;
}

uint32_t DaySeed(std::string_view yyyyMmDd) {
    // FNV-1a: start at the offset basis, then for each byte XOR it in and multiply by the prime,
    // wrapping modulo 2^32.
    uint32_t hash = 2166136261u;
    for (const char c : yyyyMmDd) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string DayLine(std::string_view yyyyMmDd) {
    return std::string(DayComment) + std::string(yyyyMmDd) + "\n";
}

std::optional<Day> DayOfReplay(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // The first day line wins; a later one is never looked at, and a malformed one gives
        // nothing rather than searching on.
        if (line.starts_with(DayComment)) return ParseDay(line.substr(DayComment.size()));
        // Blank lines and other comments are passed over; any other line is play, and no day line
        // past it counts.
        if (line.find_first_not_of(" \t") != std::string_view::npos && !line.starts_with('#'))
            return std::nullopt;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return std::nullopt;
}

}  // namespace quarnel
