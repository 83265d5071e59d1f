#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "app/HeadlessRun.h"
#include "app/HighScoreFile.h"
#include "app/LiveRun.h"

int main(int argc, char** argv) {
    using namespace quarnel;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = ParseCommandLine(args);
    if (!parsed) {
        std::fprintf(stderr, "quarnel: %s\nTry 'quarnel --help' for more information.\n",
                     parsed.error().c_str());
        return 2;
    }
    const CommandLine& options = *parsed;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    if (options.dataDir) {
        if (const auto entered = EnterDataDirectory(*options.dataDir); !entered) {
            std::fprintf(stderr, "quarnel: %s\n", entered.error().c_str());
            return 2;
        }
    }
    if (options.headless) return RunHeadless(options, HighScoreFileName, stderr);
    return RunLive(options, HighScoreFileName, stderr);
}
