/*
 * Fills the CNT and PAT values of the compile information from the part buffers, and scans a CNT
 * file for marked pages. The two CNT layouts have a filler each, and both set the same fields, so
 * a refill keeps nothing of the other layout. A part whose method is not plain leaves its fields
 * as they were.
 */
#include "compiler/records/MachineInfoFill.h"

#include "cntformat/CntRecords.h"
#include "compiler/cnt/CntFileHeader.h"

#include <algorithm>
#include <array>

namespace compile {

namespace {

constexpr std::size_t PellokRecordBytes = cntfile::CntRecordBytes;

// A part too short for the header record gives 0, since `first` needs that many bytes to be there.
std::uint32_t pellokPlainPageFlag(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < cntfile::CntRecordBytes) {
        return 0;
    }
    return cntfile::tagPellokCntHeader::FromBytes(bytes.first<cntfile::CntRecordBytes>())
        .actionFlag;
}

void fillFromPellokCnt(tagMachineCompileInfo& info, std::span<const std::uint8_t> cnt) {
    info.cntRecordSize = PellokRecordBytes;
    // The header takes the first record, hence the -1: 640 bytes are 5 records, so 4 pages. The
    // size test keeps an empty part from wrapping below 0, and a cut-off last record is not
    // counted.
    info.cntPageCount = cnt.size() < PellokRecordBytes
                            ? 0
                            : static_cast<std::uint32_t>(cnt.size() / PellokRecordBytes - 1);
    info.cntSimplePages = pellokPlainPageFlag(cnt);
    info.cntCarriersInUse = 0;
    info.cntEmptyPages = 0;
    info.cntOddPageCarriers = 0;
    info.cntEvenPageCarriers = 0;
    info.cntDword12 = 0;
    info.cntNeedleSpan = 0;
    info.cntFirstNeedle = 0;
    info.cntPatternWidth = 0;
    info.cntUserRows = 0;
    info.cntMachineValue8 = 0;
    info.cntMachineValue9 = 0;
}

void fillFromCntPart(tagMachineCompileInfo& info, std::span<const std::uint8_t> cnt) {
    const tagCntFileHeader header = tagCntFileHeader::Read(cnt);
    info.cntRecordSize = CntPageBytes;
    info.cntCarriersInUse = header[5];
    info.cntEmptyPages = header[4];
    info.cntOddPageCarriers = header[6];
    info.cntEvenPageCarriers = header[7];
    // Taken as the header states it, not worked out from the part's size.
    info.cntPageCount = header[3];
    info.cntDword12 = header[12];
    info.cntSimplePages = header[15];
    info.cntNeedleSpan = header[14];
    info.cntFirstNeedle = header[11];
    info.cntPatternWidth = header[22];
    info.cntUserRows = header[23];
    info.cntMachineValue8 = header[8];
    info.cntMachineValue9 = header[9];
}

}  // namespace

void FillFromCntAndPatHeaders(tagMachineCompileInfo& info, const tagHcdBufferInfo& parts) {
    const tagDataBufferInfo& cnt = parts.parts[CntSlot];
    if (cnt.method == MethodPlain) {
        if (IsCompilerCntPart(cnt.bytes())) {
            fillFromCntPart(info, cnt.bytes());
        } else {
            fillFromPellokCnt(info, cnt.bytes());
        }
    }
    const tagDataBufferInfo& pat = parts.parts[PatSlot];
    if (pat.method == MethodPlain) {
        for (std::uint32_t k = 0; k < info.patWords.size(); ++k) {
            info.patWords[k] = pat.GetWord(k);
        }
    }
}

std::uint32_t CntMarksOf(std::span<const std::uint8_t> cntFile) {
    // Starts behind the header record. With 300 bytes the page at 128 is read, and the 44 bytes
    // left from 256 on are not.
    for (std::size_t at = PellokRecordBytes; at + PellokRecordBytes <= cntFile.size();
         at += PellokRecordBytes) {
        const cntfile::tagPellokCntPage page = cntfile::tagPellokCntPage::FromBytes(
            cntFile.subspan(at).first<cntfile::CntRecordBytes>());
        if (page.yarnOut != 0 || page.clampExpand != 0 || page.scissor != 0) {
            return 1;
        }
    }
    return 0;
}

}  // namespace compile
