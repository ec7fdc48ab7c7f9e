/*
 * Edits the main program's options through a table of keyed rows plus two values handled by hand:
 * the hint scale, kept in another group, and the temporary path, which is a string. The
 * constructor loads the values before it builds and binds the controls, then shows them. On apply
 * the controls are read into the held values, CheckData tests those, and only then does a loop
 * over kApplyOrder send each to the setter that fits it. Layout and writing order are separate
 * tables, so a new keyed option needs an entry in both.
 */
#include "settings/pages/PropertyMain.h"

#include "language/LanguageHelper.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/groups/MainSettings.h"
#include "settings/pages/KeyedControls.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <initializer_list>

namespace prefsmith {

namespace {

constexpr int kAuxSensitiveMaximum = 100;

// Used as indexes into the forms from addFrames, so the order must match the titles given in
// addControls.
enum Frame { View, System, Grid };

// The order of the texts is the order of the combo's items, so swapping two would give an index
// already stored the other meaning.
constexpr QStringView kAlign[] = {u"Align Left", u"Align Right"};
constexpr QStringView kSelectionModes[] = {u"By Button Up", u"By Button Down"};
constexpr QStringView kCurveModes[] = {u"multipoint", u"two point"};
constexpr QStringView kWheelModes[] = {u"Move", u"Zoom"};
constexpr QStringView kAuxDirections[] = {u"Normal", u"Opposite"};

// In the order of the page, top to bottom in each frame.
constexpr prefsmith::KeyedControl kRows[] = {
    {ControlKind::InvertedCheck, MainSketchkit, u"Display Sketchkits", View},
    {ControlKind::InvertedCheck, MainWorkSpace, u"Display WorkSpace", View},
    {ControlKind::InvertedCheck, MainColorSpace, u"Display ColorSpace", View},
    {ControlKind::Check, MainIconMode, u"Display Big Icon", View, true},
    {ControlKind::Check, MainDisplayCross, u"Display Cross", View},
    {ControlKind::Check, MainCursorDir, u"Enable mouse cursor direction", View},
    {ControlKind::Check, MainFringeScroll, u"Fringe Scroll", View},
    {ControlKind::Combo, MainSketchkitAlign, u"Sketchkits Align", View, false, kAlign},
    {ControlKind::Combo, MainWorkSpaceAlign, u"WorkSpace Align", View, false, kAlign},
    {ControlKind::Number, MainSplitterWidth, u"Split Bar Width", View, true},
    {ControlKind::Number, MainTemplateHintSize, u"Template Hint Size", View},
    {ControlKind::Combo, MainSelectionMode, u"Selection Mode", View, false, kSelectionModes},
    {ControlKind::Combo, MainCurveMode, u"Curve Mode", View, false, kCurveModes},
    {ControlKind::Combo, MainWheelMode, u"Wheel Mode", View, false, kWheelModes},
    {ControlKind::Number, MainColorNumber, u"Color Number / Page", View},
    {ControlKind::Combo, MainColorAlign, u"Color Align", View, false, kAlign},
    {ControlKind::Number, MainAuxSensitive, u"Aux Sensitive", System},
    {ControlKind::Combo, MainAuxDirection, u"Aux Direction", System, false, kAuxDirections},
    {ControlKind::Number, MainAutoSave, u"Auto Save(minute)", System},
    {ControlKind::Number, MainUndoNumber, u"Undo Number", System, true},
    {ControlKind::Check, MainClearClipboard, u"Clear Clipboard When Quiting", System},
    {ControlKind::Check, MainSelect, u"Disable Select Machine", System},
    {ControlKind::Check, MainCalculator, u"Enable Calculator Input", System},
    {ControlKind::Check, MainHelperTopic, u"Display Helper Topic", System},
    {ControlKind::Check, MainNewVersion, u"Check New Version", System},
    {ControlKind::Check, MainUpdatePdf, u"Update PDF", System},
    {ControlKind::Check, MainLongName, u"Enable long filename", System},
    {ControlKind::Number, MainGridSize, u"Display Grid Size", Grid},
    {ControlKind::Number, MainBigGrid, u"View Grids Size", Grid},
    {ControlKind::Colour, MainSmallGridColor, u"Small Grid Color", Grid},
    {ControlKind::Colour, MainBigGridColor, u"Big Grid Color", Grid},
    {ControlKind::Colour, MainCrossColor, u"Cross Color", Grid},
    {ControlKind::Colour, MainMiddleColor, u"Middle Color", Grid},
};

// The order in which the page writes its keys; the hint scale and the path
// come where kHintScaleSlot and MainTempPath stand.
constexpr int kHintScaleSlot = -1;
// Each key of kRows stands here once. kHintScaleSlot must stay different from every Main key,
// because OnApply tells the entries apart by value alone.
constexpr int kApplyOrder[] = {
    MainBigGrid,          MainGridSize,       MainSketchkit,      MainWorkSpace,
    MainColorSpace,       MainIconMode,       MainDisplayCross,   MainCursorDir,
    MainAutoSave,         MainClearClipboard, MainSplitterWidth,  MainSelect,
    kHintScaleSlot,       MainCalculator,     MainHelperTopic,    MainNewVersion,
    MainTemplateHintSize, MainUndoNumber,     MainWorkSpaceAlign, MainSketchkitAlign,
    MainSelectionMode,    MainCurveMode,      MainWheelMode,      MainSmallGridColor,
    MainBigGridColor,     MainCrossColor,     MainMiddleColor,    MainFringeScroll,
    MainColorNumber,      MainColorAlign,     MainTempPath,       MainUpdatePdf,
    MainLongName,         MainAuxSensitive,   MainAuxDirection};

// The cast turns a negative number into a very large one, so one comparison refuses both ends:
// with a limit of 100, 100 passes, 101 fails, and -1 becomes 4294967295 and fails.
bool exceeds(int value, unsigned limit) {
    return static_cast<unsigned>(value) > limit;
}

}  // namespace

CPropertyMain::CPropertyMain(QWidget* parent)
    : BoundPage(u"Advance"_qs, parent),
      m_hintScale(GetHintParameters(HintScale)),
      m_controls(m_bindings, [this] { OnChange(); }) {
    for (const prefsmith::KeyedControl& row : kRows) {
        m_controls.value(row.key) = GetMainParameters(row.key);
    }
    GetMainStringParameters(MainTempPath, m_tempPath);
    addControls();
    m_bindings.show();
}

void CPropertyMain::addControls() {
    const std::vector<QFormLayout*> forms = addFrames({u"View"_qs, u"System"_qs, u"Grid"_qs});

    m_tempPathEdit = new QLineEdit;
    m_tempPathEdit->setMinimumWidth(120);
    auto* browse = new QPushButton(u"..."_qs);
    browse->setFixedWidth(30);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_tempPathEdit, 1);
    pathRow->addWidget(browse);
    // Added before the table's rows, so the path stands first in the System frame.
    forms[System]->addRow(new QLabel(u"Temporary Path"_qs), pathRow);
    m_bindings.text(m_tempPathEdit, m_tempPath);
    prefsmith::PageBindings::onChange(m_tempPathEdit, [this] { OnChange(); });
    connect(browse, &QPushButton::clicked, this, &CPropertyMain::OnBrowse);

