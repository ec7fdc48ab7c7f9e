#pragma once

#include <QPoint>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvex {

// Tells a drag with the right button from a click that asks for the context
// menu. A drag starts at the second move with the button held, the first one
// only noting the point; a request for the menu ends it and opens the menu
// unless the drag lasted more than the threshold.
class RightDrag {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::milliseconds kMenuThreshold{100};

    // The steady clock unless a test gives its own.
    explicit RightDrag(Clock clock = &std::chrono::steady_clock::now);

    void OnMouseMove(bool rightHeld, QPoint client);
    // Ends the drag; true when the context menu is to open.
    bool EndForMenu();
    bool IsDragging() const { return m_bRightDragging; }

private:
    Clock m_clock;
    std::chrono::steady_clock::time_point m_nRightDragStart{};
    bool m_bRightDragging = false;
    std::optional<QPoint> m_ptRightDrag;
};

}  // namespace tarvex
