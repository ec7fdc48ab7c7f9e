/*
 * Shows one action of a table as a coloured field with a caption and lets the mouse change it.
 * Changes of action go through ShowEntry, which turns a table position into colour and caption,
 * for this control and for a linked partner; painting then uses just those stored values. The
 * mouse handlers tell the parent afterwards, while SetAction does so silently.
 */
#include "flatmachine/controls/ColorStatic.h"

#include "flatmachine/controls/ControlFonts.h"
#include "flatmachine/controls/ControlNotify.h"
#include "flatmachine/dialogs/SelActDlg.h"
#include "language/LanguageHelper.h"
#include "settings/controls/ColorRef.h"
#include "settings/groups/VelmarSettings.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace velmar {
namespace {

constexpr int kCaptionPixels = 18;
constexpr int kNameA = 1;

bool clicksChangeAction() {
    return GetVelmarParameters(VelmarChangeAct) != 0;
}

QString translated(QStringView name) {
    return name.isEmpty() ? QString() : CLanguageHelper::GetLangString(name.toString());
}

}  // namespace

// The starting colour is read from m_actions, so that member has to stay declared before
// m_crColor.
CColorStatic::CColorStatic(int kind, QWidget* parent)
    : QFrame(parent), m_nKind(kind), m_actions(actionTable(kind)), m_crColor(m_actions[0].colour) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // The action's name needs the full height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Nothing is redrawn here: the link shows from the next change of action, so link first and call
// SetAction after. The link runs one way, and a null partner ends it.
void CColorStatic::SetLinkedCombo(CColorStatic* partner, int nameMode) {
    if (m_nKind == kFirstActionSet || m_nKind == kSecondActionSet) {
        return;
    }
    m_partner = partner;
    m_nNameMode = nameMode;
}

void CColorStatic::SetAction(std::uint8_t code) {
    const auto found = std::ranges::find(m_actions, code, &ActionEntry::code);
    ShowEntry(found == m_actions.end() ? 0 : static_cast<int>(found - m_actions.begin()));
}

std::uint8_t CColorStatic::GetAction() const {
    return m_actions[static_cast<std::size_t>(m_nIndex)].code;
}

bool CColorStatic::IsMarkedAction() const {
    return m_actions[static_cast<std::size_t>(m_nIndex)].marked;
}

QSize CColorStatic::sizeHint() const {
    // With a frame one pixel wide this gives 18 + 2 + 6 = 26 pixels, which the fixed vertical
    // policy holds to.
    return {100, kCaptionPixels + 2 * frameWidth() + 6};
}

void CColorStatic::ShowEntry(int index) {
    const ActionEntry& entry = m_actions[static_cast<std::size_t>(index)];
    const bool ownNameA = m_nNameMode == kNameA;
    Show(entry.colour, translated(ownNameA ? entry.nameA : entry.name), index);
    // Calls the partner's Show, not its ShowEntry, so two controls linked to each other do not
    // call back and forth for ever. The position is passed on too, so the partner must use the
    // same table.
    if (m_partner != nullptr) {
        m_partner->Show(entry.colour, translated(ownNameA ? entry.name : entry.nameA), index);
    }
}

void CColorStatic::Show(std::uint32_t colour, const QString& caption, int index) {
    m_crColor = colour;
    m_strCaption = caption;
    m_nIndex = index;
    update();
}

void CColorStatic::StepBy(int steps) {
    const int count = static_cast<int>(m_actions.size());
    // The remainder of a negative number is negative in C++, hence the added count. With 13
    // actions, one step back from 0 gives -1, then 12; one step on from 12 gives 0.
    ShowEntry(((m_nIndex + steps) % count + count) % count);
    notifyParentChanged(*this);
}

void CColorStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = contentsRect();
    painter.fillRect(client, prefsmith::toQColor(m_crColor));
    painter.setPen(Qt::black);
    painter.setFont(controlFont(kCaptionPixels));
    painter.drawText(client, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_strCaption);
    drawFrame(&painter);
}

void CColorStatic::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && clicksChangeAction()) {
        StepBy(1);
    }
}

void CColorStatic::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseDoubleClickEvent(event);
        return;
    }
    // The first click of the double click stepped on; the dialog starts from
    // the action shown before it.
    if (clicksChangeAction()) {
        StepBy(-1);
    }
    const std::unique_ptr<CActionChoiceDlg> dialog = makeActionChoiceDlg(m_nKind);
    dialog->SetIndex(m_nIndex);
    // On cancel the action from before the double click stays. With the click setting on, the
    // parent has by then heard of the step forward and the step back.
    if (dialog->exec() != QDialog::Accepted) {
        return;
    }
    ShowEntry(dialog->GetIndex());
    notifyParentChanged(*this);
}

}  // namespace velmar
