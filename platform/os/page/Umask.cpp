#include "platform/os/posix/Umask.h"

namespace quarnel {

// WebAssembly has no umask: the call answers 0777 whatever was set, which would make a new
// score file unreadable. Take the usual one.
unsigned CurrentUmask() {
    return 022;
}

}  // namespace quarnel
