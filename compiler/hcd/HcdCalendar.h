#pragma once

#include "platform/support/Export.h"

#include <QDate>
#include <QTime>

#include <cstdint>

// The date and time forms of the HCD header: the creation date as a day
// number (1 = 1900-01-01, Gregorian calendar) and the creation time as seconds
// since midnight, turned from and back into decimal yyyymmdd and hhmmss.
namespace compile {

// 0 for dates before 19000101. A day beyond its month's length is counted on
// into the next months, as the day count adds up.
VEK_EXPORT std::uint32_t HcdDayNumber(std::uint32_t yyyymmdd);

// The date of a day number; 0 reads as 19000101. Dates past year 429496 do
// not fit a yyyymmdd dword and wrap as the dword does.
VEK_EXPORT std::uint32_t HcdDateOfDayNumber(std::uint32_t dayNumber);

VEK_EXPORT std::uint32_t HcdSecondsOfTime(std::uint32_t hhmmss);
VEK_EXPORT std::uint32_t HcdTimeOfSeconds(std::uint32_t seconds);

// A calendar date as decimal yyyymmdd and a clock time as decimal hhmmss.
VEK_EXPORT std::uint32_t HcdDecimalDate(const QDate& date);
VEK_EXPORT std::uint32_t HcdDecimalTime(const QTime& time);

}  // namespace compile
