/*
 * Turns property values into the texts, numbers and bar widths shown for them, in functions that
 * keep no state.
 */
#include "settings/controls/PropertyDisplay.h"

#include <cmath>
#include <cstdlib>

namespace prefsmith {

CutNumber cutNumber(double value, int decimals, bool negatives) {
    if (!negatives) {
        value = std::fabs(value);
    }
    const bool negative = std::signbit(value);
    value = std::fabs(value);
    double scale = 1.0;
    for (int place = 0; place < decimals; ++place) {
        scale *= 10.0;
    }
    // Half a unit of the last place is added here as well, so that the whole part rounds together
    // with the fraction. For 2.996 with two places the whole is floor(3.001) = 3 and the fraction
    // 300 - 300 = 0, which gives "3".
    const int whole = static_cast<int>(std::floor(value + 0.5 / scale));
    const int fraction =
        static_cast<int>(std::floor(value * scale + 0.5)) - static_cast<int>(scale) * whole;
    QString text = QString::number(whole);
    if (fraction > 0) {
        text += u'.' + QStringLiteral("%1").arg(fraction, decimals, 10, QChar(u'0'));
        // The fraction is above 0, so the loop stops at one of its digits and cannot reach the
        // zeros of a whole number such as 10.
        while (text.endsWith(u'0')) {
            text.chop(1);
        }
    }
    const double cut = whole + fraction / scale;
    if (negative) {
        return {.text = u'-' + text, .value = -cut};
    }
    return {.text = text, .value = cut};
}

QString entryText(const QStringList& entries, const QVariant& value) {
    bool read = false;
    const int index = value.toInt(&read);
    return read && index >= 0 && index < entries.size() ? entries[index] : QString();
}

QStringList indexOptions(qsizetype count) {
    QStringList indices;
    for (qsizetype index = 0; index < count; ++index) {
        indices += QString::number(index);
    }
    return indices;
}

QString progressText(long position, long total) {
    // The division drops the remainder, so 2 of 3 gives 66%.
    return total > 0 ? QStringLiteral("%1%").arg(position * 100 / total) : QString();
}

int progressFill(int width, long position, long total) {
    // The result is not limited to the width; it stays inside the bar only for a position from 0
    // to total.
    return total > 0 ? static_cast<int>(width * position / total) : 0;
}

QString passwordText(const QString& password) {
    return QString(password.size(), u'*');
}

QString fontText(const QString& family, int pointSize) {
    return pointSize > 0 ? QStringLiteral("%1(%2)").arg(family).arg(pointSize) : family;
}

int optionIndex(const QStringList& options, const QString& valueText) {
    for (qsizetype index = 0; index < options.size(); ++index) {
        if (options[index].compare(valueText, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

}  // namespace prefsmith
