#include "platform/os/SystemError.h"

#include <cerrno>
#include <cstring>

namespace quarnel {

std::string SystemError::Message() const {
    // The runtime's words for these are vague; here they only ever mean what Windows said.
    switch (number) {
        case EBUSY:
            return "The file is in use by another program";
        case EIO:
            return "Input/output error";
        default:
            return std::strerror(number);
    }
}

}  // namespace quarnel
