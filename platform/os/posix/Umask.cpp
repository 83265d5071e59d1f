#include "platform/os/posix/Umask.h"

#include <sys/stat.h>

namespace quarnel {

// POSIX can only read the umask by setting it; the game touches files from one thread only.
unsigned CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace quarnel
