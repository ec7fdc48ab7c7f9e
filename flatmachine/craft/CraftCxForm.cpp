/*
 * Keeps the fields of a craft bill consistent with each other and decides which dialog controls
 * are open. The neck kind rule opens or clears the neck options, then calls the side rule, which
 * ends in the v-neck split rule; the inner rules read the enabled states the outer ones have just
 * set, so the order matters. A cleared check box stays 0 when a later rule opens it again.
 */
#include "flatmachine/craft/CraftCxForm.h"

#include "flatmachine/craft/draw/RibbingTable.h"

namespace velmar {
namespace {

using Control = CraftCxControl;

// A density must be strictly above this to count as entered, so the default 0.0 does not.
constexpr double kLeastDensity = 0.00001;
constexpr double kCentimetresPerDensity = 10.0;

}  // namespace

// The set of disabled controls starts empty, so until the rules first run only Preview is closed,
// matching the two densities of 0.
CraftCxForm::CraftCxForm(int knitColumns) : m_nKnitColumns(knitColumns) {
    SetDefaults();
    Enable(Control::Preview, false);
}

bool CraftCxForm::IsEnabled(CraftCxControl control) const {
    return !m_disabled.test(static_cast<std::size_t>(control));
}

void CraftCxForm::Enable(CraftCxControl control, bool enabled) {
    m_disabled.set(static_cast<std::size_t>(control), !enabled);
}

void CraftCxForm::AllowCheck(CraftCxControl control, int& field, bool allowed) {
    if (!allowed) {
        field = 0;
    }
    Enable(control, allowed);
}

void CraftCxForm::SetDefaults() {
    m_fields = tagCraftCxFields{};
    // Must follow the reset, which leaves 0 here. The halving drops the remainder: 201 columns
    // give 100.
    m_fields.KnitCenterCol = m_nKnitColumns / 2;
}

void CraftCxForm::UpdateControlStates() {
    ApplyNewRules();
    ApplyDensityRule();
}

void CraftCxForm::ApplyNewRules() {
    ApplyJoinLycarRule();
    ApplyPullBoardRule();
    ApplyKeepKnitRule();
    ApplyRibbingKindRule();
    ApplyNeckKindRule();
}

void CraftCxForm::ApplyRibbingKindRule() {
    const bool sided = HasRibbingSide(m_fields.RibbingKind);
    if (!sided) {
        // Position 6 is the empty entry of the side list. Going back to a kind with sides opens
        // the list but does not bring the former side back.
        m_fields.RibbingSide = tagCraftCxFields::kNoRibbingSide;
    }
    Enable(Control::RibbingSide, sided);
}

void CraftCxForm::ApplyNeckKindRule() {
    const bool cut = m_fields.IsNeckCut();
    if (!cut) {
        m_fields.Side = tagCraftCxFields::WholePiece;
    }
    Enable(Control::Side, cut);
    AllowCheck(Control::VNeckSplit, m_fields.VNeckSplit, cut);
    AllowCheck(Control::CNeckSplit, m_fields.CNeckSplit, cut);
    AllowCheck(Control::VNeckIntarsia, m_fields.VNeckIntarsia, cut);
    AllowCheck(Control::MiddleMark, m_fields.MiddleMark,
               m_fields.IsNoNeck() || m_fields.IsDummyNeck());
    // Runs after the checks above because it narrows them: a cut neck opens the splits, and a side
    // piece then closes and clears them.
    ApplySideRule();
    ApplyMiddleMarkRule();
    ApplyStartNeedlesRule();
    const bool neckNeedles = !m_fields.IsNoNeck();
    for (const Control control : {Control::LeftNeedles, Control::RightNeedles,
                                  Control::MiddleNeedles, Control::NeckOffset}) {
        Enable(control, neckNeedles);
    }
}

void CraftCxForm::ApplySideRule() {
    if (IsEnabled(Control::Side)) {
        const bool whole = !m_fields.IsSidePiece();
        AllowCheck(Control::VNeckSplit, m_fields.VNeckSplit, whole);
        AllowCheck(Control::CNeckSplit, m_fields.CNeckSplit, whole);
        AllowCheck(Control::VNeckIntarsia, m_fields.VNeckIntarsia, whole);
    }
    ApplyVNeckSplitRule();
}

void CraftCxForm::ApplyKeepKnitRule() {
    const bool keep = m_fields.KeepKnit != 0;
    AllowCheck(Control::KeepIntarsia, m_fields.KeepIntarsia, keep);
    for (const Control control :
         {Control::KnitCenterCol, Control::KnitCenterRow, Control::MarginHorzUp,
          Control::MarginHorzDown, Control::MarginVert}) {
        Enable(control, keep);
    }
}

void CraftCxForm::ApplyStartNeedlesRule() {
    // 121 start needles open the box; 120 close and clear it.
    AllowCheck(Control::TakeMiddlePin, m_fields.TakeMiddlePin, m_fields.StartNeedles % 2 != 0);
}

// The value edit follows its box also while the box is disabled, so that it
// is never open beside a split that cannot be chosen.
void CraftCxForm::ApplyVNeckSplitRule() {
    const bool allowed = IsEnabled(Control::VNeckSplit);
    const bool split = allowed && m_fields.VNeckSplit != 0;
    if (allowed) {
        // A split wins over intarsia: with both set, intarsia is cleared. Where no split is
        // allowed, intarsia stays as the calling rules left it.
        AllowCheck(Control::VNeckIntarsia, m_fields.VNeckIntarsia, !split);
    }
    Enable(Control::VNeckSplitValue, split);
}

void CraftCxForm::ApplyMiddleMarkRule() {
    Enable(Control::MiddleMarkValue, IsEnabled(Control::MiddleMark) && m_fields.MiddleMark != 0);
}

void CraftCxForm::ApplyJoinLycarRule() {
    Enable(Control::LycarCount, m_fields.JoinLycar != 0);
}

void CraftCxForm::ApplyPullBoardRule() {
    Enable(Control::Rubbishs, m_fields.PullBoard == 0);
}

void CraftCxForm::ApplyDensityRule() {
    Enable(Control::Preview,
           m_fields.DensityVert > kLeastDensity && m_fields.DensityHorz > kLeastDensity);
}

void CraftCxForm::NormaliseVNeckSplitValue() {
    int& value = m_fields.VNeckSplitValue;
    // 5 becomes 4, 1 becomes 0 and then 2, and -3 becomes -4 and then 2.
    if (value % 2 != 0) {
        --value;
    }
    if (value <= 0) {
        value = 2;
    }
}

void CraftCxForm::ConvertDensities(int densityMode) {
    // 50 per 10 cm becomes 12.7 per inch, and the other factor reverses it. The fields do not
    // record their unit, so a second call with the same mode would scale them again.
    const double factor = densityMode != 0 ? kCentimetresPerInch / kCentimetresPerDensity
                                           : kCentimetresPerDensity / kCentimetresPerInch;
    m_fields.DensityVert *= factor;
    m_fields.DensityHorz *= factor;
}

}  // namespace velmar
