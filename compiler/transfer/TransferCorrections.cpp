/*
 * Applies a reply's row corrections to compiled data: DropPatRows cuts rows from a copy of a PAT
 * file and lowers its header counts, and ShiftPrmRows lowers row numbers in place in PRM records.
 */
#include "compiler/transfer/TransferCorrections.h"

#include "platform/support/ByteOrder.h"

#include <algorithm>

namespace compile {
namespace {

// Words 0 to 2 of a PAT file: its width in needles, its rows, its start rows.
constexpr std::size_t kPatHeaderWords = 3;
constexpr std::size_t kPrmRecordBytes = 8;
constexpr std::size_t kPrmRowNumbers = 2;

}  // namespace

std::optional<std::vector<std::uint8_t>> DropPatRows(std::span<const std::uint8_t> pat,
                                                     std::uint32_t rows) {
    if (pat.size() < kPatHeaderWords * 2) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> lowered(pat.begin(), pat.end());
    // Two needles share a byte, so a width of 200 gives lines of 100 bytes.
    const std::size_t lineBytes = platform::loadLe16(lowered, 0) / 2;
    const std::uint16_t rowCount = platform::loadLe16(lowered, 2);
    const std::uint16_t startRows = platform::loadLe16(lowered, 4);
    // The line kept at the front and all dropped rows must lie within the data, or the erase below
    // would run past its end.
    if (lineBytes == 0 || rows > rowCount ||
        (std::uint64_t{rows} + 1) * lineBytes > lowered.size()) {
        return std::nullopt;
    }
    platform::storeLe16(lowered, 2, static_cast<std::uint16_t>(rowCount - rows));
    // Start rows stop at 0: dropping 5 rows from 50 with 3 start rows leaves 45 and 0, and with
    // 100-byte lines removes bytes 100 to 599.
    platform::storeLe16(
        lowered, 4,
        static_cast<std::uint16_t>(startRows - std::min<std::uint32_t>(startRows, rows)));
    lowered.erase(lowered.begin() + static_cast<std::ptrdiff_t>(lineBytes),
                  lowered.begin() + static_cast<std::ptrdiff_t>((rows + 1) * lineBytes));
    return lowered;
}

void ShiftPrmRows(std::span<std::uint8_t> prm, std::uint32_t shift) {
    // An incomplete record at the end is left alone.
    for (std::size_t record = 0; record + kPrmRecordBytes <= prm.size();
         record += kPrmRecordBytes) {
        for (std::size_t k = 0; k < kPrmRowNumbers; ++k) {
            const std::size_t at = record + 2 * k;
            const std::uint16_t row = platform::loadLe16(prm, at);
            // Rows below the shift stay as they are instead of wrapping: with a shift of 5, 12
            // becomes 7 and 5 becomes 0, but 3 stays 3.
            if (row >= shift) {
                platform::storeLe16(prm, at, static_cast<std::uint16_t>(row - shift));
            }
        }
    }
}

}  // namespace compile
