/*
 * Prints each error as a single line on stderr.
 */
#include "platform/devices/HeadlessDevices.h"

#include <cstdio>

namespace quarnel {

void StderrErrorBox::ShowError(std::string_view title, std::string_view text) {
    // %.*s prints exactly size() characters, so the views need no terminating null.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(text.size()), text.data());
}

}  // namespace quarnel
