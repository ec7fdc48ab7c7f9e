/*
 * Packs the local date into decimal digits, so a later day gives a larger number.
 */
#include "utility/clock/CurrentDate.h"

#include <QDate>

namespace handykit {

int GetCurrentDate() {
    const QDate today = QDate::currentDate();
    return today.year() * 10000 + today.month() * 100 + today.day();
}

}  // namespace handykit
