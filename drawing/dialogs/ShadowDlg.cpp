/*
 * Runs the shadow settings dialog, in which choosing one of eight directions confirms the entries
 * and closes it. The controls and m_options are kept in step by the bindings: ReadControls copies
 * the controls into the fields, ShowFields copies the fields back. The rule handlers read first
 * and then open or close controls, so a change made to the fields must be shown before a rule
 * runs, or the read overwrites it. Needles and interval are outside the bindings: ShowFields fills
 * them and StoreSettings parses their text. Leaving through Cancel stores the settings as well.
 */
#include "drawing/dialogs/ShadowDlg.h"

#include "drawing/dialogs/ColorIcon.h"
#include "drawing/dialogs/ShadowFile.h"
#include "drawing/view/NetworkView.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/calculators/StandardCalculatorPopup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace sketchkit {
namespace {

constexpr int kShadowIconSide = 24;
constexpr int kHighestColor = 255;
// Index of "Interval Row" in the type list, counted from 0; it has to follow any change in the
// order of that list.
constexpr int kIntervalRowType = 3;

// Set when the library loads: the first dialog of the process starts cleared.
bool g_firstOpen = true;

// Both ends are included, so 1 to 9 gives nine entries. An editable list also takes numbers typed
// in, so its text has to be parsed instead of using the index.
QComboBox* newNumberList(int first, int last, const QString& name, bool editable) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(editable);
    for (int number = first; number <= last; ++number) {
        combo->addItem(QString::number(number));
    }
    return combo;
}

// Names count from 1 while rows count from 0: row 0 gives "shadow1".
QString numbered(const char16_t* name, int row) {
    return QString::fromUtf16(name) + QString::number(row + 1);
}

// The arrows of the eight directions, row by row from up-left.
constexpr std::array<char16_t, CShadowDlg::kDirections> kDirectionArrows = {
    u'\u2196', u'\u2191', u'\u2197', u'\u2190', u'\u2192', u'\u2199', u'\u2193', u'\u2198'};

}  // namespace

CShadowDlg::CShadowDlg(CNetworkView& owner)
    : ToolDialog(u"Shadow Setting"_qs, &owner),
      m_tipIcons(owner.GetTipIconList()),
      m_needles(newNumberList(1, 9, u"needles"_qs, true)),
      m_interval(newNumberList(0, 9, u"interval"_qs, true)),
      m_type(new QComboBox),
      m_intervalRow(NamedNumberEdit(u"intervalRow"_qs)) {
    // Only the first dialog takes this branch; the flag is dropped at once, so later ones start
    // from the stored settings.
    if (g_firstOpen) {
        g_firstOpen = false;
        m_options = ShadowOptions::Cleared();
    } else {
        m_options = ShadowOptions::Load();
    }
    m_type->setObjectName(u"type"_qs);
    prefsmith::fillTranslated(
        *m_type, {u"All Lines"_qs, u"Odd Lines"_qs, u"Even Lines"_qs, u"Interval Row"_qs});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(newParameters());
    layout->addLayout(newRows());
    auto* lower = new QHBoxLayout;
    lower->addLayout(newDirections());
    lower->addLayout(newButtons(), 1);
    layout->addLayout(lower);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_bindings.index(m_type, m_options.m_nType);
    m_bindings.number(m_intervalRow, m_options.m_nIntervalRow);
    // The box is found by name, which works only now: adding the layouts above made the dialog the
    // parent of the widgets in them.
    m_bindings.check(findChild<QCheckBox*>(u"selection"_qs), m_options.m_bSelection);
    // Needs the controls that newRows put into m_rowControls, so it must follow the building of
    // the layout.
    for (int row = 0; row < ShadowOptions::kRows; ++row) {
        bindRow(row);
    }
    ShowFields();
    // Connected after the first ShowFields, so filling the type list does not run the rule.
    // OnInitDialog applies it together with the row rules.
    prefsmith::PageBindings::onChange(m_type, [this] { OnTypeRule(); });
}

