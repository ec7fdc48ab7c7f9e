/*
 * Draws a number over a bar filled in proportion and lets the user change it by dragging or on a
 * calculator. Both ways end in TakeUserValue, which stores the value, repaints and tells the
 * parent, while SetValue clamps and repaints without telling. Painting and dragging share BarArea,
 * so a pointer position maps onto the bar as drawn. TakeUserValue does not clamp: its callers must
 * already have kept the value between 0 and m_nMaximum.
 */
#include "flatmachine/controls/ValueStatic.h"

#include "flatmachine/controls/ControlFonts.h"
#include "flatmachine/controls/ControlNotify.h"
#include "flatmachine/controls/Edge3D.h"
#include "settings/calculators/CalculatorDlg.h"
#include "settings/calculators/EasyCalculatorDlg.h"
#include "settings/controls/ColorRef.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmar {
namespace {

// Between the edge and the bar.
constexpr int kMargin = 4;
constexpr std::uint32_t kBarColour = 0xFFFF00;  // cyan
constexpr int kSmallFontKind = 2;
constexpr int kSmallFontPixels = 12;
constexpr int kLargeFontPixels = 22;
// Maxima below these are typed on the keypad: decimal digits, then hexadecimal.
constexpr int kDecimalKeypadBelow = 10;
constexpr int kHexKeypadBelow = 16;
constexpr int kDecimalKeypad = 0;
constexpr int kHexKeypad = 1;

}  // namespace

CValueStatic::CValueStatic(const QString& title, int fontKind, QWidget* parent)
    : CDragStatic(parent), m_strTitle(title), m_nFontKind(fontKind) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CValueStatic::SetValue(int value) {
    m_nValue = std::min(value, m_nMaximum);
    if (m_nValue < 1) {
        m_nValue = 0;
    }
    update();
}

void CValueStatic::SetMaximum(int maximum) {
    // Neither clamps nor repaints: when 32 drops to 16, a value of 20 stays, and the next paint
    // shows a full bar with 20 on it.
    m_nMaximum = maximum;
}

void CValueStatic::SetEditable(bool editable) {
    m_bEditable = editable;
}

QSize CValueStatic::sizeHint() const {
    const int text = m_nFontKind == kSmallFontKind ? kSmallFontPixels : kLargeFontPixels;
    // 22 + 8 + 8 = 38 pixels high with the large font, 28 with the small one; the fixed vertical
    // policy holds a layout to this height.
    return {80, text + 2 * kMargin + 8};
}

QRect CValueStatic::BarArea() const {
    return rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

void CValueStatic::mouseMoveEvent(QMouseEvent* event) {
    if (!IsDragging() || !m_bEditable) {
        CDragStatic::mouseMoveEvent(event);
        return;
    }
    const int width = BarArea().width();
    const int x = event->position().toPoint().x();
    // An empty bar or one without room has no value to point at.
    if (m_nMaximum <= 0 || width <= 0 || x < kMargin || x > width + kMargin) {
        return;
    }
    const float share = static_cast<float>(x - kMargin) / static_cast<float>(width);
    // Rounding up leaves 0 to the leftmost position alone: with a width of 100 and a maximum of
    // 32, x = 4 gives 0, x = 5 gives ceil(0.32) = 1 and x = 104 gives 32.
    TakeUserValue(static_cast<int>(std::ceil(share * static_cast<float>(m_nMaximum))));
    CDragStatic::mouseMoveEvent(event);
}

void CValueStatic::mouseDoubleClickEvent(QMouseEvent* event) {
    CDragStatic::mouseDoubleClickEvent(event);
    if (!m_bEditable) {
        return;
    }
    // The button comes up inside the calculator, never here.
    StopDragging();
    // A copy, so that a cancelled or out-of-range answer leaves the stored value alone.
    int value = m_nValue;
    if (AskValue(value) && value >= 0 && value <= m_nMaximum) {
        TakeUserValue(value);
    }
}

bool CValueStatic::AskValue(int& value) const {
    // A maximum of 9 gets the decimal keypad, 10 to 15 the hexadecimal one, and 16 or more, such
    // as the default 32, the full calculator.
    if (m_nMaximum < kDecimalKeypadBelow) {
        return prefsmith::DoEasyCalculator(kDecimalKeypad, &value, m_nMaximum);
    }
    if (m_nMaximum < kHexKeypadBelow) {
        return prefsmith::DoEasyCalculator(kHexKeypad, &value, m_nMaximum);
    }
    return prefsmith::DoCalculator(m_strTitle, 0, m_nMaximum, &value, false);
}

void CValueStatic::TakeUserValue(int value) {
    m_nValue = value;
    update();
    notifyParentChanged(*this);
}

void CValueStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawEdge3D(painter, rect(), EdgeLook::Raised, palette());
    const QRect area = BarArea();
    painter.fillRect(area, palette().color(QPalette::Button));
    if (m_nMaximum > 0) {
        // The min keeps the bar inside its area when SetMaximum left the value above the maximum.
        // 20 of 32 on 152 pixels fills 95.
        const double share = static_cast<double>(std::min(m_nValue, m_nMaximum)) / m_nMaximum;
        QRect bar = area;
        bar.setWidth(static_cast<int>(share * area.width()));
        painter.fillRect(bar, prefsmith::toQColor(kBarColour));
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outlineOf(area));
    painter.setFont(
        controlFont(m_nFontKind == kSmallFontKind ? kSmallFontPixels : kLargeFontPixels));
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     QString::number(m_nValue));
}

}  // namespace velmar
