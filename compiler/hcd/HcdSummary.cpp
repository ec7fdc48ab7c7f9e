/*
 * Reads an HCD header out as a summary and rewrites its texts together with the last-write stamp.
 * ReadHcdSummary and ModifyHcdFile both start with OpenHcdFile, so the header they use comes from
 * a file whose frame was checked. A modification is made on the file's bytes in memory, and the
 * disk is touched only after it has succeeded.
 */
#include "compiler/hcd/HcdSummary.h"

#include "compiler/hcd/HcdCalendar.h"
#include "compiler/hcd/HcdFrame.h"
#include "compiler/hcd/HcdText.h"
#include "compiler/hcd/HcdWholeFile.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace compile {

tagHcdSummaryInfo FillHcdSummary(const tagHcdHeader& header) {
    tagHcdSummaryInfo summary;
    summary.version = header.version;
    summary.modificationCount = header.modificationCount;
    summary.texts = {ReadHcdText(header.text1), ReadHcdText(header.text2),
                     ReadHcdText(header.text3), ReadHcdText(header.text4),
                     ReadHcdText(header.text5)};
    // Creation is stored as a day number and seconds, so it is converted here; the last write is
    // already in decimal form and is copied.
    summary.creationDate = HcdDateOfDayNumber(header.creationDay);
    summary.creationTime = HcdTimeOfSeconds(header.creationSeconds);
    summary.lastWriteDate = header.lastWriteDate;
    summary.lastWriteTime = header.lastWriteTime;
    summary.knittingSystems = header.knittingSystems;
    summary.value612 = header.machineInfo1;
    summary.cntPageCount = header.cntPageCount;
    summary.value620 = header.machineInfo157;
    summary.firstPatWord = header.firstPatWord;
    summary.secondPatWord = header.secondPatWord;
    summary.value632 = header.machineInfo158;
    summary.value636 = header.machineInfo159;
    summary.value640 = header.machineInfo160;
    // Two values share this dword: 0x00020005 gives high 2 and low 5.
    summary.high644 = header.machineInfo26And27 >> 16;
    summary.low644 = header.machineInfo26And27 & 0xFFFF;
    return summary;
}

bool ApplyHcdModify(std::span<std::uint8_t> file, const tagHcdModifyInfo& modify) {
    std::optional<tagHcdHeader> header = ReadHcdHeader(file);
    if (!header || file.size() < HcdHeaderSize + HcdFileSumSize) {
        return false;
    }
    // The clock is read once, so date and time cannot fall on different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    header->lastWriteDate = HcdDecimalDate(now.date());
    header->lastWriteTime = HcdDecimalTime(now.time());
    // The count is 16 bits wide and wraps from 65535 to 0.
    header->modificationCount = static_cast<std::uint16_t>(header->modificationCount + 1);
    // The texts go into the decoded copy, so a refused one returns before a byte of `file` has
    // changed.
    if (!WriteHcdText(header->text3, modify.text3) || !WriteHcdText(header->text4, modify.text4) ||
        !WriteHcdText(header->text5, modify.text5)) {
        return false;
    }
    const HcdHeaderBytes bytes = EncodeHcdHeader(*header);
    std::copy(bytes.begin(), bytes.end(), file.begin());
    // Stored last, once the new header is in place.
    StoreHcdFileSum(file);
    return true;
}

HcdOpenStatus ReadHcdSummary(const QString& path, tagHcdSummaryInfo& summary) {
    std::vector<std::uint8_t> file;
    const HcdOpenStatus status = OpenHcdFile(path, file);
    if (status == HcdOpenStatus::Opened) {
        // The dereference relies on an opened file having a header. On failure `summary` keeps
        // what it held.
        summary = FillHcdSummary(*ReadHcdHeader(file));
    }
    return status;
}

HcdModifyStatus ModifyHcdFile(const QString& path, const tagHcdModifyInfo& modify) {
    std::vector<std::uint8_t> file;
    if (OpenHcdFile(path, file) != HcdOpenStatus::Opened) {
        return HcdModifyStatus::NotReadable;
    }
    if (!ApplyHcdModify(file, modify)) {
        return HcdModifyStatus::TextNotEncodable;
    }
    return WriteWholeFile(path, file) ? HcdModifyStatus::Modified : HcdModifyStatus::WriteFailed;
}

}  // namespace compile
