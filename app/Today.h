#pragma once

#include <string>

namespace quarnel {

// Today's date in UTC, "YYYY-MM-DD": the day whose game --daily plays.
std::string TodayUtc();

}  // namespace quarnel
