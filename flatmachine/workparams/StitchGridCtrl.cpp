/*
 * Shows the stitch table as a grid with one column for each direction, kind and system, and turns
 * the cells back into table entries. EntryOf is where a cell is mapped to its entry, and both
 * SetValues and Values go through it. The header loops, the colours and EntryOf rely on the same
 * column order: right before left, background before foreground, then the system number. The full
 * table is kept in m_values, so entries without a cell survive the trip through the grid.
 */
#include "flatmachine/workparams/StitchGridCtrl.h"

#include "flatmachine/workparams/WorkParamGridCtrl.h"
#include "language/LanguageHelper.h"
#include "settings/pages/PropertyMachineType.h"

#include <QHeaderView>
#include <QStringList>

namespace velmar {
namespace {

constexpr int kStitchNumberWidth = 40;
constexpr int kValuesWidth = 670;
constexpr int kHeaderMargin = 6;
// Colour pairs: row numbers, then right background, right foreground, left
// background, left foreground, and "Stitch".
constexpr unsigned kStitchColours = 5;

// `direction` is 0 for right and 1 for left, so left foreground is 1 + 2 + 1 = 4.
unsigned ColoursOf(int direction, bool foreground) {
    return static_cast<unsigned>(1 + 2 * direction + (foreground ? 1 : 0));
}

}  // namespace

// The base is constructed before m_systems, so its column count has to ask for the system number
// itself. With 2 systems there are 4 * 2 + 2 = 10 columns.
CStitchGridCtrl::CStitchGridCtrl(std::span<const std::uint16_t, kStitchValues> values,
                                 QWidget* parent)
    : RowValueGrid(kStitchRows, 4 * prefsmith::CPropertyMachineType::GetSystemNumber() + 2,
                   u"Stitch"_qs, kStitchMaximum, parent),
      m_systems(prefsmith::CPropertyMachineType::GetSystemNumber()) {
    QStringList headers{u"ID"_qs};
    for (int direction = 0; direction < 2; ++direction) {
        for (const char16_t* kind : {u"Background %1", u"Foreground %1"}) {
            for (int system = 1; system <= m_systems; ++system) {
                headers << CLanguageHelper::GetLangString(QString::fromUtf16(kind)).arg(system);
            }
        }
    }
    headers << CLanguageHelper::GetLangString(u"Stitch"_qs);
    setHorizontalHeaderLabels(headers);
    horizontalHeader()->setSortIndicatorShown(false);
    // Headers wider than their columns take a second line.
    horizontalHeader()->setDefaultAlignment(Qt::Alignment::fromInt(
        static_cast<int>(Qt::AlignCenter) | static_cast<int>(Qt::TextWordWrap)));
    horizontalHeader()->setMinimumHeight(2 * fontMetrics().lineSpacing() + kHeaderMargin);
    verticalHeader()->hide();
    setColumnWidth(0, kStitchNumberWidth);
    for (int column = 1; column < columnCount(); ++column) {
        // The value columns and "Stitch" share the width equally: 670 / 9 = 74 for 2 systems.
        setColumnWidth(column, kValuesWidth / (4 * m_systems + 1));
    }
    SetValues(values);
}

// With 2 systems, column 6 gives group 5 / 4 = 1 (left) and inGroup 5 % 4 = 1, so system 2,
// background; column 7 gives inGroup 2, so system 1, foreground.
std::optional<std::size_t> CStitchGridCtrl::EntryOf(int row, int column) const {
    if (row < 0 || row >= kStitchRows || column < 1 || column >= StitchColumn()) {
        return std::nullopt;
    }
    const int group = (column - 1) / (2 * m_systems);
    const int inGroup = (column - 1) % (2 * m_systems);
    return StitchIndex(row, group, inGroup % m_systems + 1, inGroup >= m_systems);
}

void CStitchGridCtrl::SetValues(std::span<const std::uint16_t, kStitchValues> values) {
    std::copy(values.begin(), values.end(), m_values.begin());
    Filling([this] {
        for (int row = 0; row < kStitchRows; ++row) {
            CWorkParamGridCtrl::SetFixedItem(*this, row, 0, row + 1);
            for (int column = 1; column < StitchColumn(); ++column) {
                const int inGroup = (column - 1) % (2 * m_systems);
                CWorkParamGridCtrl::SetNumericItem(
                    *this, row, column, m_values[*EntryOf(row, column)],
                    ColoursOf((column - 1) / (2 * m_systems), inGroup >= m_systems));
            }
            // The "Stitch" cell goes back to 0 with each fill and has no table entry, so Values
            // leaves it out.
            CWorkParamGridCtrl::SetNumericItem(*this, row, StitchColumn(), 0, kStitchColours);
        }
    });
}

std::array<std::uint16_t, kStitchValues> CStitchGridCtrl::Values() const {
    std::array<std::uint16_t, kStitchValues> values = m_values;
    for (int row = 0; row < kStitchRows; ++row) {
        for (int column = 1; column < StitchColumn(); ++column) {
            values[*EntryOf(row, column)] =
                static_cast<std::uint16_t>(item(row, column)->data(Qt::EditRole).toInt());
        }
    }
    return values;
}

}  // namespace velmar
