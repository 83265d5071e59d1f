/*
 * Prints the game link for a replay file only after the page address is present, the file reads
 * and the replay parses. Each check that fails reports on `err` and returns 2 before anything is
 * printed, and a failed write returns 1.
 */
#include "app/ShareRun.h"

#include <string>

#include "base/Report.h"
#include "link/GameLink.h"
#include "replay/ReplayFile.h"

namespace quarnel {

int RunShare(const CommandLine& options, std::FILE* out, std::FILE* err) {
    // An empty address counts as none.
    if (!options.pageUrl || options.pageUrl->empty()) {
        Report(err,
               "a game link needs the page's address: give it as page_url in the settings file, "
               "or with '--page-url URL'");
        return 2;
    }
    const auto text = ReadReplayText(*options.share);
    if (!text) {
        Report(err, text.error());
        return 2;
    }
    // A link that would not play is never made.
    if (const auto parsed = ParseReplay(*text, ReplayFileName(*options.share)); !parsed) {
        Report(err, parsed.error());
        return 2;
    }
    // The link is built from the file's raw text, not from the parsed replay.
    const auto link = MakeGameLink(*options.pageUrl, *text);
    if (!link) {
        Report(err, ReplayFileName(*options.share) + ": " + link.error());
        return 2;
    }
    std::fputs((*link + "\n").c_str(), out);
    // Any buffered write error surfaces at the flush, and it gives status 1.
    return std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace quarnel
