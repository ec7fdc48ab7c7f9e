/*
 * Implements a table cell that holds one colour and offers a palette in a pop-up to change it. The
 * colour and an "unknown" mark are kept in the item's own data roles; painting, text and the
 * editor derive from them. The editor is a combo box filled from the list made at construction,
 * and a choice comes back through SetColor(), which also clears the mark. Names are looked up by
 * colour in the document's map, which the cell points to without owning, so the map must outlive
 * it. Colours are compared without their alpha byte.
 */
#include "drawing/dialogs/GridColorItem.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <array>

namespace sketchkit {
namespace {

// Side of the colour square in pixels, for both the cell and the pop-up.
constexpr int kSwatch = 14;

// The system's 20 reserved palette colours.
constexpr std::array<QRgb, 20> kSystemColors = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080,
    0xFFC0C0C0, 0xFFC0DCC0, 0xFFA6CAF0, 0xFFFFFBF0, 0xFFA0A0A4, 0xFF808080, 0xFFFF0000,
    0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// Rebuilds the colour from its three channels, so a value with alpha 0, such as 0x00FF0000, still
// gives an opaque red square.
QPixmap swatch(QRgb colour) {
    QPixmap pixmap(kSwatch, kSwatch);
    pixmap.fill(QColor::fromRgb(qRgb(qRed(colour), qGreen(colour), qBlue(colour))));
    return pixmap;
}

// Masks off the alpha byte: 0x00FF0000 and 0xFFFF0000 count as the same colour.
bool sameRgb(QRgb a, QRgb b) {
    return (a & RGB_MASK) == (b & RGB_MASK);
}

}  // namespace

// Duplicates are kept, so position n belongs to the nth item of the map. The items are
// dereferenced unchecked; the map must hold no null entries.
std::vector<QRgb> ItemColors(const stitchbed::ColorItemMap& items) {
    std::vector<QRgb> colours;
    colours.reserve(items.size());
    for (const auto& [index, item] : items) {
        colours.push_back(item->clrValue);
    }
    return colours;
}

// The palette is copied into m_colours and need not outlive the call, unlike `items`. A palette
// that is given but empty offers no colours; the system colours stand in for a null pointer alone.
CGridColorItem::CGridColorItem(QRgb colour, const stitchbed::ColorItemMap* items,
                               const std::vector<QRgb>* palette)
    : prefsmith::PropertyItem(kind), m_items(items) {
    QTableWidgetItem::setData(kColorRole, static_cast<unsigned>(colour));
    FillColorList(palette != nullptr
                      ? *palette
                      : std::vector<QRgb>(kSystemColors.begin(), kSystemColors.end()));
}

// Mirrors each row of 16 in place. With 20 colours, row 0 takes entries 15 down to 0, and row 1,
// with first 16 and inRow 4, takes entries 19 down to 16.
void CGridColorItem::FillColorList(const std::vector<QRgb>& palette) {
    const std::size_t count = palette.size();
    m_colours.resize(count);
    for (std::size_t row = 0; row * kColumns < count; ++row) {
        // A last row of fewer than 16 entries is reversed within itself.
        const std::size_t first = row * kColumns;
        const std::size_t inRow = std::min<std::size_t>(kColumns, count - first);
        for (std::size_t column = 0; column < inRow; ++column) {
            m_colours[first + column] = palette[first + inRow - column - 1];
        }
    }
}

// Rounds up: 20 colours give (20 + 15) / 16 = 2 rows, and an empty list gives 0.
int CGridColorItem::GetRowCount() const {
    return static_cast<int>((m_colours.size() + kColumns - 1) / kColumns);
}

QRgb CGridColorItem::GetColor() const {
    return QTableWidgetItem::data(kColorRole).toUInt();
}

// Has to call the base class's data(): the override below asks IsUnknown() first, so going through
// it would recurse without end.
bool CGridColorItem::IsUnknown() const {
    return QTableWidgetItem::data(kUnknownRole).toBool();
}

void CGridColorItem::SetColor(QRgb colour) {
    QTableWidgetItem::setData(kUnknownRole, false);
    QTableWidgetItem::setData(kColorRole, static_cast<unsigned>(colour));
}

// Leaves the colour role alone, so GetColor() still returns the last colour while the cell shows
// "?".
void CGridColorItem::SetUnknown() {
    QTableWidgetItem::setData(kUnknownRole, true);
}

// Read-only means here that neither flag is set; a cell that is enabled or editable gets no text.
// The first match in map order wins, unlike in ColorName().
QString CGridColorItem::FormatItem() const {
    const bool readOnly = !flags().testAnyFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable);
    if (!readOnly || m_items == nullptr || !m_showNames) {
        return {};
    }
    for (const auto& [index, item] : *m_items) {
        if (sameRgb(item->clrValue, GetColor())) {
            return item->strName;
        }
    }
    return {};
}

