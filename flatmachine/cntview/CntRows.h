#pragma once

#include "cntformat/CntBytes.h"
#include "cntformat/CntRecords.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>
#include <vector>

// The rows of a compiled CNT file as the machine-file page shows and edits
// them: read from the file, and written back over the rows they came from.
namespace velmar {

// The rows stay in the bytes of the file they were read from, so that a
// file of many rows loads and saves without decoding or copying any; a row
// is decoded when it is shown.
class CntRows {
public:
    CntRows() = default;
    // The header of a file held whole, and the rows that CntPagesOf counts;
    // a file without a whole header has neither.
    explicit CntRows(QByteArray file);
    // The same with the pages already counted, as CntPagesOf counts them.
    CntRows(QByteArray file, std::size_t pages);

    cntfile::tagPellokCntHeader header;

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    cntfile::CntRecordView Record(std::size_t index) const;
    cntfile::tagPellokCntPage Row(std::size_t index) const {
        return cntfile::tagPellokCntPage::FromBytes(Record(index));
    }
    void SetRow(std::size_t index, const cntfile::tagPellokCntPage& row);

private:
    QByteArray m_file;
    std::size_t m_count = 0;
};

// Where shown rows came from.
enum class CntSource {
    CntFile,  // a CNT file, which a save rewrites
    HcdPart,  // the CNT part of an HCD file, which the page never writes
};

struct ShownCnt {
    CntRows rows;
    CntSource source = CntSource::CntFile;
};

// The knitting systems the page shows for a machine of `systems`: one
// counts as two, and no machine has more than four.
int ShownSystems(int systems);

// The rows of the CNT file `path`, or of the CNT part of the HCD file `path`
// when that part has the CNT file's 128-byte pages. Nothing when the file
// cannot be opened or holds no whole header; a file of a header alone gives
// no rows, and a read that fails part of the way the whole rows before it.
std::optional<ShownCnt> ReadShownCnt(const QString& path);

// The file `old` with the header and the rows written over its start; the
// bytes behind the last row stay as they were. The header is made ready
// first: one without a maker mark is cleared and given the mark of
// `brandMode`; words 1 and 4 get 1 and 2, word 5 the action flag of the
// first `systems` systems of every row, and word 2 the checksum that makes
// the dwords of header and rows sum to 0.
cntfile::Bytes SavedCntBytes(std::span<const std::uint8_t> old, CntRows& rows, int systems,
                             bool brandMode);

// Rewrites the CNT file `path` as SavedCntBytes says, through a temporary
// file renamed over it; the file must exist. False, with the reason in
// `problem` and the file as it was, when it cannot be read or written.
bool SaveCntRows(const QString& path, CntRows& rows, int systems, bool brandMode, QString& problem);

// Writes `bytes` as the file `path` through a temporary file renamed over
// it. False, with the reason in `problem` and the file as it was, when it
// cannot be written.
bool WriteMachineFile(const QString& path, std::span<const std::uint8_t> bytes, QString& problem);

}  // namespace velmar
