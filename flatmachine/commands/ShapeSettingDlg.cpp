/*
 * Moves one ShapeSettings value between the settings group, the dialog's edits and the caller. The
 * constructor loads the stored answers, builds the widgets, then shows the values in them. A click
 * on a kind button reads the widgets back into m_settings, because the kind decides whether the
 * code columns can be edited. OK reads them once more and stores the whole set before the dialog
 * closes, so the caller takes its answers from m_settings after exec reports Accepted.
 */
#include "flatmachine/commands/ShapeSettingDlg.h"

#include "language/LanguageHelper.h"
#include "settings/groups/PatternOperationSettings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace velmar {
namespace {

// The group's keys: the kind, then seven entries of each column, then the
// extending cells.
constexpr int kKindKey = 0;
// Each column takes seven consecutive keys, so the first keys lie seven apart: narrowing 1 to 7,
// hide 8 to 14, left codes 15 to 21, right codes 22 to 28, then extending at 29. Changing a number
// here makes stored settings load into the wrong fields.
constexpr int kNarrowingKey = 1;
constexpr int kHideKey = 8;
constexpr int kLeftCodeKey = 15;
constexpr int kRightCodeKey = 22;
constexpr int kExtendingKey = 29;

// Must equal the size of m_kinds, since the constructor walks m_kinds while indexing a text array
// of this length.
constexpr int kKindCount = 3;

// The entry for k needles sits at firstKey + k - 1; the hide count for 3 needles, for example, is
// index 2 and key 8 + 2 = 10.
ShapeSettings::PerNeedles LoadColumn(int firstKey) {
    ShapeSettings::PerNeedles column{};
    for (std::size_t k = 0; k < column.size(); ++k) {
        column[k] = GetShapeSettingParameters(firstKey + static_cast<int>(k));
    }
    return column;
}

void StoreColumn(int firstKey, const ShapeSettings::PerNeedles& column) {
    for (std::size_t k = 0; k < column.size(); ++k) {
        SetShapeSettingParameters(firstKey + static_cast<int>(k), column[k]);
    }
}

// Nine digits at most keep typed text within int, as 999999999 is below 2147483647. An empty edit
// passes the validator too. The validator limits typing only: setText shows a stored value as it
// is, even a negative one in a digits-only edit.
QLineEdit* NumberEdit(bool digitsOnly, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    const QString pattern = digitsOnly ? u"[0-9]{0,9}"_qs : u"-?[0-9]{0,9}"_qs;
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(u"00000000"_qs));
    return edit;
}

// An edit that is empty or holds a lone minus sign gives 0, because toInt answers 0 for text it
// cannot convert.
int NumberIn(const QLineEdit& edit) {
    return edit.text().toInt();
}

void ShowColumn(const CShapeSettingDlg::EditColumn& edits,
                const ShapeSettings::PerNeedles& values) {
    for (std::size_t k = 0; k < edits.size(); ++k) {
        edits[k]->setText(QString::number(values[k]));
    }
}

void ReadColumn(const CShapeSettingDlg::EditColumn& edits, ShapeSettings::PerNeedles& values) {
    for (std::size_t k = 0; k < edits.size(); ++k) {
        values[k] = NumberIn(*edits[k]);
    }
}

}  // namespace

ShapeSettings LoadShapeSettings() {
    ShapeSettings settings;
    const int kind = GetShapeSettingParameters(kKindKey);
    // KindButton indexes m_kinds with this value, so a stored number outside 0 to 2, such as 5,
    // falls back to Knit instead of reaching past the array.
    settings.kind =
        kind >= 0 && kind < kKindCount ? static_cast<ShapeCodeKind>(kind) : ShapeCodeKind::Knit;
    settings.narrowing = LoadColumn(kNarrowingKey);
    settings.hide = LoadColumn(kHideKey);
    settings.leftCodes = LoadColumn(kLeftCodeKey);
    settings.rightCodes = LoadColumn(kRightCodeKey);
    settings.extending = GetShapeSettingParameters(kExtendingKey);
    return settings;
}

void StoreShapeSettings(const ShapeSettings& settings) {
    SetShapeSettingParameters(kKindKey, static_cast<int>(settings.kind));
    StoreColumn(kNarrowingKey, settings.narrowing);
    StoreColumn(kHideKey, settings.hide);
    StoreColumn(kLeftCodeKey, settings.leftCodes);
    StoreColumn(kRightCodeKey, settings.rightCodes);
    SetShapeSettingParameters(kExtendingKey, settings.extending);
}

