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

namespace {

// Main keys.
constexpr int kSelect = 8;
constexpr int kSketchkit = 9;
constexpr int kWorkSpace = 10;
constexpr int kColorSpace = 11;
constexpr int kDisplayCross = 12;
constexpr int kBigGrid = 13;
constexpr int kSmallGridColor = 14;
constexpr int kBigGridColor = 15;
constexpr int kCrossColor = 16;
constexpr int kMiddleColor = 17;
constexpr int kAutoSave = 18;
constexpr int kClearClipboard = 19;
constexpr int kCalculator = 20;
constexpr int kTemplateHintSize = 21;
constexpr int kUndoNumber = 28;
constexpr int kSketchkitAlign = 29;
constexpr int kWorkSpaceAlign = 30;
constexpr int kSelectionMode = 31;
constexpr int kCurveMode = 32;
constexpr int kWheelMode = 33;
constexpr int kFringeScroll = 34;
constexpr int kColorNumber = 35;
constexpr int kColorAlign = 36;
constexpr int kHelperTopic = 37;
constexpr int kNewVersion = 38;
constexpr int kTempPath = 39;
constexpr int kUpdatePdf = 61;
constexpr int kAuxSensitive = 62;
constexpr int kAuxDirection = 63;
constexpr int kGridSize = 64;
constexpr int kCursorDir = 65;
constexpr int kLongName = 66;
constexpr int kIcon = 69;
constexpr int kSplitterWidth = 70;

// Hint key.
constexpr int kHintScale = 1;

constexpr int kAuxSensitiveMaximum = 100;

enum Frame { View, System, Grid };

using prefsmith::ControlKind;

constexpr QStringView kAlign[] = {u"Align Left", u"Align Right"};
constexpr QStringView kSelectionModes[] = {u"By Button Up", u"By Button Down"};
constexpr QStringView kCurveModes[] = {u"multipoint", u"two point"};
constexpr QStringView kWheelModes[] = {u"Move", u"Zoom"};
constexpr QStringView kAuxDirections[] = {u"Normal", u"Opposite"};

// In the order of the page, top to bottom in each frame.
constexpr prefsmith::KeyedControl kRows[] = {
    {ControlKind::InvertedCheck, kSketchkit, u"Display Sketchkits", View},
    {ControlKind::InvertedCheck, kWorkSpace, u"Display WorkSpace", View},
    {ControlKind::InvertedCheck, kColorSpace, u"Display ColorSpace", View},
    {ControlKind::Check, kIcon, u"Display Big Icon", View, true},
    {ControlKind::Check, kDisplayCross, u"Display Cross", View},
    {ControlKind::Check, kCursorDir, u"Enable mouse cursor direction", View},
    {ControlKind::Check, kFringeScroll, u"Fringe Scroll", View},
    {ControlKind::Combo, kSketchkitAlign, u"Sketchkits Align", View, false, kAlign},
    {ControlKind::Combo, kWorkSpaceAlign, u"WorkSpace Align", View, false, kAlign},
    {ControlKind::Number, kSplitterWidth, u"Split Bar Width", View, true},
    {ControlKind::Number, kTemplateHintSize, u"Template Hint Size", View},
    {ControlKind::Combo, kSelectionMode, u"Selection Mode", View, false, kSelectionModes},
    {ControlKind::Combo, kCurveMode, u"Curve Mode", View, false, kCurveModes},
    {ControlKind::Combo, kWheelMode, u"Wheel Mode", View, false, kWheelModes},
    {ControlKind::Number, kColorNumber, u"Color Number / Page", View},
    {ControlKind::Combo, kColorAlign, u"Color Align", View, false, kAlign},
    {ControlKind::Number, kAuxSensitive, u"Aux Sensitive", System},
    {ControlKind::Combo, kAuxDirection, u"Aux Direction", System, false, kAuxDirections},
    {ControlKind::Number, kAutoSave, u"Auto Save(minute)", System},
    {ControlKind::Number, kUndoNumber, u"Undo Number", System, true},
    {ControlKind::Check, kClearClipboard, u"Clear Clipboard When Quiting", System},
    {ControlKind::Check, kSelect, u"Disable Select Machine", System},
    {ControlKind::Check, kCalculator, u"Enable Calculator Input", System},
    {ControlKind::Check, kHelperTopic, u"Display Helper Topic", System},
    {ControlKind::Check, kNewVersion, u"Check New Version", System},
    {ControlKind::Check, kUpdatePdf, u"Update PDF", System},
    {ControlKind::Check, kLongName, u"Enable long filename", System},
    {ControlKind::Number, kGridSize, u"Display Grid Size", Grid},
    {ControlKind::Number, kBigGrid, u"View Grids Size", Grid},
    {ControlKind::Colour, kSmallGridColor, u"Small Grid Color", Grid},
    {ControlKind::Colour, kBigGridColor, u"Big Grid Color", Grid},
    {ControlKind::Colour, kCrossColor, u"Cross Color", Grid},
    {ControlKind::Colour, kMiddleColor, u"Middle Color", Grid},
};

// The order in which the page writes its keys; the hint scale and the path
// come where kHintScaleSlot and kTempPath stand.
constexpr int kHintScaleSlot = -1;
constexpr int kApplyOrder[] = {
    kBigGrid,       kGridSize,         kSketchkit,     kWorkSpace,      kColorSpace,
    kIcon,          kDisplayCross,     kCursorDir,     kAutoSave,       kClearClipboard,
    kSplitterWidth, kSelect,           kHintScaleSlot, kCalculator,     kHelperTopic,
    kNewVersion,    kTemplateHintSize, kUndoNumber,    kWorkSpaceAlign, kSketchkitAlign,
    kSelectionMode, kCurveMode,        kWheelMode,     kSmallGridColor, kBigGridColor,
    kCrossColor,    kMiddleColor,      kFringeScroll,  kColorNumber,    kColorAlign,
    kTempPath,      kUpdatePdf,        kLongName,      kAuxSensitive,   kAuxDirection};

bool exceeds(int value, unsigned limit) {
    return static_cast<unsigned>(value) > limit;
}

}  // namespace

