/*
 * Turns keyboard and menu commands into stored settings or plain results. The count keys and the
 * pen and brush styles write to the drawing settings, while the icon scale, middle lines and go-to
 * cell are computed from the arguments alone. A typed count lives in the settings; the class keeps
 * just the time of the last key.
 */
#include "app/views/ViewCommandLogic.h"

#include "settings/groups/DrawingToolSettings.h"

namespace tarvex {
namespace {

// The pen-and-brush key of the style, and the last style a pen has.
constexpr int kStyle = 0;
constexpr int kLastPenStyle = 7;
constexpr int kDefaultIconScale = 16;

}  // namespace

CountKeyEntry::CountKeyEntry(Clock clock) : m_clock(std::move(clock)) {}

void CountKeyEntry::OnCountKey(int digit) {
    const auto now = m_clock();
    const bool continues = m_lastKey && now - *m_lastKey <= kNextDigit;
    // Typing 1 and then 2 in time gives 1 * 10 + 2 = 12, built on the stored row count.
    const int number = continues ? GetDrawParameters(DrawInsertRowNumber1) * 10 + digit : digit;
    // Leaves m_lastKey alone too, so a leading 0 starts no number.
    if (number == 0) {
        return;
    }
    for (const int key :
         {DrawInsertRowNumber1, DrawInsertRowNumber2, DrawInsertColNumber1, DrawInsertColNumber2}) {
        SetDrawParameters(key, number);
    }
    if (GetDrawParameters(DrawInsertEqualDelete) != 0) {
        SetDrawParameters(DrawDeleteRowNumber, number);
        SetDrawParameters(DrawDeleteColNumber, number);
    }
    m_lastKey = now;
}

void SetPenBrushStyle(int n) {
    if (n <= kLastPenStyle) {
        SetPenBrushLineParameters(kStyle, n);
    }
    SetPenBrushRectParameters(kStyle, n);
}

int ToggledIconScale(int scale, int viewScale) {
    if (scale > 0) {
        return 0;
    }
    return viewScale != 0 ? viewScale : kDefaultIconScale;
}

std::optional<std::pair<QPoint, QPoint>> MiddleLinesOf(const platform::Rect& selection,
                                                       QPoint currentMiddle) {
    const QPoint centre((selection.left + selection.right) / 2,
                        (selection.top + selection.bottom) / 2);
    if (centre == currentMiddle) {
        return std::nullopt;
    }
    // A selection from 2 to 7 has centre 4 and a second line at 5.
    const bool oddWidth = (selection.right - selection.left) % 2 != 0;
    return std::pair(centre, oddWidth ? centre + QPoint(1, 0) : QPoint(-1, -1));
}

QPoint GoToCell(int column, int row, int height, bool originIsTop) {
    return {column, originIsTop ? row - 1 : height - row};
}

}  // namespace tarvex
