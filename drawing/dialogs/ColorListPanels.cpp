/*
 * Keeps a list of chosen colours as table rows and shows it in two modeless panels that share all
 * behaviour but their texts. The rows are the only store of the choice: toggling and reading parse
 * each colour index back from the text of its number cell, while names and display colours come
 * from the item map. A click passed to a panel toggles a row, and the getters read the rows from
 * top to bottom, also after OK has hidden the panel.
 */
#include "drawing/dialogs/ColorListPanels.h"

#include "drawing/dialogs/GridColorItem.h"
#include "language/LanguageHelper.h"
#include "settings/controls/PropertyItemDelegate.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace sketchkit {
namespace {

constexpr int kNumberWidth = 80;
constexpr int kColourWidth = 80;
constexpr int kNameWidth = 100;

// Without flags an item can be neither edited, selected nor enabled. The item is returned so that
// the call can sit inside setItem(), which hands it to the table.
QTableWidgetItem* readOnly(QTableWidgetItem* item) {
    item->setFlags(Qt::NoItemFlags);
    return item;
}

}  // namespace

const ColorListTexts CSelectColorGridCtrl::kTexts{u"Select Color", u"Selected Color Number",
                                                  u"Selected Color", u"Selected Color Name"};
const ColorListTexts CShieldColorGridCtrl::kTexts{u"Shield Color", u"Shield Color Number",
                                                  u"Shield Color", u"Shield Color Name"};

ColorListGrid::ColorListGrid(const ColorListTexts& texts, const stitchbed::ColorItemMap* items,
                             QWidget* parent)
    : QTableWidget(0, 3, parent), m_items(items) {
    // The swatches paint themselves in their own colours.
    setItemDelegate(new prefsmith::PropertyItemDelegate(*this));
    setHorizontalHeaderLabels({CLanguageHelper::GetLangString(QString::fromUtf16(texts.number)),
                               CLanguageHelper::GetLangString(QString::fromUtf16(texts.colour)),
                               CLanguageHelper::GetLangString(QString::fromUtf16(texts.name))});
    // These widths hold only until the first resize event, which shares out the viewport's width
    // anew.
    setColumnWidth(kNumber, kNumberWidth);
    setColumnWidth(kSwatch, kColourWidth);
    setColumnWidth(kName, kNameWidth);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The row must have its number item, which ToggleColor sets for each row it adds. The text has to
// stay the bare index, because text that is no number would read as 0.
std::uint8_t ColorListGrid::RowIndex(int row) const {
    return static_cast<std::uint8_t>(item(row, kNumber)->text().toUInt() & 0xFF);
}

// The search for a row comes before the map is consulted, so a listed colour can be removed even
// when it is no longer a colour item. It also keeps each colour to one row: toggling 3, 7 and 3
// leaves only 7, and toggling 3 once more puts it after 7.
void ColorListGrid::ToggleColor(std::uint8_t index) {
    for (int row = 0; row < rowCount(); ++row) {
        if (RowIndex(row) == index) {
            removeRow(row);
            return;
        }
    }
    if (m_items == nullptr) {
        return;
    }
    const auto found = m_items->find(index);
    if (found == m_items->end()) {
        return;
    }
    // The name is copied into the row here, so a later change of the definition does not alter a
    // listed name.
    const stitchbed::ColorItemDefineTag& definition = *found->second;
    const int row = rowCount();
    insertRow(row);
    setItem(row, kNumber, readOnly(new QTableWidgetItem(QString::number(index))));
    setItem(row, kSwatch, readOnly(new CGridColorItem(definition.clrValue, m_items)));
    setItem(row, kName, readOnly(new QTableWidgetItem(definition.strName)));
}

void ColorListGrid::GetColorIndexList(std::vector<std::uint32_t>& indexes) const {
    indexes.clear();
    for (int row = 0; row < rowCount(); ++row) {
        indexes.push_back(RowIndex(row));
    }
}

// Looks each colour up afresh and skips those without an item, so the result can be shorter than
// the index list and must not be matched to it by position. If rows 3, 7 and 9 are listed and 7
// has left the map, the second colour belongs to 9.
void ColorListGrid::GetColorList(std::vector<std::uint32_t>& colours) const {
    colours.clear();
    if (m_items == nullptr) {
        return;
    }
    for (int row = 0; row < rowCount(); ++row) {
        if (const auto found = m_items->find(RowIndex(row)); found != m_items->end()) {
            colours.push_back(found->second->clrValue);
        }
    }
}

void ColorListGrid::RemoveAll() {
    setRowCount(0);
}

void ColorListGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    const int width = viewport()->width();
    setColumnWidth(kNumber, width / 4);
    setColumnWidth(kSwatch, width / 4);
    // The last column takes what the integer divisions leave over, so the three fill the viewport
    // exactly: a width of 403 gives 100, 100 and 203.
    setColumnWidth(kName, width - 2 * (width / 4));
}

void ColorListGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    // A double click below the last row removes nothing, as rowAt() then gives -1.
    if (const QList<QTableWidgetItem*> selected = selectedItems(); !selected.isEmpty()) {
        removeRow(selected.front()->row());
    } else if (const int row = rowAt(event->position().toPoint().y()); row >= 0) {
        // The rows' items are disabled, so a click selects nothing.
        removeRow(row);
    }
}

// The derived constructors create the grid without a parent; setParent() makes the panel its
// owner, so Qt deletes both together.
ColorListPanel::ColorListPanel(const ColorListTexts& texts, ColorListGrid* grid, QWidget* parent)
    : TranslatedDialog(parent, Placement::AsItIs), m_grid(grid) {
    setWindowTitle(QString::fromUtf16(texts.caption));
    auto* layout = new QVBoxLayout(this);
    m_grid->setParent(this);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QDialogButtonBox(this);
    // A button of the reset role triggers neither accepted() nor rejected(), so it needs its own
    // connection and leaves the panel open.
    QPushButton* clear = buttons->addButton(u"Clear"_qs, QDialogButtonBox::ResetRole);
    clear->setObjectName(u"clear"_qs);
    buttons->addButton(u"OK"_qs, QDialogButtonBox::AcceptRole)->setObjectName(u"ok"_qs);
    buttons->addButton(u"Cancel"_qs, QDialogButtonBox::RejectRole)->setObjectName(u"cancel"_qs);
    connect(buttons, &QDialogButtonBox::accepted, this, &ColorListPanel::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ColorListPanel::reject);
    connect(clear, &QPushButton::clicked, m_grid, &ColorListGrid::RemoveAll);
    layout->addWidget(buttons);
    setModal(false);
}

// Escape, which QDialog turns into reject(), empties the list just as Cancel does. The rows go
// first, so whoever listens to rejected() already finds an empty list.
void ColorListPanel::reject() {
    m_grid->RemoveAll();
    TranslatedDialog::reject();
}

CSelectColorDlg::CSelectColorDlg(const stitchbed::ColorItemMap* items, QWidget* parent)
    : ColorListPanel(CSelectColorGridCtrl::kTexts, new CSelectColorGridCtrl(items), parent) {
    resize(560, 300);
}

CShieldColorDlg::CShieldColorDlg(const stitchbed::ColorItemMap* items, QWidget* parent)
    : ColorListPanel(CShieldColorGridCtrl::kTexts, new CShieldColorGridCtrl(items), parent) {
    resize(560, 300);
}

}  // namespace sketchkit
