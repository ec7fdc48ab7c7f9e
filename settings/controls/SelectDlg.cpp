/*
 * Lets the user pick from a list of texts and keeps the number of the chosen row. The constructor
 * fills the table, showing the dialog sizes the columns and selects the starting row, and
 * accepting stores the choice for the caller to read. Rows count from 0, so the number in the
 * first column is the index into the entries.
 */
#include "settings/controls/SelectDlg.h"

#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/controls/DialogButtons.h"

#include <QDialogButtonBox>

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace prefsmith {

SelectDlg::SelectDlg(int initialRow, const QStringList& entries, QWidget* parent)
    : QDialog(parent),
      m_list(new QTableWidget(static_cast<int>(entries.size()), 2)),
      m_initial(initialRow) {
    setWindowTitle(u"Please Select..."_qs);
    SetWindowCaption(this);
    m_list->setHorizontalHeaderLabels(
        {u"#"_qs, CLanguageHelper::GetLangString(u"selection..."_qs)});
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < m_list->rowCount(); ++row) {
        m_list->setItem(row, 0, new QTableWidgetItem(QString::number(row)));
        m_list->setItem(row, 1, new QTableWidgetItem(entries[row]));
    }
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &SelectDlg::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(okCancelButtons(*this));
    resize(360, 320);
}

// Selected rows need not come in row order, so the smallest is taken: picking 3 and then 1 gives
// 1. It is stored before the base class closes the dialog and signals the result.
void SelectDlg::accept() {
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    m_chosen =
        selected.isEmpty() ? -1 : std::ranges::min_element(selected, {}, &QModelIndex::row)->row();
    QDialog::accept();
}

// The viewport has its laid-out width only now; at 300 pixels the columns get 30 and 250.
void SelectDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const int width = m_list->viewport()->width();
    m_list->setColumnWidth(0, width / 10);
    m_list->setColumnWidth(1, width * 5 / 6);
    if (isRow(m_initial)) {
        m_list->setCurrentCell(m_initial, 0);
        m_list->scrollToItem(m_list->item(m_initial, 0));
        m_list->setFocus();
    }
}

bool SelectDlg::isRow(int row) const {
    return row >= 0 && row < m_list->rowCount();
}

}  // namespace prefsmith
