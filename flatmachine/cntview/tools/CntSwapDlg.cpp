/*
 * Asks for two different systems to swap, each set in its own value chooser. The choosers start at
 * systems 1 and 2, a pair that accept() would take as it is. accept() reads both, refuses an
 * unusable pair with a message, and otherwise stores the numbers for the getters and closes the
 * dialog.
 */
#include "flatmachine/cntview/tools/CntSwapDlg.h"

#include "flatmachine/controls/ValueStatic.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/controls/OkCancelButtons.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmar {
namespace {

constexpr int kChooserWidth = 120;
constexpr int kFontKindLarge = 1;

CValueStatic* ValueChooser(const QString& title, int systems, int value, QWidget* parent) {
    auto* chooser = new CValueStatic(title, kFontKindLarge, parent);
    chooser->SetMaximum(systems);
    chooser->SetValue(value);
    chooser->setMinimumWidth(kChooserWidth);
    return chooser;
}

}  // namespace

CCntSwapDlg::CCntSwapDlg(int systems, QWidget* parent)
    : QDialog(parent),
      m_one(ValueChooser(u"System One"_qs, systems, 1, this)),
      m_two(ValueChooser(u"System Two"_qs, systems, 2, this)) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Swap"_qs));
    auto* form = new QFormLayout;
    form->addRow(new QLabel(CLanguageHelper::GetLangString(u"System One"_qs), this), m_one);
    form->addRow(new QLabel(CLanguageHelper::GetLangString(u"System Two"_qs), this), m_two);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(prefsmith::OkCancelButtons(*this));
}

void CCntSwapDlg::accept() {
    const int one = m_one->GetValue();
    const int two = m_two->GetValue();
    // A 0 names no system, as they count from 1, and swapping a system with itself would change
    // nothing.
    if (one == 0 || two == 0 || one == two) {
        prefsmith::Message(u"Invalid Data"_qs);
        return;
    }
    // Stored after the check, so the getters still return 0 if the user is refused and then
    // cancels.
    m_nSystemOne = one;
    m_nSystemTwo = two;
    QDialog::accept();
}

}  // namespace velmar
