/*
 * Turns the stored SimulateKnit parameters into the values and Qt tools the simulation paints
 * with. Load reads the parameters, converts the colours and ends with MakeTools, which builds
 * fonts, pens and brushes from the members just set. The tools are copies, so a colour or icon
 * size changed afterwards reaches them only through another Load.
 */
#include "flatmachine/simulation/SimulateOptions.h"

#include "settings/groups/SimulationSettings.h"

namespace velmar {

namespace {

// One row for each icon size, filled by position in the field order of SimulateMetrics. Row 2, for
// example, has needles 6 pixels wide and bed rows 10 pixels high.
constexpr std::array<SimulateMetrics, 4> kMetrics{{
    {16, 30, 3069, 3071, 4, 8, 180, 9, 16, 3067, 8, 3074, 13, 7},
    {10, 18, 3070, 3072, 2, 3, 150, 7, 16, 3067, 4, 3073, 13, 7},
    {6, 10, 3087, 3089, 1, 1, 120, 6, 12, 3090, 4, 3088, 8, 6},
    {4, 6, 3091, 3096, 1, 1, 100, 5, 6, 3095, 3, 3094, 8, 6},
}};

// A settings colour (red in the low byte) as an opaque colour.
QRgb FromSettings(int key) {
    const auto value = static_cast<std::uint32_t>(GetSimulateKnitParameters(key));
    // The stored byte order is the reverse of QRgb's: 0x00008CFF gives red 255, green 140 and blue
    // 0. The shift binds tighter than the &, and qRgb sets the alpha to 255.
    return qRgb(static_cast<int>(value & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                static_cast<int>(value >> 16 & 0xFF));
}

// Used for text on a coloured mark: 0x40E0D0 becomes 0xBF1F2F, and white becomes black.
QRgb Inverted(QRgb colour) {
    return qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour));
}

QFont SansSerif(int points) {
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamily(u"sans-serif"_qs);
    font.setPointSize(points);
    return font;
}

QPen Pen(QRgb colour) {
    return QPen(QColor(colour), 1);
}

}  // namespace

const SimulateMetrics& MetricsOf(int iconSize) {
    return kMetrics[iconSize >= 0 && iconSize < 4 ? static_cast<std::size_t>(iconSize) : 0];
}

void tagSimulateOptions::Load(const std::function<QRgb(int carrier)>& carrierColor) {
    // The store is the user's to edit: an icon size it cannot name reads big.
    IconSize = GetSimulateKnitParameters(SimulateKnitIcon);
    IconSize = IconSize >= 0 && IconSize < 4 ? IconSize : 0;
    YarnColor = GetSimulateKnitParameters(SimulateKnitYarnColor);
    FrontRocking = GetSimulateKnitParameters(SimulateKnitFrontRocking);
    DisplayOld = GetSimulateKnitParameters(SimulateKnitDisplayOld);
    DisplayYarnStop = GetSimulateKnitParameters(SimulateKnitDisplayYarnStop);
    BackgroundColor = FromSettings(SimulateKnitBackground);
    NewLoopColor = FromSettings(SimulateKnitCircleFore);
    OldLoopColor = FromSettings(SimulateKnitCircleOld);
    // Carrier n goes to index n - 1, filling 0 to 7 just below ColorTransfer at 8.
    for (int carrier = 1; carrier <= 8; ++carrier) {
        Colors[static_cast<std::size_t>(carrier - 1)] = carrierColor(carrier);
    }
    // Pairs each index from 8 to 17 with its parameter key, so a new ColorIndex needs an entry
    // here or it keeps its default colour.
    constexpr std::array<std::pair<ColorIndex, int>, 10> kColorKeys{{
        {ColorTransfer, SimulateKnitTransfer},
        {ColorKick, SimulateKnitKick},
        {ColorError, SimulateKnitError},
        {ColorOverlap, SimulateKnitOverlap},
        {ColorPressure, SimulateKnitPressure},
        {ColorAdd, SimulateKnitAdd},
        {ColorStop1, SimulateKnitStop1},
        {ColorStop2, SimulateKnitStop2},
        {ColorStop3, SimulateKnitStop3},
        {ColorRocking, SimulateKnitRocking},
    }};
    for (const auto& [index, key] : kColorKeys) {
        Colors[index] = FromSettings(key);
    }
    Horz = GetSimulateKnitParameters(SimulateKnitHorz);
    Vert = GetSimulateKnitParameters(SimulateKnitVert);
    YarnStopMode = GetSimulateKnitParameters(SimulateKnitYarnStop);
    YarnStopFix = GetSimulateKnitParameters(SimulateKnitYarnStopFix);
    SelectedColor = FromSettings(SimulateKnitSelected);
    // Must come last, since the pens and brushes copy IconSize's metrics and the colours set
    // above.
    MakeTools();
}

void tagSimulateOptions::MakeTools() {
    FreeTools();
    const SimulateMetrics& metrics = MetricsOf(IconSize);
    SimulateTools& tools = Tools.emplace();
    tools.TextFont = SansSerif(metrics.TextFontSize);
    tools.BlackBrush = QBrush(Qt::black);
    tools.WhiteBrush = QBrush(Qt::white);
    tools.RedBrush = QBrush(Qt::red);
    tools.BlackPen = QPen(tools.BlackBrush, 1);
    tools.GreyPen = Pen(qRgb(0x80, 0x80, 0x80));
    tools.SiennaPen = Pen(qRgb(0xA0, 0x52, 0x2D));
    tools.NewLoopPen = Pen(NewLoopColor);
    tools.OldLoopPen = Pen(OldLoopColor);
    for (std::size_t c = 0; c < tools.CarrierPens.size(); ++c) {
        tools.CarrierPens[c] = Pen(Colors[c]);
    }
    tools.KickPen = Pen(Colors[ColorKick]);
    tools.RackingBrush = QBrush(QColor(Colors[ColorRocking]));
    for (std::size_t m = 0; m < tools.MarkFonts.size(); ++m) {
        tools.MarkFonts[m] = SansSerif(metrics.MarkFontSize);
        // Relies on the three stop colours being consecutive in ColorIndex: m = 1 reads ColorStop2
        // at index 15.
        tools.MarkBrushes[m] = QBrush(QColor(Inverted(Colors[ColorStop1 + m])));
    }
    tools.SelectedPen = Pen(SelectedColor);
}

}  // namespace velmar
