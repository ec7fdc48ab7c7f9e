/*
 * Lists colours that have an item definition, one row each, and reports the chosen one to a
 * handler. The constructor sets up the columns and the palette, FillColors rebuilds the rows, and
 * a mouse press passes the selected row's number on. Column widths are loaded at construction and
 * saved at destruction under the same name. The item map is borrowed and must outlive the grid.
 */
#include "app/dialogs/ColorFindGridCtrl.h"

#include "drawing/dialogs/GridColorItem.h"
#include "language/LanguageHelper.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <array>

namespace tarvex {
namespace {

// The values are also the positions in the two arrays below, so all three change together.
enum Column { kNumber = 0, kColor = 1, kAction = 2 };
constexpr std::array<int, 3> kWidths = {60, 75, 190};
constexpr std::array<const char16_t*, 3> kTitles = {u"Color Number", u"Color", u"Action"};
// Leaving out the editable flag is what makes a cell read-only.
constexpr Qt::ItemFlags kReadOnly = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

QString LayoutName() {
    return QString::fromUtf16(CColorFindGridCtrl::kLayoutName);
}

}  // namespace

CColorFindGridCtrl::CColorFindGridCtrl(const stitchbed::ColorItemMap* items, QWidget* parent)
    : prefsmith::CustomGrid(0, static_cast<int>(kTitles.size()), parent), m_items(items) {
    QStringList titles;
    for (const char16_t* title : kTitles) {
        titles << CLanguageHelper::GetLangString(QString::fromUtf16(title));
    }
    setHorizontalHeaderLabels(titles);
    // Wide enough for its heading in every language.
    for (std::size_t column = 0; column < kTitles.size(); ++column) {
        const int index = static_cast<int>(column);
        // A heading that needs 84 pixels widens the first column from 60 to 84.
        setColumnWidth(index,
                       std::max(kWidths.at(column), horizontalHeader()->sectionSizeHint(index)));
    }
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (m_items != nullptr) {
        // Worked out once here; each swatch is given the address of this member.
        m_palette = sketchkit::ItemColors(*m_items);
    }
    // Loaded after the default widths, which would otherwise overwrite the user's.
    loadLayout(LayoutName());
}

CColorFindGridCtrl::~CColorFindGridCtrl() {
    saveLayout(LayoutName());
}

void CColorFindGridCtrl::FillColors(const std::vector<std::uint8_t>& colours) {
    // With sorting on, the table could move a row as soon as its number is set, and the remaining
    // cells would land in another row.
    setSortingEnabled(false);
    setRowCount(0);
    for (const std::uint8_t colour : colours) {
        if (const stitchbed::ColorItemDefineTag* definition = ItemOf(colour)) {
            AddRow(colour, *definition);
        }
    }
    setSortingEnabled(true);
    sortByColumn(kNumber, Qt::AscendingOrder);
    // Enabling sorting shows the indicator, so it is hidden last.
    horizontalHeader()->setSortIndicatorShown(false);
}

const stitchbed::ColorItemDefineTag* CColorFindGridCtrl::ItemOf(std::uint8_t colour) const {
    // Null means no map, no entry or an empty entry; FillColors skips the colour in each case.
    if (m_items == nullptr) {
        return nullptr;
    }
    const auto item = m_items->find(colour);
    return item != m_items->end() ? item->second.get() : nullptr;
}

void CColorFindGridCtrl::AddRow(std::uint8_t colour, const stitchbed::ColorItemDefineTag& item) {
    const int row = rowCount();
    insertRow(row);
    auto* number = new QTableWidgetItem;
    // Stored as an integer so that 9 sorts before 10; as text, "10" would come first.
    number->setData(Qt::DisplayRole, int{colour});
    auto* swatch = new sketchkit::CGridColorItem(item.clrValue, m_items, &m_palette);
    auto* action = new QTableWidgetItem(CLanguageHelper::GetLangString(item.strName));
    for (QTableWidgetItem* cell : {number, static_cast<QTableWidgetItem*>(swatch), action}) {
        cell->setFlags(kReadOnly);
    }
    setItem(row, kNumber, number);
    setItem(row, kColor, swatch);
    setItem(row, kAction, action);
}

int CColorFindGridCtrl::SelectedColor() const {
    // The number is read from the row itself, so it holds whatever order the rows are in.
    const QModelIndexList rows = selectionModel()->selectedRows(kNumber);
    if (rows.isEmpty()) {
        return -1;
    }
    return rows.front().data(Qt::DisplayRole).toInt();
}

void CColorFindGridCtrl::mousePressEvent(QMouseEvent* event) {
    // The base class updates the selection first, so the handler gets the new colour.
    prefsmith::CustomGrid::mousePressEvent(event);
    // A click below the last row selects nothing.
    if (!indexAt(event->position().toPoint()).isValid()) {
        clearSelection();
    }
    if (m_clicked) {
        m_clicked(SelectedColor());
    }
}

}  // namespace tarvex
