/*
 * Takes the first character of the system locale's decimal point and negative sign on the first
 * call; the static keeps them, so a locale changed later has no effect.
 */
#include "settings/controls/LocaleCharacters.h"

#include <QLocale>
#include <QString>

namespace prefsmith {
namespace {

QChar firstOr(const QString& text, QChar fallback) {
    return text.isEmpty() ? fallback : text.front();
}

}  // namespace

const LocaleCharacters& localeCharacters() {
    static const LocaleCharacters characters = [] {
        const QLocale locale = QLocale::system();
        return LocaleCharacters{.point = firstOr(locale.decimalPoint(), u'.'),
                                .minus = firstOr(locale.negativeSign(), u'-')};
    }();
    return characters;
}

}  // namespace prefsmith