    // Created ahead of the loop, which only places it. It is bound to m_hintScale directly because
    // m_controls holds Main keys and the scale belongs to group Hint.
    m_hintScaleEdit = prefsmith::newNumberEdit();
    m_bindings.number(m_hintScaleEdit, m_hintScale);
    prefsmith::PageBindings::onChange(m_hintScaleEdit, [this] { OnChange(); });

    for (const prefsmith::KeyedControl& row : kRows) {
        // The hint scale has no row in the table and goes in just above Template Hint Size; if
        // that row left kRows, the field would not be placed at all.
        if (row.key == MainTemplateHintSize) {
            forms[View]->addRow(new QLabel(u"Hint Scale"_qs), m_hintScaleEdit);
        }
        m_controls.add(row, *forms[static_cast<std::size_t>(row.frame)]);
    }
}

QWidget* CPropertyMain::control(int key) const {
    return m_controls.control(key);
}

void CPropertyMain::OnInitDialog() {
    prefsmith::translateCaptions(*this);
    m_controls.fillCombos();
    // Shown again because the combos have only now received their items, and a QComboBox cannot
    // select an index without them.
    m_bindings.show();
}

// Picking a folder shows it without marking the page.
void CPropertyMain::OnBrowse() {
    const QString folder = platform::presentFileDialog(
        {.kind = platform::FileDialogKind::Folder,
         .filter = {},
         .defaultSuffix = {},
         .caption = CLanguageHelper::GetLangString(u"please select destination path"_qs)});
    // An empty result means that no folder was chosen; the path then stays as it was.
    if (!folder.isEmpty()) {
        m_tempPath = folder;
        m_bindings.show();
    }
}

// Signed and unsigned comparisons as the values are kept by the main program.
bool CPropertyMain::CheckData() {
    // Every entry joins a condition that must hold, the message for its failure and the field
    // concerned. The limits are inclusive: a big grid of 30 and a hint scale of 32 pass, 31 and 33
    // do not, and an undo number of 8 passes where 7 is refused. An empty path is accepted; any
    // other must name an existing folder, so the path of a file fails.
    return prefsmith::meetsAll({
        {!exceeds(m_controls.value(MainAuxSensitive), kAuxSensitiveMaximum),
         u"Please enter an integer between 0 and 100."_qs, control(MainAuxSensitive)},
        {m_controls.value(MainAutoSave) <= 30, u"please input auto save time"_qs,
         control(MainAutoSave)},
        {m_controls.value(MainSplitterWidth) <= 20, u"please input splitter width"_qs,
         control(MainSplitterWidth)},
        {!exceeds(m_controls.value(MainBigGrid), 30), u"please input grid size number"_qs,
         control(MainBigGrid)},
        {!exceeds(m_hintScale, 32), u"please input hint scale number"_qs, m_hintScaleEdit},
        {static_cast<unsigned>(m_controls.value(MainUndoNumber)) >= 8,
         u"please input undo number"_qs, control(MainUndoNumber)},
        {m_tempPath.isEmpty() || QFileInfo(m_tempPath).isDir(), u"please input valid path"_qs,
         m_tempPathEdit},
    });
}

bool CPropertyMain::OnApply() {
    // CheckData and the loop below see only the held values; without this step they would test and
    // store the numbers from before the edit.
    m_bindings.read();
    if (!CheckData()) {
        return false;
    }
    for (const int key : kApplyOrder) {
        // The two special entries are sorted out first, since whatever reaches the last branch is
        // looked up in m_controls, and neither the slot nor the path has a row there.
        if (key == kHintScaleSlot) {
            SetHintParameters(HintScale, m_hintScale);
        } else if (key == MainTempPath) {
            SetMainStringParameters(MainTempPath, m_tempPath);
        } else {
            SetMainParameters(key, m_controls.value(key));
        }
    }
    return PropertyPage::OnApply();
}

}  // namespace prefsmith
