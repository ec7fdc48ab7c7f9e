/*
 * Converts dates and times between decimal form (yyyymmdd, hhmmss) and plain counts. Days are
 * counted from 1900-01-01 as day 1, seconds from midnight. The Qt helpers at the end produce the
 * decimal form that the other functions take.
 */
#include "compiler/hcd/HcdCalendar.h"

#include <array>

namespace compile {

namespace {

constexpr std::uint32_t FirstYear = 1900;
constexpr std::uint32_t FirstDate = 19000101;
constexpr std::array<std::uint32_t, 12> MonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr bool isLeap(std::uint64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Leap years from 1 up to and including `year`.
constexpr std::uint64_t leapYearsThrough(std::uint64_t year) {
    return year / 4 - year / 100 + year / 400;
}

}  // namespace

// For 20000301, 100 years give 36500 days plus 24 leap days, January and February add 60 and the
// day 1, making 36585. Dates before 1900 give 0.
std::uint32_t HcdDayNumber(std::uint32_t yyyymmdd) {
    if (yyyymmdd < FirstDate) {
        return 0;
    }
    const std::uint32_t year = yyyymmdd / 10000;
    const std::uint32_t month = yyyymmdd / 100 % 100;
    const std::uint32_t day = yyyymmdd % 100;
    std::uint32_t days =
        (year - FirstYear) * 365 +
        static_cast<std::uint32_t>(leapYearsThrough(year - 1) - leapYearsThrough(FirstYear - 1));
    // Months past December count as whole years' months; none are written.
    for (std::uint32_t m = 1; m < month && m <= MonthDays.size(); ++m) {
        days += MonthDays[m - 1] + (m == 2 && isLeap(year) ? 1 : 0);
    }
    return days + day;
}

// Day 0 yields 19000101, the same as day 1. Day 60 leaves 59 days after the first; January and
// February 1900 take 31 and 28, so the result is 19000301.
std::uint32_t HcdDateOfDayNumber(std::uint32_t dayNumber) {
    // Whole 400-year cycles of 146097 days first, then years, then months:
    // the same date the day count reaches by adding days to 1900-01-01.
    std::uint64_t remaining = dayNumber == 0 ? 0 : dayNumber - 1;
    // The leap-year pattern repeats every 400 years, so skipping whole cycles is exact and the
    // loop below runs fewer than 400 times.
    std::uint64_t year = FirstYear + 400 * (remaining / 146097);
    remaining %= 146097;
    while (remaining >= (isLeap(year) ? 366u : 365u)) {
        remaining -= isLeap(year) ? 366u : 365u;
        ++year;
    }
    std::uint32_t month = 1;
    for (const std::uint32_t length : MonthDays) {
        const std::uint32_t days = length + (month == 2 && isLeap(year) ? 1 : 0);
        if (remaining < days) {
            break;
        }
        remaining -= days;
        ++month;
    }
    return static_cast<std::uint32_t>(year * 10000 + month * 100 + remaining + 1);
}

std::uint32_t HcdSecondsOfTime(std::uint32_t hhmmss) {
    // 134507 becomes 13 * 3600 + 45 * 60 + 7 = 49507.
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

std::uint32_t HcdTimeOfSeconds(std::uint32_t seconds) {
    // Hours do not wrap at a day: 90000 seconds give 250000.
    return seconds / 3600 * 10000 + seconds % 3600 / 60 * 100 + seconds % 60;
}

std::uint32_t HcdDecimalDate(const QDate& date) {
    return static_cast<std::uint32_t>(date.year() * 10000 + date.month() * 100 + date.day());
}

std::uint32_t HcdDecimalTime(const QTime& time) {
    return static_cast<std::uint32_t>(time.hour() * 10000 + time.minute() * 100 + time.second());
}

}  // namespace compile
