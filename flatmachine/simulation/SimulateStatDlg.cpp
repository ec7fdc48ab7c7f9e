/*
 * Shows yarn statistics as a read-only three-column table in a dialog. The constructor takes over
 * the records, builds the table and fills it once from them. Column widths wait for the show
 * event, because they are fractions of the table's visible width.
 */
#include "flatmachine/simulation/SimulateStatDlg.h"

#include "language/LanguageHelper.h"
#include "settings/controls/CustomList.h"
#include "settings/controls/OkCancelButtons.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace velmar {
namespace {

constexpr int kColumns = 3;
constexpr int kColorNoRole = Qt::UserRole;

// The flags leave out editing. The cell has no owner until setItem hands it to the table, which
// then deletes it.
QTableWidgetItem* TextCell(const QString& text) {
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

}  // namespace

CSimulateStatDlg::CSimulateStatDlg(std::vector<tagYarnProportion> rows, QWidget* parent)
    : QDialog(parent),
      m_rows(std::move(rows)),
      m_note(new QLabel(Translated(u"yarn proportion(for reference only)"_qs), this)),
      m_list(new prefsmith::CustomList(0, kColumns, this)) {
    setWindowTitle(Translated(u"yarn proportion"_qs));
    m_list->setObjectName(u"proportions"_qs);
    m_list->setHorizontalHeaderLabels(
        {u"#"_qs, Translated(u"Proportion(%)"_qs), Translated(u"Circles"_qs)});
    m_list->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // This only displays the sort arrow; it does not itself reorder the rows.
    m_list->horizontalHeader()->setSortIndicatorShown(true);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    FillList();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(m_list, 1);
    layout->addWidget(prefsmith::OkCancelButtons(*this));
    resize(320, 260);
}

void CSimulateStatDlg::FillList() {
    // Dropping to zero rows first deletes the old cells, so a refill starts from an empty table.
    m_list->setRowCount(0);
    m_list->setRowCount(static_cast<int>(m_rows.size()));
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const tagYarnProportion& record = m_rows[static_cast<std::size_t>(row)];
        QTableWidgetItem* number = TextCell(QString::number(record.ColorNo));
        number->setData(kColorNoRole, record.ColorNo);
        m_list->setItem(row, 0, number);
        // Hundredths of a percent become text by integer arithmetic, with the remainder padded to
        // two digits: 1205 gives 12.05 and 5 gives 0.05.
        m_list->setItem(row, 1,
                        TextCell(QString::asprintf("%d.%02d", record.Proportion / 100,
                                                   record.Proportion % 100)));
        m_list->setItem(row, 2, TextCell(QString::number(record.Circles)));
    }
}

void CSimulateStatDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const int width = m_list->viewport()->width();
    // The shares add up to 37/40, so a little width stays free: 300 pixels give 37, 120 and 120,
    // leaving 23.
    m_list->setColumnWidth(0, width / 8);
    m_list->setColumnWidth(1, 2 * width / 5);
    m_list->setColumnWidth(2, 2 * width / 5);
}

}  // namespace velmar
