/*
 * Keeps finished games as replay files in a folder and reads them back. MakeFinishedGame puts the
 * "# game" line and, for a day's game, the "# day" line over the replay text. ReadKeptGame parses
 * those lines back into an entry, and ListKeptGames does so for each readable .qrp file in the
 * folder. KeptGamesFolder::Keep ties them together in order: it writes the new file under a free
 * name, lists the folder again, then removes the files GamesToDrop names.
 */
#include "replay/KeptGames.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <system_error>
#include <tuple>

#include "base/DisplayPath.h"
#include "base/Report.h"
#include "base/Utf8Path.h"
#include "platform/os/Directories.h"
#include "platform/os/FileReplace.h"
#include "platform/os/WholeFile.h"

namespace quarnel {
namespace {

constexpr std::string_view GameComment = "# game ";
constexpr std::string_view DayComment = "# day ";
constexpr std::string_view Extension = ".qrp";
// The comment lines are at the top of a file, well within this.
constexpr uint64_t MaxKeptGameBytes = MaxReplayBytes;

// The order of kept games in time: by the moment each ended, then by name (a name made
// for a moment already taken is longer).
auto TimeOrder(const KeptGameEntry& g) {
    // The when text has fixed-width fields, so comparing it as a string orders by time. At equal
    // times the shorter name comes first, so "A.qrp" sorts before "A-2.qrp", and "A-9.qrp" before
    // "A-10.qrp".
    return std::tuple(std::string_view(g.when), g.file.size(), std::string_view(g.file));
}

template <typename Int>
bool Number(std::string_view text, Int& value) {
    // The whole text must be taken: "12x" fails, as do an empty text and a value out of Int's
    // range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string Display(const std::filesystem::path& path) {
    return DisplayPath(Utf8FromPath(path));
}

}  // namespace

std::string UtcText(std::chrono::system_clock::time_point at) {
    using namespace std::chrono;
    // floor, not a cast, so a moment before the epoch still lands on its own day, with a time
    // counted up from midnight.
    const auto day = floor<days>(at);
    const year_month_day date(day);
    const hh_mm_ss time(floor<seconds>(at - day));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

FinishedGame MakeFinishedGame(const Replay& game, int32_t score, std::string_view when,
                              std::string_view day) {
    // text is filled in after the struct is made, so that it can use the copied when and the ticks
    // counted from the replay.
    FinishedGame finished{.text = "",
                          .score = score,
                          .ticks = game.TickCount(),
                          .day = std::string(day),
                          .when = std::string(when)};
    finished.text = std::string(GameComment) + finished.when + " UTC, score " +
                    std::to_string(score) + ", " + std::to_string(finished.ticks) + " ticks\n";
    // The day line comes only for a day's game, between the game line and the replay's own lines.
    if (!day.empty()) finished.text += std::string(DayComment) + finished.day + "\n";
    finished.text += FormatReplay(game);
    return finished;
}

std::optional<KeptGameEntry> ReadKeptGame(std::string_view text, const std::string& file) {
    KeptGameEntry entry;
    entry.file = file;
    bool found = false;
    // Only the leading block of '#' lines is read; the first line that does not start with '#'
    // ends the search.
    while (!text.empty() && text.front() == '#') {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A day line is taken wherever it stands in that block, and a later one replaces an
        // earlier one.
        if (line.starts_with(DayComment)) {
            entry.day = std::string(line.substr(DayComment.size()));
            continue;
        }
        // Only the first well-formed game line counts. A malformed one is passed over, and a later
        // line may still match.
        if (found || !line.starts_with(GameComment)) continue;
        // "# game YYYY-MM-DD HH:MM:SS UTC, score S, N ticks"
        line.remove_prefix(GameComment.size());
        // The width of "YYYY-MM-DD HH:MM:SS".
        constexpr size_t WhenSize = 19;
        constexpr std::string_view AfterWhen = " UTC, score ";
        if (line.size() < WhenSize || line.substr(WhenSize, AfterWhen.size()) != AfterWhen)
            continue;
        entry.when = std::string(line.substr(0, WhenSize));
        line.remove_prefix(WhenSize + AfterWhen.size());
        const size_t comma = line.find(", ");
        constexpr std::string_view Ticks = " ticks";
        // The score runs up to the ", " before the tick count; a score that is not a whole number
        // makes this line not count.
        if (comma == std::string_view::npos || !Number(line.substr(0, comma), entry.score))
            continue;
        line.remove_prefix(comma + 2);
        if (!line.ends_with(Ticks) ||
            !Number(line.substr(0, line.size() - Ticks.size()), entry.ticks))
            continue;
        found = true;
    }
    // A file with no well-formed game line is not a kept game, whatever day line it has.
    if (!found) return std::nullopt;
    return entry;
}

std::vector<std::string> GamesToDrop(std::vector<KeptGameEntry> games) {
    std::set<std::string> kept;
    // Sorted in time order first, so the last KeptLastGames entries are the latest; with fewer
    // games than that, all of them are kept.
    std::sort(games.begin(), games.end(),
              [](const auto& a, const auto& b) { return TimeOrder(a) < TimeOrder(b); });
    for (size_t i = games.size() > KeptLastGames ? games.size() - KeptLastGames : 0;
         i < games.size(); ++i)
        kept.insert(games[i].file);
    // Stable, so among equal scores the earlier game stays ahead and is the one kept at the
    // cut-off.
    std::stable_sort(games.begin(), games.end(),
                     [](const auto& a, const auto& b) { return a.score > b.score; });
    for (size_t i = 0; i < std::min(KeptBestGames, games.size()); ++i)
        kept.insert(games[i].file);
    // With 45 games at least 20 and at most 40 are kept, so between 5 and 25 are dropped,
    // depending on how much the best and the latest overlap.
    std::vector<std::string> dropped;
    for (const KeptGameEntry& game : games)
        if (!kept.contains(game.file)) dropped.push_back(game.file);
    std::sort(dropped.begin(), dropped.end());
    return dropped;
}

Expected<std::vector<KeptGameEntry>, std::string> ListKeptGames(
    const std::filesystem::path& folder) {
    std::vector<KeptGameEntry> games;
    std::error_code failed;
    std::filesystem::directory_iterator files(folder, failed);
    // A folder that does not exist yet means no games are kept, not an error.
    if (failed == std::errc::no_such_file_or_directory) return games;
    if (failed) return Unexpected(Display(folder) + ": " + failed.message());
    for (const auto& file : files) {
        const std::string name = Utf8FromPath(file.path().filename());
        if (!name.ends_with(Extension)) continue;
        // A file that cannot be read now, or is not one of the kept games, is left alone.
        const auto text = ReadWholeFile(file.path(), MaxKeptGameBytes);
        if (!text) continue;
        // A .qrp file without a game line is skipped too.
        if (auto game = ReadKeptGame(*text, name)) games.push_back(std::move(*game));
    }
    // Oldest first, the same order GamesToDrop uses to find the latest.
    std::sort(games.begin(), games.end(),
              [](const auto& a, const auto& b) { return TimeOrder(a) < TimeOrder(b); });
    return games;
}

std::string KeptGamesListing(const std::vector<KeptGameEntry>& games,
                             const std::filesystem::path& folder) {
    // An empty list gives this one sentence instead of the heading.
    if (games.empty()) return "No games kept yet.\n";
    std::string listing = "date (UTC)                score   ticks   time  day         file\n";
    for (const KeptGameEntry& game : games) {
        // Counts eight ticks a second: 1000 ticks are 125 seconds, shown as 2:05.
        const uint64_t seconds = game.ticks / 8;
        char line[160];
        std::snprintf(line, sizeof line, "%-19s  %10d  %6llu  %2llu:%02llu  %-10s  ",
                      game.when.c_str(), static_cast<int>(game.score),
                      static_cast<unsigned long long>(game.ticks),
                      static_cast<unsigned long long>(seconds / 60),
                      static_cast<unsigned long long>(seconds % 60),
                      game.day.empty() ? "-" : game.day.c_str());
        // The file column is the folder joined with the file name, as UTF-8.
        listing += line + Utf8FromPath(folder / PathFromUtf8(game.file)) + "\n";
    }
    return listing;
}

void KeptGamesFolder::Keep(const FinishedGame& game) {
    // Without the folder nothing is written; the failure is reported and the game is not kept.
    if (const auto made = MakeDirectory(folder_); !made) {
        Report(err_, Display(folder_) + ": " + made.error().Message() + "; the game is not kept");
        return;
    }
    // "YYYY-MM-DD_HHMMSS.qrp", sorted by date; a name taken already gets a number.
    std::string base = game.when;
    std::replace(base.begin(), base.end(), ' ', '_');
    std::erase(base, ':');
    std::string name = base + std::string(Extension);
    std::error_code failed;
    // While the name is taken, tries -2, -3 and so on. If exists itself fails, it yields false and
    // that name is used.
    for (int n = 2; std::filesystem::exists(folder_ / PathFromUtf8(name), failed); ++n)
        name = base + "-" + std::to_string(n) + std::string(Extension);
    const std::filesystem::path file = folder_ / PathFromUtf8(name);
    // On failure the file's reason is reported, and no old game is dropped.
    if (const auto written = ReplaceFileContents(file, game.text); !written) {
        const std::string why =
            written.error().notPlainFile ? "not a plain file" : written.error().system.Message();
        Report(err_, Display(file) + ": " + why + "; the game is not kept");
        return;
    }
    // The folder is listed after the write, so the new game is among the entries GamesToDrop
    // weighs.
    const auto games = ListKeptGames(folder_);
    if (!games) {
        Report(err_, games.error());
        return;
    }
    for (const std::string& dropped : GamesToDrop(*games)) {
        const std::filesystem::path old = folder_ / PathFromUtf8(dropped);
        // A false return without an error means the file was already gone, which is not reported.
        if (!std::filesystem::remove(old, failed) && failed)
            Report(err_, Display(old) + ": " + failed.message());
    }
}

}  // namespace quarnel
