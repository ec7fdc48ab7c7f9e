/*
 * Lets the user pick a colour in a grid and step through its cells in the view. The dialog does
 * not search: FindStep takes a request from the remembered states and sends it to the view, which
 * reports a hit through MarkFound while the message is still being handled. MarkFound notes the
 * cell and sends a second message to centre on it. Build must have run before a colour can be
 * searched, and the constructor sees to that.
 */
#include "app/dialogs/ColorFindDlg.h"

#include "app/dialogs/ColorFindGridCtrl.h"
#include "app/dialogs/DialogButton.h"
#include "app/views/PicView.h"
#include "drawing/view/CenterCell.h"
#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "settings/boxes/Message.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tarvex {

// The states get a copy of the colours, because the count and the grid below still read the
// parameter; moving it there would leave them an empty list.
CColorFindDlg::CColorFindDlg(const stitchbed::ColorItemMap* items,
                             std::vector<std::uint8_t> colours, const platform::Rect& selection,
                             const platform::Rect& canvas, sketchkit::CNetworkView& parent)
    : TranslatedDialog(&parent, Placement::AsItIs),
      m_view(parent),
      m_states(colours, selection, canvas),
      m_nColorCount(static_cast<int>(colours.size())),
      m_grid(new CColorFindGridCtrl(items, this)),
      m_items(new QLabel),
      m_selectionOnly(new QCheckBox(u"Selection Only"_qs)),
      m_findPrevious(NewDialogButton(u"Find Previous"_qs, u"findPrevious"_qs)),
      m_findNext(NewDialogButton(u"Find Next"_qs, u"findNext"_qs)) {
    setWindowTitle(u"Color Find"_qs);
    setModal(false);
    m_grid->setObjectName(u"grid"_qs);
    m_grid->FillColors(colours);
    m_grid->SetClickHandler([this](int colour) { OnGridSelect(colour); });
    m_items->setObjectName(u"items"_qs);
    m_selectionOnly->setObjectName(u"selectionOnly"_qs);
    // Without a selection the box is off and cannot be ticked, so the search covers the canvas.
    m_selectionOnly->setEnabled(!selection.isEmpty());
    m_selectionOnly->setChecked(!selection.isEmpty());
    for (QPushButton* find : {m_findPrevious, m_findNext}) {
        find->setEnabled(false);
    }
    QPushButton* cancel = NewDialogButton(u"Cancel"_qs, u"cancel"_qs);
    connect(m_selectionOnly, &QCheckBox::clicked, this, &CColorFindDlg::OnSelectionOnly);
    connect(m_findPrevious, &QPushButton::clicked, this, &CColorFindDlg::OnFindPrevious);
    connect(m_findNext, &QPushButton::clicked, this, &CColorFindDlg::OnFindNext);
    connect(cancel, &QPushButton::clicked, this, &CColorFindDlg::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_grid, 0, 0, 1, 5);
    layout->addWidget(m_items, 1, 0);
    layout->addWidget(m_selectionOnly, 2, 0);
    layout->setColumnStretch(1, 1);
    layout->addWidget(m_findPrevious, 2, 2);
    layout->addWidget(m_findNext, 2, 3);
    layout->addWidget(cancel, 2, 4);
    resize(400, 300);
    // This comes after the box has its starting state, which Build reads.
    BuildFindStates();
}

void CColorFindDlg::OnInitDialog() {
    // The number goes in after translation, since the text is looked up with its "%d".
    m_items->setText(CLanguageHelper::GetLangString(u"%d Items"_qs)
                         .replace(u"%d"_qs, QString::number(m_nColorCount)));
}

void CColorFindDlg::BuildFindStates() {
    m_states.Build(m_selectionOnly->isChecked(), m_view.OriginIsTop());
}

// The chosen colour stays chosen, but its next step starts from the corner of the new area.
void CColorFindDlg::OnSelectionOnly() {
    BuildFindStates();
}

void CColorFindDlg::OnGridSelect(int colour) {
    for (QPushButton* find : {m_findPrevious, m_findNext}) {
        find->setEnabled(colour >= 0);
    }
    // Choose runs for -1 too, so that no colour stays current once the grid's selection is
    // cleared. A colour searched before brings the view back to its cell.
    if (const std::optional<QPoint> shown = m_states.Choose(colour)) {
        MarkFound(colour, *shown);
    }
}

void CColorFindDlg::OnFindNext() {
    FindStep(kFindNext);
}

void CColorFindDlg::OnFindPrevious() {
    FindStep(kFindPrevious);
}

void CColorFindDlg::FindStep(int direction) {
    std::optional<tagFindColor> request = m_states.Request(direction);
    if (!request) {
        return;
    }
    // The request is a local, so its address holds only during this call and the receiver must not
    // keep it.
    const std::intptr_t result = platform::sendWindowMessage(
        &m_view, CPicView::kFindColorMessage, reinterpret_cast<std::uintptr_t>(&*request), 0, this);
    if (result == CPicView::kColorNotFound) {
        prefsmith::Message(u"not found"_qs);
    }
    // Finished changes only the direction, so a position that MarkFound wrote during the call
    // survives.
    m_states.Finished(direction);
}

void CColorFindDlg::MarkFound(int colour, QPoint cell) {
    // A colour without a state leaves the view where it is.
    if (m_states.MarkFound(colour, cell)) {
        CenterView(cell, false);
    }
}

void CColorFindDlg::CenterView(QPoint cell, bool movePointer) {
    sketchkit::CenterCellTag centre{.x = cell.x(), .y = cell.y(), .movePointer = movePointer};
    platform::sendWindowMessage(&m_view, sketchkit::kCenterCellMessage,
                                reinterpret_cast<std::uintptr_t>(&centre), 0, this);
}

void CColorFindDlg::reject() {
    // This is the one place that asks for the pointer to move; a find only centres the view.
    if (const std::optional<QPoint> last = m_states.LastFound()) {
        CenterView(*last, true);
    }
    TranslatedDialog::reject();
}

}  // namespace tarvex