// The widgets have no parent yet; they get the dialog as their parent when the constructor adds
// the returned layout to its own.
QLayout* CShadowDlg::newParameters() {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Needles"_qs), 0, 0);
    grid->addWidget(m_needles, 0, 1);
    grid->addWidget(new QLabel(u"Interval"_qs), 0, 2);
    grid->addWidget(m_interval, 0, 3);
    grid->addWidget(new QLabel(u"Type"_qs), 1, 0);
    grid->addWidget(m_type, 1, 1);
    grid->addWidget(new QLabel(u"Interval Row"_qs), 1, 2);
    grid->addWidget(m_intervalRow, 1, 3);
    grid->addWidget(NamedCheck(u"Selection"_qs, u"selection"_qs), 0, 4);
    return grid;
}

// Makes the button beside a colour edit. It starts disabled and is opened by the row or override
// rule. With autoDefault off it cannot take the Enter key, which the dialog handles in
// keyPressEvent.
QAbstractButton* CShadowDlg::newColorButton(QLineEdit* edit) {
    auto* button = new QPushButton;
    button->setIconSize({kShadowIconSide, kShadowIconSide});
    button->setFixedSize(kShadowIconSide + 8, kShadowIconSide + 6);
    button->setAutoDefault(false);
    button->setEnabled(false);
    connect(button, &QPushButton::clicked, this,
            [edit] { prefsmith::DoStandardCalculator(edit, 0, kHighestColor); });
    // Keeps the icon in step with the number being entered. Text that is not a number counts as
    // colour 0, because toInt returns 0 for it.
    prefsmith::PageBindings::onChange(edit, [this, edit, button] {
        ReadControls();
        SetColorIcon(*button, edit->text().toInt(), m_tipIcons);
    });
    return button;
}

QLayout* CShadowDlg::newRows() {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Base Color"_qs), 0, 1, 1, 2);
    grid->addWidget(new QLabel(u"Shadow Color"_qs), 0, 3, 1, 2);
    grid->addWidget(new QLabel(u"Override Color"_qs), 0, 5, 1, 3);
    for (int row = 0; row < ShadowOptions::kRows; ++row) {
        RowControls& controls = m_rowControls.at(static_cast<std::size_t>(row));
        controls.shadow = NamedCheck({}, numbered(u"shadow", row));
        controls.base = NamedNumberEdit(numbered(u"base", row));
        controls.baseButton = newColorButton(controls.base);
        controls.shadowColor = NamedNumberEdit(numbered(u"shadowColor", row));
        controls.shadowButton = newColorButton(controls.shadowColor);
        controls.override = NamedCheck({}, numbered(u"override", row));
        controls.overrideColor = NamedNumberEdit(numbered(u"overrideColor", row));
        controls.overrideButton = newColorButton(controls.overrideColor);
        const int line = row + 1;
        int column = 0;
        // The order of this list fixes the columns and has to match the heading spans: the shadow
        // box in 0, base in 1 and 2, shadow colour in 3 and 4, and the override box, edit and
        // button in 5 to 7.
        for (QWidget* control :
             {static_cast<QWidget*>(controls.shadow), static_cast<QWidget*>(controls.base),
              static_cast<QWidget*>(controls.baseButton),
              static_cast<QWidget*>(controls.shadowColor),
              static_cast<QWidget*>(controls.shadowButton),
              static_cast<QWidget*>(controls.override),
              static_cast<QWidget*>(controls.overrideColor),
              static_cast<QWidget*>(controls.overrideButton)}) {
            grid->addWidget(control, line, column++);
        }
        // The row is captured by value, since the loop variable is gone when the handler runs.
        prefsmith::PageBindings::onChange(controls.shadow, [this, row] { OnRowRule(row); });
        prefsmith::PageBindings::onChange(controls.override, [this, row] { OnOverrideRule(row); });
    }
    return grid;
}

