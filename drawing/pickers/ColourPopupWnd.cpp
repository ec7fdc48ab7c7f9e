/*
 * Lets the user pick a colour from a grid or one of up to four text rows, and turns the end of the
 * selection into the picker's fill and a colour value. The constructor translates the texts,
 * builds the layout from them and opens the window. After that the base class calls highlight() as
 * the pointer or the keys move, and finish() at the end. m_current decides what writeChoice()
 * does, m_colour is the value handed back, and m_initial is what a cancel restores.
 */
#include "drawing/pickers/ColourPopupWnd.h"

#include "drawing/pickers/ColourPicker.h"
#include "drawing/pickers/ColourTable.h"
#include "drawing/pickers/EffectDlg.h"
#include "language/LanguageHelper.h"
#include "settings/controls/ColorRef.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace sketchkit {
namespace {

constexpr QColor kFrame(50, 50, 50);
constexpr QColor kHighlight(180, 180, 220);
constexpr QColor kChosen(200, 200, 240);

// The largest extent of the texts that are set.
QSize largestText(const QFontMetrics& metrics, const std::array<QString, 4>& texts) {
    QSize largest;
    for (const QString& text : texts) {
        if (!text.isEmpty()) {
            largest = largest.expandedTo(metrics.size(Qt::TextSingleLine, text));
        }
    }
    return largest;
}

// Where the text of the row `item` is kept: from kCustomItem down.
std::size_t textIndex(int item) {
    // Codes -2 to -5 give 0 to 3, so kNoFillItem is -2 - (-5) = 3. Pass row codes only: a cell or
    // kNoColourItem makes the difference negative, which wraps to a huge index.
    return static_cast<std::size_t>(kCustomItem - item);
}

ColourPopupRows rowsOf(const std::array<QString, 4>& texts) {
    const auto present = [&texts](int item) { return !texts[textIndex(item)].isEmpty(); };
    return {.noFill = present(kNoFillItem),
            .automatic = present(kDefaultItem),
            .custom = present(kCustomItem),
            .effect = present(kEffectItem)};
}

QString translated(const QString& base) {
    // An empty text skips the lookup and stays empty, which rowsOf() then reads as a missing row.
    return base.isEmpty() ? base : CLanguageHelper::GetLangString(base);
}

// A frame of the pop-up's dark grey with `inside` within it.
void paintBox(QPainter& painter, const QRect& box, const QColor& inside) {
    painter.fillRect(box, kFrame);
    painter.fillRect(box.adjusted(1, 1, -1, -1), inside);
}

}  // namespace

// The initialisers depend on the order in which the members are declared: m_layout measures
// m_texts, and initialItem() reads both m_layout and m_initial. The four texts must stand in the
// order that textIndex() computes: custom, default, effect, no fill.
CColourPopupWnd::CColourPopupWnd(QPoint corner, std::uint32_t initial, CColourPicker& owner)
    : DropDownPopup(owner),
      m_picker(owner),
      m_texts{translated(owner.m_strCustomText), translated(owner.m_strDefaultText),
              translated(owner.m_strEffectText), translated(owner.m_strNoFillText)},
      m_layout(static_cast<int>(ColourTable().size()), rowsOf(m_texts),
               largestText(fontMetrics(), m_texts), kEdgeWidth),
      m_initial(initial),
      m_colour(initial),
      m_chosen(initialItem()) {
    popUp(corner, m_layout.windowSize());
}

const QString& CColourPopupWnd::textOf(int item) const {
    return m_texts[textIndex(item)];
}

// The default row wins for kAutomaticColour. Without that row the value matches no table entry, as
// its top byte is set, and it ends at the custom row like any other colour outside the table.
int CColourPopupWnd::initialItem() const {
    if (m_initial == kAutomaticColour && m_layout.hasItem(kDefaultItem)) {
        return kDefaultItem;
    }
    const auto colours = ColourTable();
    const auto match = std::find_if(colours.begin(), colours.end(),
                                    [this](const NamedColour& c) { return c.colour == m_initial; });
    if (match != colours.end()) {
        return static_cast<int>(match - colours.begin());
    }
    return m_layout.hasItem(kCustomItem) ? kCustomItem : kNoColourItem;
}

QString CColourPopupWnd::toolTipAt(QPoint point) const {
    const int item = m_layout.itemAt(point);
    return item >= 0 ? CLanguageHelper::GetLangString(
                           QString::fromUtf16(ColourTable()[static_cast<std::size_t>(item)].name))
                     : QString();
}

