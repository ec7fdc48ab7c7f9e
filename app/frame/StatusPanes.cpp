/*
 * Works out the positions, widths and texts of the status bar's panes. Ids are turned into
 * positions through kStatusIndicators, so the widths follow when the panes are reordered. Apart
 * from the zoom, the texts are formats filled by fillFormat; those for colour and selection
 * remember the values last shown and answer nothing when asked for the same ones again.
 */
#include "app/frame/StatusPanes.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace tarvex {
namespace {

// Fills the "%d" and "%.2f" fields of a format in order with `values`. The
// formats come from the translation table, a file the user can change: they
// are never handed to printf, so a wrong field can only show a wrong text.
QString fillFormat(const QString& format, std::initializer_list<QString> values) {
    static const QStringList fields{QStringLiteral("%d"), QStringLiteral("%.2f")};
    QString text;
    auto next = values.begin();
    for (qsizetype at = 0; at < format.size();) {
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const QString& f) {
            return QStringView(format).sliced(at).startsWith(f);
        });
        // A field with no value left is copied as it stands, and values without a field are
        // dropped. A value put in is not searched for fields, as `at` moves only over the format.
        if (field == fields.end() || next == values.end()) {
            text += format[at++];
            continue;
        }
        text += *next++;
        at += field->size();
    }
    return text;
}

QString centimetres(double value) {
    return QString::number(value, 'f', 2);
}

}  // namespace

unsigned GetPaneIndex(std::uint32_t id) {
    const auto found = std::find(kStatusIndicators.begin(), kStatusIndicators.end(), id);
    return static_cast<unsigned>(found - kStatusIndicators.begin());
}

std::vector<PaneWidth> statusPaneWidths(int frameWidth, int screenWidth) {
    // The divisions below drop the remainder: a width of 1920 gives 240, 64, 240, 76, 320 and 240.
    // The message pane and the key indicators get no entry.
    const int width = std::max(frameWidth, screenWidth);
    return {
        {GetPaneIndex(41003), width / 8}, {GetPaneIndex(41001), width / 30},
        {GetPaneIndex(41002), width / 8}, {GetPaneIndex(41005), width / 25},
        {GetPaneIndex(41006), width / 6}, {GetPaneIndex(41007), width / 8},
    };
}

QString StatusTexts::zoomText(float zoom) {
    // The cast cuts off the fraction, so 2.9 shows as "2 X".
    return QString::number(static_cast<int>(zoom)) + QStringLiteral(" X");
}

QString StatusTexts::canvasText(int width, int height) const {
    return fillFormat(m_formats.canvas, {QString::number(width), QString::number(height)});
}

std::optional<QString> StatusTexts::colourText(std::uint8_t colour) {
    if (colour == m_lastColour) {
        return std::nullopt;
    }
    m_lastColour = colour;
    return fillFormat(m_formats.colour, {QString::number(colour)});
}

std::optional<QString> StatusTexts::selectionText(int width, int height, int horizontalDensity,
                                                  int verticalDensity) {
    if (width == m_lastWidth && height == m_lastHeight) {
        return std::nullopt;
    }
    m_lastWidth = width;
    m_lastHeight = height;
    // Keeps a zero density out of the divisions below.
    if (horizontalDensity == 0 || verticalDensity == 0) {
        return fillFormat(m_formats.plain, {QString::number(width), QString::number(height)});
    }
    // 70 cells at density 7000, which is 70 per 10 cm, give 70 * 1000 / 7000 = 10.00 cm.
    return fillFormat(m_formats.selection, {QString::number(width), QString::number(height),
                                            centimetres(width * 1000.0 / horizontalDensity),
                                            centimetres(height * 1000.0 / verticalDensity)});
}

}  // namespace tarvex
