/*
 * Builds the two-line refusals for work that outgrows the canvas: each function looks up its two
 * texts, and one helper fills in the numbers.
 */
#include "flatmachine/commands/RoomMessages.h"

#include "language/LanguageHelper.h"

namespace velmar {
namespace {

QString WithRoom(const QString& refusal, const QString& need, int needed, QSize canvas) {
    // Each arg fills the lowest marker left, so needed, width and height go to %1, %2 and %3
    // wherever a translation puts them.
    return refusal + u'\n' + need.arg(needed).arg(canvas.width()).arg(canvas.height());
}

}  // namespace

QString RowsOutOfRangeMessage(int rowsNeeded, QSize canvas) {
    return WithRoom(CLanguageHelper::GetLangString(u"total rows out of range"_qs),
                    CLanguageHelper::GetLangString(
                        u"At least %1 rows are needed; the canvas is %2 columns × %3 rows."_qs),
                    rowsNeeded, canvas);
}

QString ColsOutOfRangeMessage(int columnsNeeded, QSize canvas) {
    return WithRoom(CLanguageHelper::GetLangString(u"total cols out of range"_qs),
                    CLanguageHelper::GetLangString(
                        u"At least %1 columns are needed; the canvas is %2 columns × %3 rows."_qs),
                    columnsNeeded, canvas);
}

}  // namespace velmar
