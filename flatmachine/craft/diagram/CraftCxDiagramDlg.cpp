/*
 * Builds a fixed-size dialog around the outline frame, with the two buttons below it; the outline
 * is moved into the frame, which keeps it for its repaints.
 */
#include "flatmachine/craft/diagram/CraftCxDiagramDlg.h"

#include "flatmachine/craft/diagram/CraftCxDiagramFrame.h"
#include "settings/boxes/Message.h"
#include "settings/controls/DialogUnits.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {

CCraftCxDiagramDlg::CCraftCxDiagramDlg(CraftCxOutline outline, QWidget* parent)
    : QDialog(parent), m_frame(new CCraftCxDiagramFrame(this)) {
    setWindowTitle(u"Diagram"_qs);
    // Dialog units are converted with the dialog's own font metrics, so the frame's pixel size
    // follows the font.
    m_frame->setFixedSize(
        prefsmith::dialogUnitSize(fontMetrics(), kFrameWidthUnits, kFrameHeightUnits));
    m_frame->SetOutline(std::move(outline));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(u"OK"_qs, QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(u"Cancel"_qs, QDialogButtonBox::RejectRole);
    // Both buttons close the dialog but leave different result codes, accepted and rejected.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addWidget(buttons);
    // Runs last, since it needs both buttons to exist and the title to be set.
    for (QWidget* window :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)}) {
        prefsmith::SetWindowCaption(window);
    }
}

}  // namespace velmar
