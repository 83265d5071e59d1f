#pragma once

// The two POSIX calls on the environment that tests use, from the Windows runtime's own, so
// that those tests build unchanged for Windows. Given to every test file on Windows.
#include <stdlib.h>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && getenv(name)) return 0;
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name) {
    return _putenv_s(name, "");
}
