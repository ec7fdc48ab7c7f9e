#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tarvex {

// The status bar's panes, in order: machine name, zoom, canvas size, the
// stretching message pane, current colour, cursor position, selection size,
// then the four key-state indicators.
inline constexpr std::array<std::uint32_t, 11> kStatusIndicators{
    41003, 41001, 41002, 0, 41005, 41006, 41007, 59137, 59138, 59139, 59140};

// The position of `id` among the indicators; 11 (no pane) when absent.
unsigned GetPaneIndex(std::uint32_t id);

struct PaneWidth {
    unsigned index;
    int width;
};

// The fixed widths of the six pattern panes for a frame created `frameWidth`
// wide on a screen `screenWidth` wide: fractions of the larger of the two.
std::vector<PaneWidth> statusPaneWidths(int frameWidth, int screenWidth);

// The texts of the pattern panes. The colour and the selection size are
// written only when they change, so the panes that follow the mouse are not
// rewritten for nothing; the other texts are made on every call.
class StatusTexts {
public:
    // The formats in the interface language; the English ones by default.
    struct Formats {
        QString canvas = QStringLiteral("Canvas: %d, %d");
        QString colour = QStringLiteral("Color Number: %d");
        QString plain = QStringLiteral("%d, %d");
        QString selection = QStringLiteral("(%d, %d)(%.2fcm, %.2fcm)");
    };

    explicit StatusTexts(Formats formats) : m_formats(std::move(formats)) {}

    static QString zoomText(float zoom);
    QString canvasText(int width, int height) const;
    // Nothing when `colour` is the one shown last (at first: 255).
    std::optional<QString> colourText(std::uint8_t colour);
    // Nothing when the size is the one shown last (at first: 0 x 0). The
    // densities are needles (rows) per 10 cm times 100; with either 0 the size
    // is shown in cells only.
    std::optional<QString> selectionText(int width, int height, int horizontalDensity,
                                         int verticalDensity);

private:
    Formats m_formats;
    std::uint8_t m_lastColour = 255;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
};

}  // namespace tarvex
