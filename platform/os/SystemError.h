#pragma once

#include <string>

namespace quarnel {

// What the system said when a call failed: its error number as errno has it, so that callers
// can sort it into errors of their own. A system with codes of its own turns them into these.
struct SystemError {
    int number = 0;

    // The system's own words for it, as strerror gives them.
    std::string Message() const;

    bool operator==(const SystemError&) const = default;
};

}  // namespace quarnel
