/*
 * Builds the option dialogs of the vertical and horizontal mirror and the mirror copy, and picks
 * the horizontal one by the document's machine type. Widgets are bound to option fields in the
 * constructors and filled by show(). The "Paste" box and its corner list are one helper,
 * PastePointControls, that both horizontal dialogs hold; it works on the dialog's own options and
 * bindings, and the dialog must pass OnInitDialog() on to it, or the corner list stays empty. The
 * mirror copy can open the colour pair table as a nested dialog.
 */
#include "drawing/dialogs/MirrorDlgs.h"

#include "drawing/view/NetworkView.h"
#include "machinebase/MachineKinds.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstddef>

namespace sketchkit {
namespace {

// The pairs of each group box of the pair table.
constexpr int kPairsPerBox = 11;
constexpr int kPairEditWidth = 44;

// A view without a document counts as type 0.
int machineTypeOf(const CNetworkView& view) {
    CDrawDoc* document = view.GetDocument();
    return document != nullptr ? document->GetMachineType() : 0;
}

// The object name is the settings key of the value, so an edit can be found by the key it stands
// for.
QLineEdit* pairEdit(int key) {
    QLineEdit* edit = NamedNumberEdit(QString::number(key));
    edit->setFixedWidth(kPairEditWidth);
    return edit;
}

QHBoxLayout* pasteRow(const PastePointControls& paste) {
    auto* row = new QHBoxLayout;
    row->addWidget(paste.paste());
    row->addWidget(paste.point(), 1);
    return row;
}

}  // namespace

// The paste choice has the same settings key as in the horizontal mirror, so changing it here
// changes what those dialogs load next.
CVertMirrorDlg::CVertMirrorDlg(QWidget* parent) : UncheckedDialog(u"Mirror Vertically"_qs, parent) {
    QCheckBox* paste = NamedCheck(u"Paste"_qs, u"paste"_qs);
    auto* content = new QVBoxLayout;
    content->addWidget(paste);
    setContent(content);
    m_bindings.check(paste, m_options.paste);
    m_bindings.show();
}

// Keeps references to both arguments, so the options and bindings must outlive this object. The
// corner is bound here, but its list is filled in OnInitDialog().
PastePointControls::PastePointControls(MirrorPasteOptions& options,
                                       prefsmith::PageBindings& bindings)
    : m_options(options),
      m_bindings(bindings),
      m_paste(NamedCheck(u"Paste"_qs, u"paste"_qs)),
      m_point(new QComboBox) {
    m_point->setObjectName(u"point"_qs);
    bindings.check(m_paste, options.paste);
    bindings.index(m_point, options.point);
    prefsmith::PageBindings::onChange(m_paste, [this] { OnPaste(); });
}

void PastePointControls::OnInitDialog() {
    // The order of the corners gives the stored index: Left Down 0, Right Down 1, Left Up 2, Right
    // Up 3.
    prefsmith::fillTranslated(*m_point,
                              {u"Left Down"_qs, u"Right Down"_qs, u"Left Up"_qs, u"Right Up"_qs});
    // Has to follow the filling, because a combo box without entries cannot select an index. This
    // shows the dialog's other bindings again too.
    m_bindings.show();
    // Called directly, since showing a value that the check box already has brings no change to
    // react to.
    OnPaste();
}

void PastePointControls::OnPaste() {
    m_bindings.read();
    m_point->setEnabled(m_options.paste != 0);
}

// m_options is declared before m_paste in the class and must stay so: m_paste is built on a
// reference into it.
CHoriMirrorDlg::CHoriMirrorDlg(QWidget* parent)
    : ToolDialog(u"Mirror Horizontally"_qs, parent),
      m_options(HoriMirrorOptions::Load()),
      m_paste(m_options.paste, m_bindings) {
    QCheckBox* enabled = NamedCheck(u"Enable Mirror"_qs, u"enabled"_qs);
    auto* table = new QHBoxLayout;
    QGridLayout* pairs = nullptr;
    for (int pair = 0; pair < HoriMirrorOptions::kShownPairs; ++pair) {
        // Starts a new box at pairs 0, 11, 22 and 33, so 42 pairs fill three boxes of 11 and one
        // of 9. Pair 0 makes the first box, so `pairs` is set before its first use. Pair 25 lands
        // in the third box, row 25 % 11 = 3.
        if (pair % kPairsPerBox == 0) {
            auto* box = new QGroupBox;
            pairs = new QGridLayout(box);
            table->addWidget(box, 0, Qt::AlignTop);
        }
        const auto at = static_cast<std::size_t>(pair);
        m_left[at] = pairEdit(HoriMirrorOptions::LeftKey(pair));
        m_right[at] = pairEdit(HoriMirrorOptions::RightKey(pair));
        pairs->addWidget(m_left[at], pair % kPairsPerBox, 0);
        pairs->addWidget(m_right[at], pair % kPairsPerBox, 1);
        m_bindings.number(m_left[at], m_options.left[at]);
        m_bindings.number(m_right[at], m_options.right[at]);
    }
    auto* content = new QVBoxLayout;
    content->addWidget(enabled);
    content->addLayout(table);
    content->addLayout(pasteRow(m_paste));
    setContent(content);
    m_bindings.check(enabled, m_options.enabled);
    m_bindings.show();
}

void CHoriMirrorDlg::OnInitDialog() {
    m_paste.OnInitDialog();
}

bool CHoriMirrorDlg::Apply() {
    // The refusal carries a settings key in place of an enum value, and editOf() turns it back
    // into the edit.
    return CheckAndSave(m_options, [this](int key) { return editOf(key); });
}

// Inverts LeftKey() and RightKey() by subtracting the key of pair 0. This relies on the keys of a
// side being consecutive and on the right side's lying above the left's: RightKey(0) + 5 leads to
// m_right[5]. The key must be one of a shown pair, as the index is not checked.
QLineEdit* CHoriMirrorDlg::editOf(int key) const {
    const int right = HoriMirrorOptions::RightKey(0);
    return key >= right ? m_right[static_cast<std::size_t>(key - right)]
                        : m_left[static_cast<std::size_t>(key - HoriMirrorOptions::LeftKey(0))];
}

CHoriMirror2Dlg::CHoriMirror2Dlg(QWidget* parent)
    : UncheckedDialog(u"Mirror Horizontally"_qs, parent), m_paste(m_options.paste, m_bindings) {
    auto* content = new QVBoxLayout;
    content->addLayout(pasteRow(m_paste));
    setContent(content);
    m_bindings.show();
}

void CHoriMirror2Dlg::OnInitDialog() {
    m_paste.OnInitDialog();
}

// The type is read once, at creation. The caller owns the dialog through the returned pointer,
// while the view is passed as its parent.
std::unique_ptr<ToolDialog> NewHoriMirrorDlg(CNetworkView& owner) {
    if (machineTypeOf(owner) == kFlatMachine) {
        return std::make_unique<CHoriMirrorDlg>(&owner);
    }
    return std::make_unique<CHoriMirror2Dlg>(&owner);
}

CMirrorCopyDlg::CMirrorCopyDlg(CNetworkView& owner)
    : ToolDialog(u"Mirror Copy"_qs, &owner),
      m_owner(owner),
      m_options(MirrorCopyOptions::Load()),
      m_interval(NamedNumberEdit(u"interval"_qs)),
      m_optionSettings(NamedButton(u"option settings"_qs, u"optionSettings"_qs)) {
    QButtonGroup* directions = newRadios({u"Left", u"Right", u"Top", u"Bottom"});
    auto* interval = new QHBoxLayout;
    interval->addWidget(new QLabel(u"Interval"_qs));
    interval->addWidget(m_interval, 1);
    auto* content = new QVBoxLayout;
    content->addWidget(RadioBox(u"Direction"_qs, *directions, 2));
    content->addLayout(interval);
    content->addWidget(m_optionSettings);
    setContent(content);
    m_bindings.radios(directions, m_options.direction);
    m_bindings.number(m_interval, m_options.interval);
    m_bindings.show();
    connect(m_optionSettings, &QAbstractButton::clicked, this, &CMirrorCopyDlg::OnOptionSettings);
}

// The pair table belongs to flat machines, so the button that leads to it is hidden for other
// types.
void CMirrorCopyDlg::OnInitDialog() {
    if (machineTypeOf(m_owner) != kFlatMachine) {
        m_optionSettings->hide();
    }
}

// Runs modally on top of this dialog and saves its own options on OK. Pairs confirmed there stay
// stored even if the mirror copy is then cancelled.
void CMirrorCopyDlg::OnOptionSettings() {
    CHoriMirrorDlg pairs(this);
    pairs.exec();
}

// The interval is the one field that can be refused; the direction is stored without a check.
bool CMirrorCopyDlg::Apply() {
    return CheckAndSave(m_options, [this](MirrorCopyOptions::Field) { return m_interval; });
}

}  // namespace sketchkit
