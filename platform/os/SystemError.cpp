/*
 * Gives an error number its text from the C library's strerror.
 */
#include "platform/os/SystemError.h"

#include <cstring>

namespace quarnel {

std::string SystemError::Message() const {
    return std::strerror(number);
}

}  // namespace quarnel
