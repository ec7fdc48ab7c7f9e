/*
 * Shows and edits how a compile expands yarns, mixing values of the machine with one stored
 * setting. LoadData copies the machine's values into members, the bindings tie those members to
 * the controls, CheckData tests them, and AfterApply hands the flag and needles back through
 * CompileOptions. The expand mode takes the common route of the base page by way of kExpandKeys,
 * and the grid works on the yarn table it was given.
 */
#include "flatmachine/compile/CompileExpand.h"

#include "flatmachine/compile/CompileOptionRules.h"
#include "flatmachine/compile/CompileOptions.h"
#include "flatmachine/yarn/YarnExpandGridCtrl.h"
#include "platform/messages/WindowMessage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace velmar {
namespace {

using prefsmith::ControlKind;
using Field = tagFlatMachineInfo::Field;

// The combo's value is the position in this list, so 3 stands for 1x3; an item put in the middle
// would shift the meaning of values already stored.
constexpr std::array<QStringView, 6> kExpandModeItems{u"select all", u"1x1", u"1x2",
                                                      u"1x3",        u"1x4", u"1x5"};
constexpr OptionKey kExpandMode{VelmarExpandMode};

// The needles first shown ask for three inches, whatever the yarns.
constexpr bool kShownForPlainYarns = false;

}  // namespace

CCompileExpand::CCompileExpand(CompileOptions& options, compile::tagYarnExpand* yarnExpand,
                               QWidget* parent)
    : CompileOptionPage(u"Expand Flag"_qs, kExpandKeys, parent),
      m_options(options),
      m_needlesEdit(prefsmith::newNumberEdit()),
      m_flagBox(new QCheckBox(u"Expand Flag"_qs)),
      m_grid(new CYarnExpandGridCtrl(yarnExpand, this)) {
    const std::vector<QFormLayout*> frames = addFrames({QString(), QString()});
    QFormLayout& form = *frames.front();
    // Disabled because the systems and the pull board are shown for information only: AfterApply
    // does not write them back.
    QLineEdit* systems = prefsmith::newNumberEdit();
    systems->setEnabled(false);
    form.addRow(new QLabel(u"System Number"_qs), systems);
    auto* pullBoard = new QCheckBox(u"Pull Board"_qs);
    pullBoard->setEnabled(false);
    form.addRow(pullBoard);
    form.addRow(m_flagBox);
    form.addRow(new QLabel(u"Expand Needles"_qs), m_needlesEdit);
    AddRow({ControlKind::Combo, kExpandMode, u"Expand Mode", 0, kExpandModeItems}, form);
    frames.back()->addRow(m_grid);

    m_bindings.number(systems, m_systems);
    m_bindings.check(pullBoard, m_pullBoard);
    m_bindings.check(m_flagBox, m_expandFlag);
    m_bindings.number(m_needlesEdit, m_expandNeedles);
    prefsmith::PageBindings::onChange(m_flagBox, [this] { OnExpandFlagChanged(); });
    prefsmith::PageBindings::onChange(m_needlesEdit, [this] { OnOptionChange(); });
    Reload();
}

void CCompileExpand::LoadData() {
    const tagFlatMachineInfo& machine = m_options.Machine();
    m_systems = machine[Field::KnittingSystems];
    m_pullBoard = machine[Field::PullBoard];
    m_expandFlag = m_options.ExpandFlag();
    // The larger of the two wins: a stored 20 against a minimum of 36 shows 36, while a stored 50
    // stays. A raised number is also what AfterApply stores.
    m_expandNeedles =
        std::max(m_options.ExpandNeedles(),
                 rules::ExpandNeedles(machine[Field::NeedlesPerInch], kShownForPlainYarns));
}

void CCompileExpand::ShowData() {
    CompileOptionPage::ShowData();
    m_needlesEdit->setEnabled(m_expandFlag != 0);
    Control(kExpandMode)->setEnabled(m_expandFlag != 0);
}

void CCompileExpand::OnExpandFlagChanged() {
    OnOptionChange();
    // ShowData enables the needles and the mode by m_expandFlag, not by the box, so the member
    // must hold the new state by now.
    ShowData();
}

// The needles are checked before the grid, so that the grid writes the
// machine's yarn table only when the whole page is applied.
bool CCompileExpand::CheckData() {
    // This minimum follows the yarns now in the grid, so it can differ from the one LoadData used.
    // With the flag off the needles are not tested.
    const int least = rules::ExpandNeedles(m_options.Machine()[Field::NeedlesPerInch],
                                           m_grid->HasMatchingExpandYarn());
    return prefsmith::meetsAll({{m_expandFlag == 0 || m_expandNeedles >= least,
                                 u"please input avail needles"_qs, m_needlesEdit}}) &&
           m_grid->CheckData();
}

void CCompileExpand::OnModified(const platform::WindowMessage& message) {
    // Returning here keeps an edit in the grid from being taken for a settings change made
    // elsewhere.
    if (message.sender() == m_grid) {
        OnOptionChange();
        return;
    }
    CompileOptionPage::OnModified(message);
}

void CCompileExpand::AfterApply() {
    m_options.SetExpand(m_expandFlag, m_expandNeedles);
}

}  // namespace velmar
