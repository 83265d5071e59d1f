#pragma once

#include <cstdio>

#include "app/CommandLine.h"

namespace quarnel {

// Prints the game link of the --share command line's replay file on `out`; returns the exit
// status (0 done, 2 no page address or a file that cannot be shared). Messages go to `err`.
int RunShare(const CommandLine& options, std::FILE* out, std::FILE* err);

}  // namespace quarnel
