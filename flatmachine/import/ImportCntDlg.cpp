/*
 * Asks for the path of the file to import, in a dialog with an edit field, a browse button and OK
 * and Cancel buttons. Typing and browsing both end in the same edit field, which Path reads and
 * accept tests by its length alone.
 */
#include "flatmachine/import/ImportCntDlg.h"

#include "language/LanguageHelper.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/boxes/Message.h"
#include "settings/controls/OkCancelButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {
namespace {

constexpr int kShortestCntPath = 7;

}  // namespace

CImportCntDlg::CImportCntDlg(QWidget* parent) : QDialog(parent), m_path(new QLineEdit(this)) {
    setWindowTitle(Translated(u"Import CNT File"_qs));
    m_path->setMinimumWidth(320);
    auto* browse = new QPushButton(Translated(u"..."_qs), this);
    // As an auto-default button it could be pressed by Enter in the path field, which would open
    // the file dialog instead of accepting.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CImportCntDlg::Browse);

    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(Translated(u"File"_qs), this));
    file->addWidget(m_path, 1);
    file->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addWidget(prefsmith::OkCancelButtons(*this));
}

QString CImportCntDlg::Path() const {
    return m_path->text();
}

void CImportCntDlg::Browse() {
    const QString filter = Translated(u"Knit CNT Files"_qs) + u" (*.CNT)"_qs;
    const QString path =
        platform::presentFileDialog({platform::FileDialogKind::Open, filter, u"CNT"_qs});
    // An empty result must not wipe out a path entered before.
    if (!path.isEmpty()) {
        m_path->setText(path);
    }
}

void CImportCntDlg::accept() {
    if (Path().size() < kShortestCntPath) {
        prefsmith::Message(u"please select knit file..."_qs);
        return;
    }
    QDialog::accept();
}

}  // namespace velmar
