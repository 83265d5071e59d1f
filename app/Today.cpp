#include "app/Today.h"

#include <chrono>

#include "replay/DayGame.h"

namespace quarnel {

std::string TodayUtc() {
    using namespace std::chrono;
    // The system clock counts UTC, leap seconds aside, which no day's start falls on.
    const year_month_day today{floor<days>(system_clock::now())};
    return Day{static_cast<int>(today.year()),
               static_cast<int>(static_cast<unsigned>(today.month())),
               static_cast<int>(static_cast<unsigned>(today.day()))}
        .Text();
}

}  // namespace quarnel
