#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace velmar {

// The sizes of the simulation's pictures for one icon size.
struct SimulateMetrics {
    int NeedleWidth;  // pixels per needle position
    int BedHeight;    // pixels per bed row; a line picture is twice this high
    int LoopIconsId;  // bitmap resources
    int TransferIconsId;
    int LoopInset;     // horizontal inset of a yarn link end within its needle cell
    int BedGap;        // vertical offset of a link end and of a kick mark from its bed row
    int LabelWidth;    // pixels of the line-label column
    int TextFontSize;  // points
    int YarnIconSize;
    int YarnIconsId;
    int MarkSize;
    int MarkIconsId;
    int StopIconSize;
    int MarkFontSize;  // points
};

// Icon sizes 0 to 3 (big, small, mini, tiny); any other reads size 0.
const SimulateMetrics& MetricsOf(int iconSize);

// The drawing tools made from the options.
struct SimulateTools {
    QFont TextFont;
    QBrush BlackBrush, WhiteBrush, RedBrush;
    QPen BlackPen, GreyPen, SiennaPen, NewLoopPen, OldLoopPen;
    std::array<QPen, 8> CarrierPens;
    QPen KickPen;
    QBrush RackingBrush;
    // The start, end and real stop points: a font and a brush in the
    // inverted colour of each.
    std::array<QFont, 3> MarkFonts;
    std::array<QBrush, 3> MarkBrushes;
    QPen SelectedPen;
};

// The simulation's settings (group SimulateKnit) and the tools drawn with them.
struct tagSimulateOptions {
    // Indexes of Colors after the eight carriers.
    enum ColorIndex : std::size_t {
        ColorTransfer = 8,
        ColorKick,
        ColorError,
        ColorOverlap,
        ColorPressure,
        ColorAdd,
        ColorStop1,
        ColorStop2,
        ColorStop3,
        ColorRocking,
        ColorCount
    };

    std::int32_t IconSize = 0;
    std::int32_t FrontRocking = 1;
    std::int32_t YarnColor = 0;
    std::int32_t DisplayOld = 1;
    std::int32_t DisplayYarnStop = 0;
    QRgb GridColor = qRgb(0xC0, 0xC0, 0xC0);
    QRgb BackgroundColor = qRgb(0, 0, 0);
    QRgb NewLoopColor = qRgb(0xFF, 0xFF, 0);
    QRgb OldLoopColor = qRgb(0x80, 0x80, 0x80);
    std::array<QRgb, ColorCount> Colors{
        qRgb(0, 0, 0),          qRgb(0, 0, 0),          qRgb(0, 0, 0),
        qRgb(0, 0, 0),          qRgb(0, 0, 0),          qRgb(0, 0, 0),
        qRgb(0, 0, 0),          qRgb(0, 0, 0),          qRgb(0xFF, 0x8C, 0x00),
        qRgb(0, 0, 0xFF),       qRgb(0, 0xFF, 0xFF),    qRgb(0xEE, 0x82, 0xEE),
        qRgb(0x00, 0xFA, 0x9A), qRgb(0xA0, 0x52, 0x2D), qRgb(0xFF, 0xFF, 0xFF),
        qRgb(0x40, 0xE0, 0xD0), qRgb(0x9A, 0xCD, 0x32), qRgb(0x00, 0x80, 0x80)};
    std::int32_t Horz = 5;
    std::int32_t Vert = 1;
    std::int32_t YarnStopMode = 0;  // 0 fixed distance, 1 the machine's yarn stop table
    std::int32_t YarnStopFix = 4;
    QRgb SelectedColor = qRgb(0xFF, 0, 0);
    std::optional<SimulateTools> Tools;

    // Reads the settings and makes the tools anew; carrier n (1 to 8) takes
    // the colour `carrierColor` gives it.
    void Load(const std::function<QRgb(int carrier)>& carrierColor);
    void FreeTools() { Tools.reset(); }

private:
    void MakeTools();
};

}  // namespace velmar