CShapeSettingDlg::CShapeSettingDlg(QWidget* parent)
    : QDialog(parent), m_settings(LoadShapeSettings()) {
    setWindowTitle(Translated(u"Shape Setting"));

    auto* kindGroup = new QGroupBox(Translated(u"Please Select..."), this);
    auto* kindLayout = new QHBoxLayout(kindGroup);
    constexpr std::array<const char16_t*, kKindCount> kKindTexts{u"Knit", u"Jacquard", u"Custom"};
    for (std::size_t k = 0; k < m_kinds.size(); ++k) {
        m_kinds[k] = new QRadioButton(Translated(kKindTexts[k]), kindGroup);
        kindLayout->addWidget(m_kinds[k]);
        // The signal is clicked, not toggled, so the setChecked call in ShowData does not start a
        // read while the edits are still being filled. ReadData has to come first, since
        // EnableCustomCodes looks at m_settings.kind and not at the buttons.
        connect(m_kinds[k], &QRadioButton::clicked, this, [this] {
            ReadData();
            EnableCustomCodes();
        });
    }

    auto* narrowingGroup = new QGroupBox(Translated(u"Narrowing"), this);
    auto* grid = new QGridLayout(narrowingGroup);
    constexpr std::array<const char16_t*, 4> kColumnTexts{u"Narrowing", u"Hide", u"Left", u"Right"};
    for (std::size_t column = 0; column < kColumnTexts.size(); ++column) {
        grid->addWidget(new QLabel(Translated(kColumnTexts[column]), narrowingGroup), 0,
                        static_cast<int>(column) + 1);
    }
    for (std::size_t k = 0; k < m_narrowing.size(); ++k) {
        // Grid row 0 holds the headings, so index k stands in row k + 1, which is also the number
        // of needles shown in its label.
        const int row = static_cast<int>(k) + 1;
        const QString label = k == 0 ? Translated(u"1 Needle") : Translated(u"%1 Needles").arg(row);
        grid->addWidget(new QLabel(label, narrowingGroup), row, 0);
        m_narrowing[k] = NumberEdit(true, narrowingGroup);
        m_hide[k] = NumberEdit(false, narrowingGroup);
        m_leftCodes[k] = NumberEdit(false, narrowingGroup);
        m_rightCodes[k] = NumberEdit(false, narrowingGroup);
        grid->addWidget(m_narrowing[k], row, 1);
        grid->addWidget(m_hide[k], row, 2);
        grid->addWidget(m_leftCodes[k], row, 3);
        grid->addWidget(m_rightCodes[k], row, 4);
    }

    auto* extendingGroup = new QGroupBox(Translated(u"Extending"), this);
    auto* extendingLayout = new QHBoxLayout(extendingGroup);
    m_extending = NumberEdit(true, extendingGroup);
    extendingLayout->addWidget(new QLabel(Translated(u"Needles"), extendingGroup));
    extendingLayout->addWidget(m_extending);
    extendingLayout->addStretch();

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_ok = buttons->addButton(Translated(u"OK"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(Translated(u"Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CShapeSettingDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CShapeSettingDlg::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(kindGroup);
    left->addWidget(narrowingGroup);
    left->addWidget(extendingGroup);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(buttons, 0, Qt::AlignTop);

    // Both calls dereference the widgets, so they follow the creation of all of them. The second
    // is needed because checking a button from code does not emit clicked.
    ShowData();
    EnableCustomCodes();
}

void CShapeSettingDlg::ShowData() {
    KindButton(m_settings.kind).setChecked(true);
    ShowColumn(m_narrowing, m_settings.narrowing);
    ShowColumn(m_hide, m_settings.hide);
    ShowColumn(m_leftCodes, m_settings.leftCodes);
    ShowColumn(m_rightCodes, m_settings.rightCodes);
    m_extending->setText(QString::number(m_settings.extending));
}

void CShapeSettingDlg::ReadData() {
    for (std::size_t k = 0; k < m_kinds.size(); ++k) {
        if (m_kinds[k]->isChecked()) {
            // The cast relies on the buttons standing in the order of the ShapeCodeKind values.
            // Radio buttons with the same parent exclude each other, so one match at most is
            // found.
            m_settings.kind = static_cast<ShapeCodeKind>(k);
        }
    }
    ReadColumn(m_narrowing, m_settings.narrowing);
    ReadColumn(m_hide, m_settings.hide);
    ReadColumn(m_leftCodes, m_settings.leftCodes);
    ReadColumn(m_rightCodes, m_settings.rightCodes);
    m_settings.extending = NumberIn(*m_extending);
}

// Disabling an edit keeps its text, and ReadData reads disabled edits as well, so custom codes
// survive a change to Knit and back and are stored under any kind.
void CShapeSettingDlg::EnableCustomCodes() {
    const bool custom = m_settings.kind == ShapeCodeKind::Custom;
    for (std::size_t k = 0; k < m_leftCodes.size(); ++k) {
        m_leftCodes[k]->setEnabled(custom);
        m_rightCodes[k]->setEnabled(custom);
    }
}

void CShapeSettingDlg::accept() {
    // Numbers typed since the last click on a kind button are so far only in the edits, so they
    // must be read before storing.
    ReadData();
    StoreShapeSettings(m_settings);
    QDialog::accept();
}

}  // namespace velmar
