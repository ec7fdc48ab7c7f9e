#pragma once

#include "flatmachine/workparams/RowValueGrid.h"
#include "flatmachine/workparams/WorkParamValues.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace velmar {

// The stitch table by knitting system: for each of the 32 rows its number,
// the background and foreground values of systems 1 to S for the right
// direction, the same for the left, then "Stitch", which sets all of them.
// S is the number of systems of the machine kind in the settings.
class CStitchGridCtrl final : public RowValueGrid {
public:
    explicit CStitchGridCtrl(std::span<const std::uint16_t, kStitchValues> values,
                             QWidget* parent = nullptr);

    int Systems() const { return m_systems; }
    int StitchColumn() const { return RowColumn(); }
    // The table entry the cell shows; none for the row number and "Stitch".
    std::optional<std::size_t> EntryOf(int row, int column) const;

    void SetValues(std::span<const std::uint16_t, kStitchValues> values);
    // The values with each value cell put into its entry; entries of
    // systems above S are as the grid was given them.
    std::array<std::uint16_t, kStitchValues> Values() const;

private:
    std::array<std::uint16_t, kStitchValues> m_values{};
    int m_systems;
};

}  // namespace velmar
