// The machine-file page's readers over any bytes: the rows of a CNT file
// decode and encode back to their bytes, every locate stays within them, a
// save keeps the bytes behind the rows and sums to 0 over header and rows,
// and a PAT file becomes a bitmap no higher than the lines it holds.

#include "cntformat/CntFile.h"
#include "flatmachine/cntview/CntRows.h"
#include "flatmachine/cntview/RowNavigation.h"
#include "flatmachine/import/PatCanvas.h"
#include "fuzz/FuzzTarget.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <span>

namespace {

using vekfuzz::require;

void CheckRows(std::span<const std::uint8_t> input) {
    velmar::CntRows rows(QByteArray(reinterpret_cast<const char*>(input.data()),
                                    static_cast<qsizetype>(input.size())));
    require(input.size() >= cntfile::CntRecordBytes || rows.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const cntfile::CntRecordView record = rows.Record(i);
        const cntfile::CntRecord again = rows.Row(i).ToBytes();
        require(std::equal(record.begin(), record.end(), again.begin()));
    }
    for (const std::int32_t kind : {0, 1, 2}) {
        const velmar::tagCntRowLocate locate{.kind = kind,
                                             .value = input.empty() ? 0 : input.back()};
        if (const std::optional<std::size_t> row = velmar::LocateRow(rows, locate)) {
            require(*row < rows.size());
        }
    }
    if (input.size() < cntfile::CntRecordBytes) {
        return;
    }
    const cntfile::Bytes saved = velmar::SavedCntBytes(input, rows, 4, false);
    const std::size_t written = cntfile::CntRecordBytes * (rows.size() + 1);
    require(saved.size() == std::max(input.size(), written));
    require(std::equal(input.begin() + static_cast<std::ptrdiff_t>(written), input.end(),
                       saved.begin() + static_cast<std::ptrdiff_t>(written)));
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i <= rows.size(); ++i) {
        sum = cntfile::AddBlockSum(cntfile::CntBlockAt(saved, i), sum);
    }
    require(sum == 0);
}

void CheckPatCanvas(std::span<const std::uint8_t> input) {
    const std::optional<QImage> bitmap = velmar::DecodePatCanvas(input);
    if (!bitmap) {
        return;
    }
    const std::size_t lineBytes = (platform::loadLe16(input, 0) + 1u) / 2u;
    require(static_cast<std::size_t>(bitmap->width()) == platform::loadLe16(input, 0));
    require(static_cast<std::size_t>(bitmap->height()) <= input.size() / lineBytes - 1);
    require(static_cast<std::size_t>(bitmap->height()) <= platform::loadLe16(input, 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    CheckRows(input);
    CheckPatCanvas(input);
    return 0;
}
