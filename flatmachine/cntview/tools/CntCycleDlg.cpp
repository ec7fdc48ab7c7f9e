/*
 * Edits a caller's list of page cycles in a grid and writes it back on Save. The grid is filled
 * once from the list and then holds the working values, so Cancel leaves the caller's list as it
 * was. The dialog keeps a reference to that list, so the pointer must not be null and the list
 * must outlive the dialog.
 */
#include "flatmachine/cntview/tools/CntCycleDlg.h"

#include "flatmachine/cntview/tools/CntCycleGridCtrl.h"
#include "language/LanguageHelper.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {
namespace {

constexpr int kGridWidth = 300;
constexpr int kGridHeight = 260;

}  // namespace

CCntCycleDlg::CCntCycleDlg(std::vector<cntfile::tagPrmData>* cycles, int pageCount, QWidget* parent)
    : QDialog(parent), m_cycles(*cycles), m_grid(new CCntCycleGridCtrl(*cycles, pageCount, this)) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Cycle"_qs));
    m_grid->setMinimumSize(kGridWidth, kGridHeight);
    auto* buttons = new QDialogButtonBox(this);
    m_save = buttons->addButton(CLanguageHelper::GetLangString(u"Save"_qs),
                                QDialogButtonBox::AcceptRole);
    buttons->addButton(CLanguageHelper::GetLangString(u"Cancel"_qs), QDialogButtonBox::RejectRole);
    m_save->setEnabled(false);
    m_grid->SetEditedHandler([this] { m_save->setEnabled(true); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CCntCycleDlg::OnSave);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCntCycleDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
}

void CCntCycleDlg::OnSave() {
    // Must come before Records(), which reads the stored cell values and would miss text still in
    // an open editor.
    m_grid->commitPendingEdit();
    m_cycles = m_grid->Records();
    accept();
}

}  // namespace velmar
