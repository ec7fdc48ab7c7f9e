/*
 * Edits a table of yarn stop values in a grid and writes it back only on Save. The grid takes its
 * own copy of the table; Clear and Default rewrite that copy, show it and call the edited
 * callback, with which the dialog enables Save. Values reads the cells rather than the copy, so
 * accept first commits the open editor and then stores what the grid shows.
 */
#include "flatmachine/yarn/YarnStopDlg.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/workparams/WorkParamGridCtrl.h"
#include "language/LanguageHelper.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {
namespace {

constexpr int kYarnStopMaximum = 99;
constexpr int kStopNumberWidth = 15;
constexpr int kStopValueWidth = 28;
constexpr int kRowValueWidth = 35;

QStringList Headers() {
    QStringList headers{Translated(u"#"_qs)};
    for (int column = 0; column < CYarnStopGridCtrl::kValueColumns; ++column) {
        // Two columns share a carrier: columns 0 and 1 give carrier 1, and column 5 gives carrier
        // 3 with "R". The label shows the carrier's colour number, not the carrier number.
        const int carrier =
            compile::CCompileAssist::Yarn2ColorNo(static_cast<std::uint8_t>(column / 2 + 1));
        headers << QString::number(carrier) + (column % 2 == 0 ? u'L' : u'R');
    }
    headers << Translated(u"Yarn"_qs);
    return headers;
}

std::size_t EntryOf(int row, int column) {
    // Entries run row by row. Column 0 holds the row number, hence the -1: row 0, column 1 is
    // entry 0, and row 1, column 1 is entry kValueColumns.
    return static_cast<std::size_t>(CYarnStopGridCtrl::kValueColumns * row + column - 1);
}

}  // namespace

CYarnStopGridCtrl::CYarnStopGridCtrl(std::span<const std::uint8_t, kYarnStopEntries> table,
                                     std::function<void()> edited, QWidget* parent)
    : RowValueGrid(kRows, kValueColumns + 2, u"Stitch"_qs, kYarnStopMaximum, parent),
      m_edited(std::move(edited)) {
    std::copy(table.begin(), table.end(), m_copy.begin());
    setHorizontalHeaderLabels(Headers());
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setMinimumSectionSize(kStopNumberWidth);
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setColumnWidth(0, kStopNumberWidth);
    for (int column = 1; column <= kValueColumns; ++column) {
        setColumnWidth(column, kStopValueWidth);
    }
    setColumnWidth(RowColumn(), kRowValueWidth);
    Filling([this] {
        for (int row = 0; row < kRows; ++row) {
            CWorkParamGridCtrl::SetFixedItem(*this, row, 0, row + 1);
            // The extra last column starts at 0. Values does not read it, so its number is not
            // stored in the table.
            CWorkParamGridCtrl::SetNumericItem(*this, row, RowColumn(), 0,
                                               static_cast<unsigned>(RowColumn()));
        }
    });
    ShowCopy();
}

void CYarnStopGridCtrl::Clear() {
    // Commits first, so an editor still open cannot write its old text over a cleared cell later.
    commitPendingEdit();
    m_copy.fill(0);
    ShowCopy();
    m_edited();
}

void CYarnStopGridCtrl::Default() {
    commitPendingEdit();
    for (std::size_t entry = 0; entry < m_copy.size(); ++entry) {
        // The default depends on the entry's index, which has to follow the same order as EntryOf.
        m_copy[entry] = DefaultYarnStop(entry);
    }
    ShowCopy();
    m_edited();
}

std::array<std::uint8_t, kYarnStopEntries> CYarnStopGridCtrl::Values() const {
    std::array<std::uint8_t, kYarnStopEntries> values{};
    for (int row = 0; row < kRows; ++row) {
        for (int column = 1; column <= kValueColumns; ++column) {
            values[EntryOf(row, column)] =
                static_cast<std::uint8_t>(item(row, column)->data(Qt::EditRole).toInt());
        }
    }
    return values;
}

void CYarnStopGridCtrl::ShowCopy() {
    Filling([this] {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 1; column <= kValueColumns; ++column) {
                CWorkParamGridCtrl::SetNumericItem(*this, row, column, m_copy[EntryOf(row, column)],
                                                   static_cast<unsigned>(column));
            }
        }
    });
}

// The initialiser list creates m_save after the grid, while the callback given to the grid uses
// m_save. The grid must therefore not call it during its own construction.
CYarnStopDlg::CYarnStopDlg(YarnStopTable table, QWidget* parent)
    : QDialog(parent),
      m_table(table),
      m_grid(new CYarnStopGridCtrl(
          table, [this] { m_save->setEnabled(true); }, this)),
      m_save(new QPushButton(Translated(u"Save"_qs), this)),
      m_cancel(new QPushButton(Translated(u"Cancel"_qs), this)),
      m_default(new QPushButton(Translated(u"Default"_qs), this)),
      m_clear(new QPushButton(Translated(u"Clear"_qs), this)) {
    setWindowTitle(Translated(u"Yarn Stop Point"_qs));
    // Stays disabled until the grid's callback reports a change.
    m_save->setEnabled(false);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &CYarnStopDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CYarnStopDlg::reject);
    connect(m_default, &QPushButton::clicked, m_grid, &CYarnStopGridCtrl::Default);
    connect(m_clear, &QPushButton::clicked, m_grid, &CYarnStopGridCtrl::Clear);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_default);
    buttons->addWidget(m_clear);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    // The whole table shows: it has no scroll bars.
    int width = 2 * m_grid->frameWidth();
    // The row header is hidden, so the width is made up of the columns and the frame alone.
    for (int column = 0; column < m_grid->columnCount(); ++column) {
        width += m_grid->columnWidth(column);
    }
    // Uses the size hint because the header has not been laid out before the dialog is shown.
    int height = 2 * m_grid->frameWidth() + m_grid->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        height += m_grid->rowHeight(row);
    }
    m_grid->setFixedSize(width, height);
}

void CYarnStopDlg::accept() {
    m_grid->commitPendingEdit();
    const std::array<std::uint8_t, kYarnStopEntries> values = m_grid->Values();
    // The only place that writes m_table, so Cancel leaves it as it was.
    std::copy(values.begin(), values.end(), m_table.begin());
    QDialog::accept();
}

}  // namespace velmar
