#pragma once

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/rows/CraftCxCycles.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/craft/rows/CraftCxRow.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The craft file (.CXC): the craft bill's fields in a 608-byte header, the
// rows of the four parts, the row cycles and a copy of the CraftCx settings.
namespace velmar {

struct tagCraftCxHeader {
    static constexpr int kBytes = 608;
    static constexpr int kRowCountsAt = 352;
    static constexpr int kBlockLengthAt = 372;
};

// One craft bill as a craft file holds it. The densities are in the dialog's
// unit; the parts are in file order; a part without rows (or no cycles) means "reset the grid's
// rows".
struct CraftCxBill {
    static constexpr std::uint32_t kVersion = 10;
    static constexpr std::uint32_t kShortRowVersion = 8;

    tagCraftCxFields fields;
    std::array<std::vector<tagCraftCx10DataRow>, PartCount> rows;
    std::vector<tagCraftCxCycle> cycles;
    // The parameter block; empty for none (always for version 8).
    QByteArray block;

    std::vector<tagCraftCx10DataRow>& Rows(CraftCxPart part) {
        return rows[static_cast<std::size_t>(part)];
    }
    const std::vector<tagCraftCx10DataRow>& Rows(CraftCxPart part) const {
        return rows[static_cast<std::size_t>(part)];
    }
};

// A version-10 file; `densityMode` is the DensityMode setting.
QByteArray WriteCraftCxFile(const CraftCxBill& bill, int densityMode);

// A version-10 or version-8 file, parsed whole: nothing for another version
// or for counts and lengths that the bytes do not hold.
std::optional<CraftCxBill> ReadCraftCxFile(QByteArrayView bytes, int densityMode);

// The largest craft file that can be legal: every grid full and a block.
inline constexpr qint64 kCraftCxFileMostBytes = 64LL * 1024 * 1024;

}  // namespace velmar
