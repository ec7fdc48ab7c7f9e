/*
 * Searches the rows of the parent page for a system that matches the one entered here, and lists
 * the row numbers found. OnFind reads the condition from the system editor, takes the rows from
 * the parent and leaves the matching to FindCntRows. The parent also receives the row chosen by a
 * double click, so it has a part in both the search and the navigation.
 */
#include "flatmachine/cntview/tools/CntFindDlg.h"

#include "flatmachine/cntview/ActionView.h"
#include "flatmachine/cntview/SysWnd.h"
#include "flatmachine/cntview/tools/CntFind.h"
#include "flatmachine/cntview/tools/RowList.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/controls/CustomList.h"
#include "settings/controls/OkCancelButtons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {

CCntFindDlg::CCntFindDlg(QWidget* parent)
    : QDialog(parent),
      m_condition(new CSysWnd(this)),
      m_results(CreateRowList(u"Row Number"_qs, this)),
      m_find(new QPushButton(CLanguageHelper::GetLangString(u"Find"_qs), this)),
      m_clear(new QPushButton(CLanguageHelper::GetLangString(u"Clear"_qs), this)) {
    setWindowTitle(CLanguageHelper::GetLangString(u"CNT Find"_qs));
    m_condition->SetSysPage({}, true);
    GoToRowOnDoubleClick(*m_results, parent);
    connect(m_find, &QPushButton::clicked, this, &CCntFindDlg::OnFind);
    connect(m_clear, &QPushButton::clicked, this, &CCntFindDlg::OnClear);

    auto* commands = new QHBoxLayout;
    commands->addWidget(m_find);
    commands->addWidget(m_clear);
    commands->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(commands);
    right->addWidget(m_results, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_condition);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(prefsmith::OkCancelButtons(*this));
}

void CCntFindDlg::OnFind() {
    // Cleared before the checks, so that no earlier results remain beside a condition that is
    // refused.
    m_results->setRowCount(0);
    cntfile::tagPellokSysPage condition;
    m_condition->GetSysPage(condition);
    // An empty condition would match every row, so it is refused with a message.
    if (!condition.IsUsed()) {
        prefsmith::Message(u"please input find condition"_qs);
        return;
    }
    // With no parent, or one of another type, there are no rows to search and the list stays
    // empty.
    const auto* page = dynamic_cast<const CActionView*>(parentWidget());
    if (page == nullptr) {
        return;
    }
    const std::vector<int> rows = FindCntRows(page->Rows(), condition);
    // Holds back repainting while the lines are added, which may be many.
    m_results->setUpdatesEnabled(false);
    for (const int row : rows) {
        AppendRowLine(*m_results, QString::number(row), row);
    }
    m_results->setUpdatesEnabled(true);
}

void CCntFindDlg::showEvent(QShowEvent* event) {
    // The widths are taken here and not in the constructor, where the layout has not yet given the
    // list its size. A viewport of 300 gives columns of 100 and 150.
    QDialog::showEvent(event);
    // "#" a third of the list, the row number half of it.
    const int width = m_results->viewport()->width();
    m_results->setColumnWidth(0, width / 3);
    m_results->setColumnWidth(1, width / 2);
}

void CCntFindDlg::OnClear() {
    // Resets the condition alone; the results of the last search stay listed.
    m_condition->SetSysPage({}, true);
}

}  // namespace velmar
