#pragma once

#include "platform/support/Export.h"

#include <QChar>

namespace prefsmith {

// The decimal point and the negative sign of the user's locale, read once per
// process; "." and "-" when the locale names none.
struct LocaleCharacters {
    QChar point;
    QChar minus;
};

VEK_EXPORT const LocaleCharacters& localeCharacters();

}  // namespace prefsmith