CPropertyMain::CPropertyMain(QWidget* parent)
    : BoundPage(u"Advance"_qs, parent),
      m_hintScale(GetHintParameters(kHintScale)),
      m_controls(m_bindings, [this] { OnChange(); }) {
    for (const prefsmith::KeyedControl& row : kRows) {
        m_controls.value(row.key) = GetMainParameters(row.key);
    }
    GetMainStringParameters(kTempPath, m_tempPath);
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
    forms[System]->addRow(new QLabel(u"Temporary Path"_qs), pathRow);
    m_bindings.text(m_tempPathEdit, m_tempPath);
    prefsmith::PageBindings::onChange(m_tempPathEdit, [this] { OnChange(); });
    connect(browse, &QPushButton::clicked, this, &CPropertyMain::OnBrowse);

    m_hintScaleEdit = prefsmith::newNumberEdit();
    m_bindings.number(m_hintScaleEdit, m_hintScale);
    prefsmith::PageBindings::onChange(m_hintScaleEdit, [this] { OnChange(); });

    for (const prefsmith::KeyedControl& row : kRows) {
        if (row.key == kTemplateHintSize) {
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
    m_bindings.show();
}

// Picking a folder shows it without marking the page.
void CPropertyMain::OnBrowse() {
    const QString folder = platform::presentFileDialog(
        {.kind = platform::FileDialogKind::Folder,
         .filter = {},
         .defaultSuffix = {},
         .caption = CLanguageHelper::GetLangString(u"please select destination path"_qs)});
    if (!folder.isEmpty()) {
        m_tempPath = folder;
        m_bindings.show();
    }
}

// Signed and unsigned comparisons as the values are kept by the main program.
bool CPropertyMain::CheckData() {
    return prefsmith::meetsAll({
        {!exceeds(m_controls.value(kAuxSensitive), kAuxSensitiveMaximum),
         u"Please enter an integer between 0 and 100."_qs, control(kAuxSensitive)},
        {m_controls.value(kAutoSave) <= 30, u"please input auto save time"_qs, control(kAutoSave)},
        {m_controls.value(kSplitterWidth) <= 20, u"please input splitter width"_qs,
         control(kSplitterWidth)},
        {!exceeds(m_controls.value(kBigGrid), 30), u"please input grid size number"_qs,
         control(kBigGrid)},
        {!exceeds(m_hintScale, 32), u"please input hint scale number"_qs, m_hintScaleEdit},
        {static_cast<unsigned>(m_controls.value(kUndoNumber)) >= 8, u"please input undo number"_qs,
         control(kUndoNumber)},
        {m_tempPath.isEmpty() || QFileInfo(m_tempPath).isDir(), u"please input valid path"_qs,
         m_tempPathEdit},
    });
}

bool CPropertyMain::OnApply() {
    m_bindings.read();
    if (!CheckData()) {
        return false;
    }
    for (const int key : kApplyOrder) {
        if (key == kHintScaleSlot) {
            SetHintParameters(kHintScale, m_hintScale);
        } else if (key == kTempPath) {
            SetMainStringParameters(kTempPath, m_tempPath);
        } else {
            SetMainParameters(key, m_controls.value(key));
        }
    }
    return PropertyPage::OnApply();
}
