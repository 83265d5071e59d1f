#include "base/Report.h"

namespace quarnel {

// %.*s prints exactly what.size() bytes, because the view need not end in a null.
void Report(std::FILE* to, std::string_view what) {
    std::fprintf(to, "quarnel: %.*s\n", static_cast<int>(what.size()), what.data());
}

}  // namespace quarnel
