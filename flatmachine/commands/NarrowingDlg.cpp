#include "flatmachine/commands/NarrowingDlg.h"

#include "language/LanguageHelper.h"
#include "settings/calculators/CalculatorDlg.h"
#include "settings/controls/CustomList.h"
#include "settings/groups/PatternOperationSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

namespace velmar {
namespace {

enum NarrowingKey { kSeparatelyKey = 0, kKeepColoursKey = 1, kColoursKey = 2 };

// The whole number at the start of `text`, as a C library reads it: spaces
// skipped, a sign, then digits; 0 without any. Beyond an int it stays at the
// int's limit.
int LeadingNumber(QStringView text) {
    constexpr std::int64_t kBeyondInt = std::int64_t{std::numeric_limits<int>::max()} + 1;
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace()) {
        ++at;
    }
    const bool negative = at < text.size() && text[at] == u'-';
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        ++at;
    }
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = std::min<std::int64_t>(value * 10 + (text[at].unicode() - u'0'), kBeyondInt);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

CNarrowingDlg::CNarrowingDlg(QWidget* parent)
    : QDialog(parent),
      m_colours(new CustomList(0, 1, this)),
      m_add(new QPushButton(CLanguageHelper::GetLangString(u"Add"_qs), this)),
      m_delete(new QPushButton(CLanguageHelper::GetLangString(u"Delete"_qs), this)),
      m_separatelyCheck(
          new QCheckBox(CLanguageHelper::GetLangString(u"separately transition"_qs), this)),
      m_keepColoursCheck(new QCheckBox(CLanguageHelper::GetLangString(u"original color"_qs), this)),
      m_ok(nullptr),
      m_nSeparately(GetNarrowingSplitParameters(kSeparatelyKey)),
      m_nKeepColours(GetNarrowingSplitParameters(kKeepColoursKey)) {
    GetNarrowingSplitStringParameters(kColoursKey, m_strColours);
    setWindowTitle(CLanguageHelper::GetLangString(u"Narrowing Split"_qs));
    m_colours->setHorizontalHeaderLabels({CLanguageHelper::GetLangString(u"Narrowing Color"_qs)});
    m_colours->horizontalHeader()->setStretchLastSection(true);
    m_colours->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_colours->verticalHeader()->hide();
    m_colours->setShowGrid(true);
    m_colours->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_colours->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_colours->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_colours->setSortingEnabled(false);
    m_separatelyCheck->setChecked(m_nSeparately != 0);
    m_keepColoursCheck->setChecked(m_nKeepColours != 0);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_ok =
        buttons->addButton(CLanguageHelper::GetLangString(u"OK"_qs), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(CLanguageHelper::GetLangString(u"Cancel"_qs), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNarrowingDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNarrowingDlg::reject);
    connect(m_add, &QPushButton::clicked, this, &CNarrowingDlg::OnAdd);
    connect(m_delete, &QPushButton::clicked, this, &CNarrowingDlg::OnDelete);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_colours, 0, 0, 3, 1);
    layout->addWidget(m_add, 0, 1);
    layout->addWidget(m_delete, 1, 1);
    layout->setRowStretch(2, 1);
    layout->addWidget(m_separatelyCheck, 3, 0);
    layout->addWidget(m_keepColoursCheck, 4, 0);
    layout->addWidget(buttons, 3, 1, 2, 1, Qt::AlignBottom);
    LoadColorList();
}

void CNarrowingDlg::LoadColorList() {
    const QString text = m_strColours + u',';
    qsizetype position = 0;
    for (;;) {
        const qsizetype comma = text.indexOf(u',', position);
        if (comma <= 0) {
            break;
        }
        const QString item = text.mid(position, comma - position);
        if (item.isEmpty()) {
            break;
        }
        position = comma + 1;
        AddColour(LeadingNumber(item), item);
    }
}

void CNarrowingDlg::AddColour(int colour, const QString& text) {
    const int row = m_colours->rowCount();
    m_colours->insertRow(row);
    auto* item = new QTableWidgetItem(text);
    item->setData(Qt::UserRole, colour);
    m_colours->setItem(row, 0, item);
}

void CNarrowingDlg::OnAdd() {
    int colour = 0;
    if (!DoCalculator(u"Narrowing Color"_qs, 1, 255, &colour, false)) {
        return;
    }
    for (int row = 0; row < m_colours->rowCount(); ++row) {
        if ((m_colours->item(row, 0)->data(Qt::UserRole).toInt() & 0xFF) == colour) {
            return;
        }
    }
    AddColour(colour, QString::number(colour));
}

void CNarrowingDlg::OnDelete() {
    std::vector<int> rows;
    for (const QModelIndex& index : m_colours->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // From the highest down, so that each removal leaves the others in place.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows) {
        m_colours->removeRow(row);
    }
}

void CNarrowingDlg::GetColorList() {
    m_chosenColours.clear();
    for (int row = 0; row < m_colours->rowCount(); ++row) {
        m_chosenColours.push_back(
            static_cast<std::uint8_t>(m_colours->item(row, 0)->data(Qt::UserRole).toInt() & 0xFF));
    }
}

void CNarrowingDlg::accept() {
    GetColorList();
    m_nSeparately = m_separatelyCheck->isChecked() ? 1 : 0;
    m_nKeepColours = m_keepColoursCheck->isChecked() ? 1 : 0;
    SetNarrowingSplitParameters(kSeparatelyKey, m_nSeparately);
    SetNarrowingSplitParameters(kKeepColoursKey, m_nKeepColours);
    QStringList codes;
    for (const std::uint8_t colour : m_chosenColours) {
        codes.push_back(QString::number(colour));
    }
    m_strColours = codes.join(u',');
    SetNarrowingSplitStringParameters(kColoursKey, m_strColours);
    QDialog::accept();
}

}  // namespace velmar
