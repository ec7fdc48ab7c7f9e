/*
 * Wraps the check-message dialog in a small tool window, so that a report can stand beside its
 * owner without blocking it. ShowReport fills the embedded dialog, Open then shows the window and
 * animates its opacity, and closing it from the frame or through the dialog's own buttons ends in
 * closeEvent, which reports the position. The window frees itself on closing, so a caller must not
 * keep a pointer past that.
 */
#include "flatmachine/craft/CheckDataWindow.h"

#include "flatmachine/dialogs/CheckDataDlg.h"
#include "language/LanguageHelper.h"

#include <QCloseEvent>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace velmar {
namespace {

constexpr int kFadeMilliseconds = 300;
const QPoint kPlacedBySystem{-1, -1};

}  // namespace

CCheckDataWindow::CCheckDataWindow(QWidget& owner, QPoint position)
    : QWidget(&owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_dialog(new CCheckDataDlg(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CLanguageHelper::GetLangString(u"Message"_qs));
    // A dialog is a top-level window by default even with a parent; this turns it into a plain
    // child that the layout can hold.
    m_dialog->setWindowFlags(Qt::Widget);
    // Its OK and Cancel end the dialog and close the window round it.
    connect(m_dialog, &QDialog::finished, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dialog);
    if (position != kPlacedBySystem) {
        move(position);
    }
}

void CCheckDataWindow::ShowReport(const std::vector<CraftCxReportLine>& lines) {
    m_dialog->SetTypeIcon(CCheckDataDlg::InformationIcon);
    m_dialog->ClearText();
    for (const CraftCxReportLine& line : lines) {
        // The count of numbers picks the form: none prints the word, one a single figure, two the
        // left and then the right figure.
        switch (line.numbers.size()) {
            case 0:
                m_dialog->AddMessage(line.label, line.word);
                break;
            case 1:
                m_dialog->AddMessage(line.label, line.numbers[0]);
                break;
            default:
                m_dialog->AddMessage(line.label, line.numbers[0], line.numbers[1]);
                break;
        }
    }
}

void CCheckDataWindow::Open() {
    // Transparent before show(), or the window would flash up opaque before the fade begins.
    setWindowOpacity(0.0);
    show();
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeMilliseconds);
    fade->setStartValue(0.0);
    fade->setEndValue(kOpacity);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void CCheckDataWindow::closeEvent(QCloseEvent* event) {
    // Sent while the window still exists. pos() includes the frame, as move() does, so a stored
    // position brings the window back to the same spot.
    emit Closed(pos());
    QWidget::closeEvent(event);
}

}  // namespace velmar
