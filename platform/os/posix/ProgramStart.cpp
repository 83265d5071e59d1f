#include "platform/os/ProgramStart.h"

namespace quarnel {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

// A terminal's streams are the process's own here.
void ConnectStandardStreams() {}

}  // namespace quarnel