QLayout* CShadowDlg::newDirections() {
    auto* box = new QGroupBox(u"Direction"_qs);
    auto* grid = new QGridLayout(box);
    for (int at = 0; at < kDirections; ++at) {
        // The middle of the 3 x 3 square stays empty.
        const int place = at < 4 ? at : at + 1;
        auto* button = new QToolButton;
        button->setObjectName(u"direction%1"_qs.arg(at + 1));
        button->setText(QString(QChar(kDirectionArrows.at(static_cast<std::size_t>(at)))));
        button->setFixedSize(kShadowIconSide + 8, kShadowIconSide + 8);
        // Directions count from 1, in the order of the arrows: 1 is up-left and 8 is down-right.
        connect(button, &QToolButton::clicked, this, [this, at] { OnDirection(at + 1); });
        // Index 3 stays at place 3, row 1, column 0. Index 4 moves on to place 5, row 1, column 2,
        // so left and right stand on either side of the gap.
        grid->addWidget(button, place / 3, place % 3);
    }
    auto* layout = new QVBoxLayout;
    layout->addWidget(box);
    return layout;
}

QLayout* CShadowDlg::newButtons() {
    auto* scheme = new QPushButton(u"Scheme"_qs);
    scheme->setObjectName(u"scheme"_qs);
    // Kept as a member because its texts are translated later, in OnInitDialog.
    m_schemeMenu = new QMenu(u"Options"_qs, scheme);
    m_schemeMenu->addAction(u"Import"_qs, this, &CShadowDlg::OnImport)->setObjectName(u"import"_qs);
    m_schemeMenu->addAction(u"Export"_qs, this, &CShadowDlg::OnExport)->setObjectName(u"export"_qs);
    scheme->setMenu(m_schemeMenu);
    auto* clear = new QPushButton(u"Clear"_qs);
    clear->setObjectName(u"clear"_qs);
    connect(clear, &QPushButton::clicked, this, &CShadowDlg::OnClear);
    auto* cancel = new QPushButton(u"Cancel"_qs);
    connect(cancel, &QPushButton::clicked, this, &CShadowDlg::reject);
    auto* layout = new QVBoxLayout;
    layout->addStretch(1);
    // Push buttons in a dialog are autoDefault unless told otherwise, and one of them could then
    // be pressed by Enter.
    for (QPushButton* button : {scheme, clear, cancel}) {
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    return layout;
}

// Ties the five inputs of a row to the fields of the same row in m_options. The colour buttons are
// not bound; their icons are set from the fields by OnRowRule.
void CShadowDlg::bindRow(int row) {
    ShadowRow& fields = m_options.m_rows.at(static_cast<std::size_t>(row));
    const RowControls& controls = m_rowControls.at(static_cast<std::size_t>(row));
    m_bindings.check(controls.shadow, fields.bShadow);
    m_bindings.number(controls.base, fields.nBaseColor);
    m_bindings.number(controls.shadowColor, fields.nShadowColor);
    m_bindings.check(controls.override, fields.bOverride);
    m_bindings.number(controls.overrideColor, fields.nOverrideColor);
}

// Changes the fields only. ShowFields has to follow before anything reads the controls, or the old
// entries overwrite what was loaded.
void CShadowDlg::LoadSettings() {
    m_options = ShadowOptions::Load();
}

// Only needles and interval are taken from the controls here. The other fields are stored as they
// were last read, so callers run ReadControls first.
void CShadowDlg::StoreSettings() {
    m_options.m_nNeedles = ShadowOptions::NeedlesOf(m_needles->currentText());
    m_options.m_nInterval = ShadowOptions::IntervalOf(m_interval->currentText());
    m_options.Store();
}

void CShadowDlg::ReadControls() {
    m_bindings.read();
}

void CShadowDlg::ShowFields() {
    m_needles->setCurrentText(QString::number(m_options.m_nNeedles));
    m_interval->setCurrentText(QString::number(m_options.m_nInterval));
    m_bindings.show();
}

// The rules run here for the first time, so until then the colour buttons are still in the
// disabled state they were made in.
void CShadowDlg::OnInitDialog() {
    CLanguageHelper::UpdateMenuLang(m_schemeMenu);
    ApplyAllRules();
}

// Override rules need no loop of their own, as each row rule ends by calling the one for its row.
void CShadowDlg::ApplyAllRules() {
    OnTypeRule();
    for (int row = 0; row < ShadowOptions::kRows; ++row) {
        OnRowRule(row);
    }
}

// The interval row number applies to one type only. Its edit is closed for the others but keeps
// its number.
void CShadowDlg::OnTypeRule() {
    ReadControls();
    m_intervalRow->setEnabled(m_options.m_nType == kIntervalRowType);
}

// Opens or closes a whole row by its shadow box. The override colour and its button are left to
// OnOverrideRule, since they depend on a second box.
void CShadowDlg::OnRowRule(int row) {
    ReadControls();
    ShadowRow& fields = m_options.m_rows.at(static_cast<std::size_t>(row));
    const RowControls& controls = m_rowControls.at(static_cast<std::size_t>(row));
    const bool shadow = fields.bShadow != 0;
    for (QWidget* control :
         {static_cast<QWidget*>(controls.base), static_cast<QWidget*>(controls.baseButton),
          static_cast<QWidget*>(controls.shadowColor), static_cast<QWidget*>(controls.shadowButton),
          static_cast<QWidget*>(controls.override)}) {
        control->setEnabled(shadow);
    }
    if (!shadow) {
        // A row without a shadow cannot keep an override. Its colour numbers stay, so they are
        // there again when the shadow is switched back on.
        fields.bOverride = 0;
    }
    SetColorIcon(*controls.baseButton, fields.nBaseColor, m_tipIcons);
    SetColorIcon(*controls.shadowButton, fields.nShadowColor, m_tipIcons);
    SetColorIcon(*controls.overrideButton, fields.nOverrideColor, m_tipIcons);
    // Has to stand before OnOverrideRule, which reads the controls again: without it the old tick
    // would return to bOverride and leave the override colour open on a closed row.
    ShowFields();
    OnOverrideRule(row);
}

// Needs no test of the shadow box, because OnRowRule has already cleared the override of a row
// without one.
void CShadowDlg::OnOverrideRule(int row) {
    ReadControls();
    const bool override = m_options.m_rows.at(static_cast<std::size_t>(row)).bOverride != 0;
    const RowControls& controls = m_rowControls.at(static_cast<std::size_t>(row));
    controls.overrideColor->setEnabled(override);
    controls.overrideButton->setEnabled(override);
}

// A direction means nothing without a shadowed row, so in that case the message appears and the
// dialog stays open. m_nDirection is set only past that test and before accept(), so the caller
// finds it once the dialog has closed.
void CShadowDlg::OnDirection(int direction) {
    ReadControls();
    if (!m_options.AnyShadow()) {
        prefsmith::Message(u"please input shadow color"_qs);
        return;
    }
    m_nDirection = direction;
    accept();
}

// Refuses nothing, hence the constant true. The read must come first, as StoreSettings takes most
// fields from m_options.
bool CShadowDlg::Apply() {
    ReadControls();
    StoreSettings();
    return true;
}

// Cancel gives up the drawing, not the entries: they are stored before the dialog closes.
// m_nDirection is not changed on this way out.
void CShadowDlg::reject() {
    Apply();
    ToolDialog::reject();
}

// Return is the key of the main block and Enter that of the keypad. Both accept directly, without
// going through OnDirection, so its shadow test is not made and no new direction is set.
void CShadowDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    ToolDialog::keyPressEvent(event);
}

void CShadowDlg::OnClear() {
    const int direction = m_nDirection;
    m_options = ShadowOptions::Cleared();
    m_nDirection = direction;
    // The cleared fields must reach the controls before the rules run, since each rule begins by
    // reading the controls and would bring the old entries back. Nothing is stored at this point;
    // that waits for Apply or an export.
    ShowFields();
    ApplyAllRules();
}

// The import is handed only the path, not the options, so the dialog takes the result from the
// stored settings and then shows it before the rules read the controls.
void CShadowDlg::OnImport() {
    ImportShadowSettings(m_strFilePath);
    LoadSettings();
    ShowFields();
    ApplyAllRules();
}

// The export gets only the path too, so the current entries are stored first. They therefore stay
// stored whatever way the dialog is left afterwards.
void CShadowDlg::OnExport() {
    ReadControls();
    StoreSettings();
    ExportShadowSettings(m_strFilePath);
}

}  // namespace sketchkit
