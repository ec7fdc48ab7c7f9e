#pragma once

#include "compiler/convert/knitcad/KnitcadStatus.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <span>
#include <vector>

// The design bitmap of a KnitCAD file: one byte a needle, 0 to 7 a stitch
// code, 100 or more a code with the marker flag (100 and 101 mark the ends
// of a carrier's range). Each file row of the design section holds two
// bitmap rows.
namespace compile {

// The widest design whose needles, shifted by the widest PAT margin, stay
// left of the row's right end 8000.
inline constexpr std::uint32_t KnitcadMaxDesignNeedles = 7967;

class VEK_EXPORT KnitcadDesign {
public:
    // Decodes a design section, from its start marker on. DesignError when
    // its rows cannot be found or are wider than the limit.
    KnitcadStatus Decode(std::span<const std::uint8_t> section);

    std::uint32_t Rows() const { return m_rows; }
    // The needles of a row as the file gives them (DesignRowWidth).
    std::uint32_t RowWidth() const { return m_rowWidth; }
    // The needles up to the last one in use in any row, rounded up to even.
    std::uint32_t PatternWidth() const { return m_patternWidth; }
    // The first and last needle of row 0 with a stitch code 1 to 7, from 1;
    // 0 when there is none.
    std::uint32_t FirstUsedNeedle() const { return m_firstUsed; }
    std::uint32_t LastUsedNeedle() const { return m_lastUsed; }

    // The value of a needle (from 0) of a bitmap row (from 0); 0 outside.
    std::uint8_t At(std::uint32_t row, std::uint32_t needle) const;
    // The RowWidth() needles of a bitmap row (from 0); empty outside.
    std::span<const std::uint8_t> Row(std::uint32_t row) const;

private:
    std::vector<std::uint8_t> m_cells;
    std::uint32_t m_rows = 0;
    std::uint32_t m_rowWidth = 0;
    std::uint32_t m_stride = 0;
    std::uint32_t m_patternWidth = 0;
    std::uint32_t m_firstUsed = 0;
    std::uint32_t m_lastUsed = 0;
};

}  // namespace compile
