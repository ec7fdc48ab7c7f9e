#pragma once

#include "platform/support/Rect.h"

#include <QPoint>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// The pattern view's commands that are more than a call, without a window:
// they read and write the settings and hand back what the view then does.
namespace tarvex {

// Ctrl+0 to Ctrl+9: the counts of the insert and delete tools typed digit
// by digit; a digit within 800 ms of the last one goes on the number.
class CountKeyEntry {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kNextDigit{800};

    explicit CountKeyEntry(Clock clock = &std::chrono::steady_clock::now);

    // Draw 32 to 35 become the number, 36 and 37 too while Draw 55 says the
    // delete counts follow; a number of 0 writes nothing.
    void OnCountKey(int digit);

private:
    Clock m_clock;
    std::optional<std::chrono::steady_clock::time_point> m_lastKey;
};

// Alt+0 to Alt+9: pen style n of the line tools (0 to 7 only) and brush
// style n of the shape tools.
void SetPenBrushStyle(int n);

// Show Simulate Organize: the icons go off, or come back at the view's own
// scale (16 when it had none).
int ToggledIconScale(int scale, int viewScale);

// Reset Middle Line: the middle lines through the centre of `selection`, the
// second one beside the first when the selection is an odd number of cells
// wide; none when the first already stands there.
std::optional<std::pair<QPoint, QPoint>> MiddleLinesOf(const platform::Rect& selection,
                                                       QPoint currentMiddle);

// Go To: the cell of row `row` (from 1 at the origin's side) in `column` of a
// canvas `height` cells high.
QPoint GoToCell(int column, int row, int height, bool originIsTop);

}  // namespace tarvex