QString CGridColorItem::ColorName(QRgb colour) const {
    QString name;
    if (m_items == nullptr) {
        return name;
    }
    for (const auto& [index, item] : *m_items) {
        if (sameRgb(item->clrValue, colour)) {
            // The loop runs on after a match, so the last one wins: if items 3 and 7 share a
            // colour and 7 comes later in the map, the result starts with "7:".
            name = u"%1:%2"_qs.arg(index).arg(item->strName);
        }
    }
    return name;
}

QVariant CGridColorItem::data(int role) const {
    // The mark hides the text and the swatch, but Qt::EditRole still gives the stored colour.
    if (IsUnknown() && (role == Qt::DisplayRole || role == Qt::DecorationRole)) {
        return role == Qt::DisplayRole ? QVariant(u"?"_qs) : QVariant();
    }
    switch (role) {
        case Qt::DisplayRole:
            return FormatItem();
        case Qt::DecorationRole:
            return swatch(GetColor());
        case Qt::EditRole:
            return static_cast<unsigned>(GetColor());
        default:
            return QTableWidgetItem::data(role);
    }
}

// Draws the panel first, so that the swatch and text lie on top of the background. The text comes
// from data(), which gives an unknown cell its "?" without a swatch beside it.
bool CGridColorItem::paint(QPainter& painter, const QStyleOptionViewItem& option) const {
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter, option.widget);
    const QRect cell = option.rect.adjusted(3, 0, -3, 0);
    QRect text = cell;
    if (!IsUnknown()) {
        const QRect square(cell.left(), cell.center().y() - kSwatch / 2, kSwatch, kSwatch);
        painter.drawPixmap(square, swatch(GetColor()));
        // QRect::right() is the last column inside the square, so adding 5 leaves a gap of 4
        // pixels.
        text.setLeft(square.right() + 5);
    }
    // The painter is the caller's, so the font and pen set here are undone afterwards.
    painter.save();
    painter.setFont(option.font);
    painter.setPen(option.palette.color(QPalette::Text));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     data(Qt::DisplayRole).toString());
    painter.restore();
    return true;
}

QWidget* CGridColorItem::createEditor(QWidget* parent) {
    auto* popup = new QComboBox(parent);
    auto* grid = new QListView(popup);
    grid->setViewMode(QListView::IconMode);
    grid->setFlow(QListView::LeftToRight);
    grid->setWrapping(true);
    grid->setMovement(QListView::Static);
    grid->setGridSize({kSwatch + 6, kSwatch + 6});
    // Wide enough for 16 grid steps: 16 * (14 + 6) + 4 = 324 pixels. A narrower view would wrap
    // earlier and break up the rows that FillColorList() mirrored.
    grid->setMinimumWidth(kColumns * (kSwatch + 6) + 4);
    popup->setView(grid);
    for (const QRgb colour : m_colours) {
        // The entry has no text; its colour travels as item data, which setEditorData() and
        // setModelData() read back, and the name appears as a tooltip.
        popup->addItem(swatch(colour), QString(), static_cast<unsigned>(colour));
        popup->setItemData(popup->count() - 1, ColorName(colour), Qt::ToolTipRole);
    }
    return popup;
}

// Expects the combo box made by createEditor(). The first entry of the same colour is selected;
// without a match the current index stays as it is.
void CGridColorItem::setEditorData(QWidget* editor) const {
    auto* popup = static_cast<QComboBox*>(editor);
    for (int at = 0; at < popup->count(); ++at) {
        if (sameRgb(popup->itemData(at).toUInt(), GetColor())) {
            popup->setCurrentIndex(at);
            return;
        }
    }
}

void CGridColorItem::setModelData(QWidget* editor) {
    const auto* popup = static_cast<QComboBox*>(editor);
    // The index is -1 when nothing is selected, as with an empty list; the colour and the unknown
    // mark then stay unchanged.
    if (popup->currentIndex() >= 0) {
        SetColor(popup->currentData().toUInt());
    }
}

}  // namespace sketchkit
