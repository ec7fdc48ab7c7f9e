/*
 * Displays finished statistics: a column of read-only fields, a list of empty rows and a list of
 * yarns. The constructor does all the filling, and nothing is recalculated later. The dialog keeps
 * a reference to the caller's data, so the pointer must not be null and the data must outlive the
 * dialog. Each field carries its untranslated label as a property, by which Field() finds it
 * again.
 */
#include "flatmachine/cntview/tools/CntStatDlg.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/cntview/tools/RowList.h"
#include "language/LanguageHelper.h"
#include "settings/controls/CustomList.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace velmar {
namespace {

constexpr int kFieldWidth = 70;
constexpr int kListHeight = 220;
// Name of the dynamic property that AddField sets and Field() compares; both must use the same
// one.
const char* const kLabelProperty = "velmarLabel";

}  // namespace

CCntStatDlg::CCntStatDlg(const tagCntStatData* statistics, QWidget* parent)
    : QDialog(parent),
      m_data(*statistics),
      m_nPercent(EmptyRowPercent(*statistics)),
      m_emptyRows(CreateRowList(u"Empty Row"_qs, this)),
      m_yarns(CreateRowList(u"Yarn Start Position"_qs, this)),
      m_fields(new QGridLayout) {
    setWindowTitle(Translated(u"CNT Stat"));
    AddField(u"Total Rows", m_data.totalRows);
    AddField(u"Empty Rows", m_data.emptyRows);
    AddField(u"Percent", m_nPercent);
    // Created but hidden; Field() still finds it, because findChildren also returns hidden
    // widgets.
    AddField(u"Pull Rows", m_data.pullRows, false);  // always 0
    AddField(u"Yarn Number", m_data.yarnNumber);
    AddField(u"Knit Efficiency", m_data.knitEfficiency, true, u"%");
    AddField(u"Max Rocking(L)", m_data.maxRackLeft);
    AddField(u"Max Rocking(R)", m_data.maxRackRight);

    for (prefsmith::CustomList* list : {m_emptyRows, m_yarns}) {
        list->horizontalHeader()->setSortIndicatorShown(true);
        list->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
        list->setMinimumHeight(kListHeight);
    }
    // The numbers were collected in file order, so the lines appear in ascending order without
    // sorting.
    for (const int row : m_data.emptyRowNumbers) {
        AppendRowLine(*m_emptyRows, QString::number(row), row);
    }
    // Connected for this list alone: a yarn line stands for a carrier and does not carry a row
    // number to go to.
    GoToRowOnDoubleClick(*m_emptyRows, parent);
    FillYarns(m_data.yarns);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Translated(u"OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCntStatDlg::accept);

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_emptyRows);
    lists->addWidget(m_yarns);
    auto* top = new QHBoxLayout;
    top->addLayout(m_fields);
    top->addLayout(lists, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

void CCntStatDlg::AddField(const char16_t* label, int value, bool shown, const char16_t* unit) {
    // Read once before anything is added, so that caption, field and unit share one new row below
    // the previous field.
    const int row = m_fields->rowCount();
    auto* field = new QLineEdit(QString::number(value), this);
    field->setReadOnly(true);
    field->setFixedWidth(kFieldWidth);
    // Stores the base text and not the translation, so a lookup works the same in every language.
    field->setProperty(kLabelProperty, QString::fromUtf16(label));
    auto* caption = new QLabel(Translated(label), this);
    field->setVisible(shown);
    caption->setVisible(shown);
    m_fields->addWidget(caption, row, 0);
    m_fields->addWidget(field, row, 1);
    if (unit != nullptr) {
        m_fields->addWidget(new QLabel(QString::fromUtf16(unit), this), row, 2);
    }
}

QLineEdit* CCntStatDlg::Field(const QString& label) const {
    const QList<QLineEdit*> fields = findChildren<QLineEdit*>();
    const auto found = std::find_if(fields.begin(), fields.end(), [&label](const QLineEdit* field) {
        // An exact match on the base text: "Total Rows" finds its field, while a translated
        // caption finds nothing unless it equals the base text.
        return field->property(kLabelProperty).toString() == label;
    });
    return found == fields.end() ? nullptr : *found;
}

void CCntStatDlg::FillYarns(const std::list<tagCntYarnInfo>& yarns) {
    // Sorted by carrier; a carrier goes after every line of a carrier not
    // above it.
    std::vector<tagCntYarnInfo> sorted(yarns.begin(), yarns.end());
    // Works on a copy because the list is const and std::stable_sort needs random access. Carriers
    // first used in the order 5, 2, 8 are listed as 2, 5, 8.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const tagCntYarnInfo& a, const tagCntYarnInfo& b) { return a.carrier < b.carrier; });
    for (const tagCntYarnInfo& yarn : sorted) {
        const auto colour =
            compile::CCompileAssist::Yarn2ColorNo(static_cast<std::uint8_t>(yarn.carrier));
        // The parity is that of the first row using the carrier: row 7 gives 1 and shows Left, row
        // 4 gives 0 and shows Right. The 0 passed next stands where the empty-row lines pass their
        // row number.
        AppendRowLine(*m_yarns, yarn.startParity != 0 ? Translated(u"Left") : Translated(u"Right"),
                      0, QString::number(colour));
    }
}

}  // namespace velmar
