#pragma once

#include <cstdio>
#include <string_view>

namespace quarnel {

// The one way the program tells its user what went wrong: a line "quarnel: WHAT" on `to`
// (standard error, unless a test catches it).
void Report(std::FILE* to, std::string_view what);

}  // namespace quarnel
