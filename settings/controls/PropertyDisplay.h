#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// What the property-grid items show for their values, apart from any grid.
namespace prefsmith {

struct CutNumber {
    QString text;  // the number cut to its decimal places, trailing zeros dropped
    double value;  // the number the text shows; a cut -0 keeps its sign
};

// Without negatives the number's magnitude is shown. The text uses "." and
// "-" whatever the locale.
VEK_EXPORT CutNumber cutNumber(double value, int decimals, bool negatives);

// The entry at an index value, or nothing for a value that is no valid index.
VEK_EXPORT QString entryText(const QStringList& entries, const QVariant& value);

// One option per entry, its index as text.
VEK_EXPORT QStringList indexOptions(qsizetype count);

// "%d%%" of position * 100 / total; empty for a total of 0 or below, which
// has no share to show.
VEK_EXPORT QString progressText(long position, long total);
// The filled part of a bar `width` wide.
VEK_EXPORT int progressFill(int width, long position, long total);

// One "*" per character.
VEK_EXPORT QString passwordText(const QString& password);

// The face name and the point size as "Face(12)"; the face alone without a size.
VEK_EXPORT QString fontText(const QString& family, int pointSize);

// The index of the first option equal to the value's text without regard to
// case; -1 when none is.
VEK_EXPORT int optionIndex(const QStringList& options, const QString& valueText);

}  // namespace prefsmith
