#pragma once

#include <string>
#include <vector>

namespace quarnel {

// The program's arguments, after its name, in UTF-8 whatever the system hands main.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes standard output and error reach the console the program was started from, where the
// system would not connect them by itself, and keeps their bytes as written (no line ends
// added) so that traces are the same on every system.
void ConnectStandardStreams();

}  // namespace quarnel