// The custom row reports the initial colour and leaves m_colour alone. The effect and no-fill rows
// leave `value` unset and answer false, so the owner hears nothing; m_colour then still holds the
// last cell or "Automatic" passed over, or the initial colour.
bool CColourPopupWnd::highlight(int item, std::uint32_t& value) {
    m_current = item;
    if (item == kCustomItem) {
        value = m_initial;
        return true;
    }
    if (item == kDefaultItem) {
        m_colour = kAutomaticColour;
    } else if (item >= 0) {
        m_colour = ColourTable()[static_cast<std::size_t>(item)].colour;
    } else {
        return false;
    }
    value = m_colour;
    return true;
}

std::uint32_t CColourPopupWnd::finish(bool& chosen) {
    if (chosen) {
        // writeChoice() may turn the choice into a cancel, so `chosen` has to be tested again
        // below. Highlighting has already overwritten m_colour, hence the reset to m_initial.
        chosen = writeChoice();
    }
    if (!chosen) {
        m_colour = m_initial;
    }
    return m_colour;
}

bool CColourPopupWnd::writeChoice() {
    CColourPicker& picker = m_picker;
    switch (m_current) {
        case kCustomItem: {
            const bool chosen = chooseCustomColour();
            picker.m_fill.fillKind = kSolidFill;
            picker.m_bNoFill = false;
            return chosen;
        }
        case kEffectItem:
            return editEffect();
        case kNoFillItem:
            // Only the flag changes; the fill's kind and its other settings stay as they were.
            picker.m_bNoFill = true;
            return true;
        // Cells and "Automatic" end here, and so does Enter pressed before anything was
        // highlighted: m_colour is then still the initial colour, and the fill becomes solid all
        // the same.
        default:
            picker.m_fill.fillKind = kSolidFill;
            picker.m_bNoFill = false;
            return true;
    }
}

bool CColourPopupWnd::chooseCustomColour() {
    // The picker is the dialog's parent because end() has hidden the pop-up by now. Cancelling the
    // dialog gives an invalid colour, and m_colour stays untouched.
    const QColor colour = QColorDialog::getColor(prefsmith::toQColor(m_initial), &m_picker);
    if (!colour.isValid()) {
        return false;
    }
    m_colour = prefsmith::fromQColor(colour);
    return true;
}

bool CColourPopupWnd::editEffect() {
    CColourPicker& picker = m_picker;
    CEffectDlg dialog(&picker);
    // The page mask and the fill have to be set before exec(), since the dialog builds its pages
    // when it is first shown. It edits a copy, so the picker's fill changes only after an accept.
    dialog.m_nPageMask = picker.m_nEffectMask;
    dialog.TakeFill(picker.m_fill);
    dialog.m_colourMode = CEffectDlg::kTwoColours;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    picker.m_fill = dialog.EditedFill();
    picker.m_bNoFill = false;
    return true;
}

void CColourPopupWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBox(painter, rect(), Qt::white);
    for (const int row : {kNoFillItem, kDefaultItem}) {
        paintRow(painter, row);
    }
    for (int cell = 0; cell < m_layout.count(); ++cell) {
        paintCell(painter, cell);
    }
    for (const int row : {kEffectItem, kCustomItem}) {
        paintRow(painter, row);
    }
}

void CColourPopupWnd::paintCell(QPainter& painter, int cell) const {
    const QRect box = m_layout.itemRect(cell);
    painter.fillRect(box, Qt::white);
    // The current cell is tested first, so the highlight covers the chosen mark when both fall on
    // one cell.
    if (cell == m_current) {
        paintBox(painter, box, kHighlight);
    } else if (cell == m_chosen) {
        paintBox(painter, box, kChosen);
    }
    const int inset = kEdgeWidth + 1;
    const QRect swatch = box.adjusted(inset, inset, -inset, -inset);
    painter.fillRect(swatch,
                     prefsmith::toQColor(ColourTable()[static_cast<std::size_t>(cell)].colour));
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the outline
    // is shrunk by one to stay on the swatch.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void CColourPopupWnd::paintRow(QPainter& painter, int item) const {
    if (!m_layout.hasItem(item)) {
        return;
    }
    const QRect row = m_layout.itemRect(item);
    if (item != kNoFillItem) {
        // The etched separator along the row's top.
        const int left = row.left() + kEdgeWidth;
        const int right = row.right() - kEdgeWidth;
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(left, row.top(), right, row.top());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(left, row.top() + 1, right, row.top() + 1);
    }
    // The box starts two edge widths below the row's top, which keeps its fill off the separator.
    // "No Fill" has no separator but is shifted alike. Only the default row is framed while it is
    // not current.
    const QRect box = row.adjusted(0, 2 * kEdgeWidth, 0, 0);
    if (item == m_current) {
        paintBox(painter, box, kHighlight);
    } else if (item == kDefaultItem) {
        paintBox(painter, box, Qt::white);
    }
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, textOf(item));
}

}  // namespace sketchkit
