/*
 * Builds the flat-machine page from a table of keyed rows and moves values between the Velmar
 * store and the controls. kFlatRows decides what is shown and in which frame, while
 * kFlatApplyOrder separately decides the order of writing. LoadData takes the stored values into
 * m_controls and m_bindings puts them on the screen; on apply they are read back, checked and
 * written key by key. The check has to come between reading and the first write, so that a refused
 * page leaves the store as it was.
 */
#include "settings/pages/PropertyFlat.h"

#include "settings/groups/VelmarChoices.h"
#include "settings/groups/VelmarSettings.h"

#include <QFormLayout>

namespace prefsmith {

namespace {

// The values index the list of forms that addFrames returns, so they must keep the order of the
// titles given in the constructor: SafeNeedles is 1 and picks the second frame.
enum FlatFrame { Machine, SafeNeedles, Jacquard };

constexpr int kThumbMinimum = 32;
constexpr int kThumbMaximum = 64;

// In the order of the page, top to bottom in each frame.
constexpr prefsmith::KeyedControl kFlatRows[] = {
    {ControlKind::Check, VelmarYarnPos, u"Auto Save Yarn Position", Machine},
    {ControlKind::Check, VelmarPreCheck, u"Check Before Compile", Machine},
    {ControlKind::Check, VelmarChangeAct, u"Auto Change CNT Action", Machine},
    {ControlKind::Check, VelmarBlackCircle, u"Use Black Circle", Machine, true},
    {ControlKind::Check, VelmarSaveExpand, u"Save Expand File", Machine},
    {ControlKind::Check, VelmarSingleViewExport, u"Export Single View", Machine},
    {ControlKind::Number, VelmarThumbHeight, u"Thumb Height", Machine},
    {ControlKind::Number, VelmarThumbWidth, u"Thumb Width", Machine},
    {ControlKind::Check, VelmarBrevane, u"Scissor with Clamp", Machine},
    {ControlKind::Check, VelmarCompileOptions, u"Display Compile Options", Machine},
    {ControlKind::Check, Velmar1x1Conversion, u"1x1 Conversion", Machine},
    {ControlKind::Number, VelmarWaySafeNeedle, u"Yarn", SafeNeedles},
    {ControlKind::Number, VelmarIntarsiaSafeNeedle, u"Intarsia", SafeNeedles},
    {ControlKind::Number, VelmarVNeckSafeNeedle, u"v neck", SafeNeedles},
    // Choosing a tuck mode alone leaves the page unmarked; it is read all the same.
    {.kind = ControlKind::Combo,
     .key = VelmarJacquardTuckMode,
     .label = u"Tuck Mode",
     .frame = Jacquard,
     .items = kJacquardTuckModeItems,
     .notifies = false},
    {ControlKind::Number, VelmarJacquardTuckDistance, u"Tuck Distance", Jacquard},
    {ControlKind::Number, VelmarJacquardTuckInterval, u"Tuck Interval", Jacquard},
    {ControlKind::Number, VelmarJacquardTuckNumber, u"Tuck Number", Jacquard},
    {ControlKind::Combo, VelmarJacquardBackMode, u"Background Mode", Jacquard, false,
     kJacquardBackModeItems},
    {ControlKind::Check, VelmarJacquardSpeed, u"try to speed optimization", Jacquard},
    {ControlKind::Check, VelmarJacquardNew, u"try to new background", Jacquard},
    {ControlKind::Check, VelmarJacquardTuckPosition, u"try to new tuck position", Jacquard},
};

// Holds the same keys as kFlatRows in another order. A key added to the rows but not here would be
// shown and edited, yet not stored by OnApply.
constexpr int kFlatApplyOrder[] = {VelmarYarnPos,
                                   VelmarChangeAct,
                                   VelmarSingleViewExport,
                                   VelmarPreCheck,
                                   VelmarSaveExpand,
                                   VelmarBlackCircle,
                                   VelmarBrevane,
                                   VelmarCompileOptions,
                                   Velmar1x1Conversion,
                                   VelmarThumbHeight,
                                   VelmarThumbWidth,
                                   VelmarWaySafeNeedle,
                                   VelmarIntarsiaSafeNeedle,
                                   VelmarVNeckSafeNeedle,
                                   VelmarJacquardTuckMode,
                                   VelmarJacquardTuckDistance,
                                   VelmarJacquardTuckInterval,
                                   VelmarJacquardTuckNumber,
                                   VelmarJacquardBackMode,
                                   VelmarJacquardSpeed,
                                   VelmarJacquardNew,
                                   VelmarJacquardTuckPosition};

// Both ends are allowed: 32 and 64 pass, 31 and 65 do not.
bool isThumbSize(int size) {
    return size >= kThumbMinimum && size <= kThumbMaximum;
}

}  // namespace

CPropertyFlat::CPropertyFlat(QWidget* parent)
    : BoundPage(u"Flat Machine"_qs, parent), m_controls(m_bindings, [this] { OnChange(); }) {
    const std::vector<QFormLayout*> forms =
        addFrames({u"Machine"_qs, u"Safe Needles"_qs, u"Jacquard"_qs});
    for (const prefsmith::KeyedControl& row : kFlatRows) {
        m_controls.add(row, *forms[static_cast<std::size_t>(row.frame)]);
    }
    LoadData();
}

// Replaces the held value of every row, so edits not yet applied give way to the stored values
// when OnModified calls this.
void CPropertyFlat::LoadData() {
    for (const prefsmith::KeyedControl& row : kFlatRows) {
        m_controls.value(row.key) = GetVelmarParameters(row.key);
    }
    m_bindings.show();
}

// Another page of the sheet loaded or reset options that this page shows.
void CPropertyFlat::OnModified(const platform::WindowMessage&) {
    LoadData();
}

void CPropertyFlat::OnInitDialog() {
    prefsmith::translateCaptions(*this);
    // Filled before show(), since a QComboBox can select an index only among the items it already
    // has.
    m_controls.fillCombos();
    m_bindings.show();
}

bool CPropertyFlat::CheckData() {
    // Both sizes share one condition and one message: a height of 48 with a width of 70 is
    // refused.
    if (!prefsmith::meetsAll({{isThumbSize(m_controls.value(VelmarThumbHeight)) &&
                                   isThumbSize(m_controls.value(VelmarThumbWidth)),
                               u"Thumb Size err."_qs}})) {
        return false;
    }
    for (const int key : {VelmarJacquardTuckMode, VelmarJacquardBackMode}) {
        // A reference, so the correction lands in the held value that OnApply writes next. An
        // index of -1, which a QComboBox reports when nothing is selected, becomes 0; others stay.
        int& index = m_controls.value(key);
        index = std::max(index, 0);
    }
    return true;
}

// Writing the brand mode (key 1) creates or removes the marker file.
bool CPropertyFlat::OnApply() {
    m_bindings.read();
    if (!CheckData()) {
        return false;
    }
    for (const int key : kFlatApplyOrder) {
        SetVelmarParameters(key, m_controls.value(key));
    }
    return true;
}

}  // namespace prefsmith
