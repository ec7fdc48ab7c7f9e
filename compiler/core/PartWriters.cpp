/*
 * Turns the finished lists of a compile into the binary parts of the output buffers. The sequence
 * lines go behind the PAT lines and the header line then goes in front, both before the PAT part
 * is written, because the writers tell these lines by position. The PAT part is filled on a side
 * thread while the caller's stages run. Each writer drops what its slot held before it allocates,
 * and a block that cannot be had raises the out-of-memory error.
 */
#include "compiler/core/ClosingStages.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/RowBands.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "platform/support/Beside.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <future>
#include <new>

namespace compile {

namespace {

constexpr std::uint32_t kErrorOther = 1;
constexpr std::uint32_t kErrorPatternSize = 18;

// PAT header line: word 0 the needles of a line, word 1 the lines behind the
// header, word 2 the marks word.
constexpr std::size_t PatHeaderBytes = 6;
constexpr std::uint16_t PatMarksWord = 12;
constexpr std::uint32_t MaxWordValue = 0xFFFF;
constexpr std::size_t SequenceLines = 2;

constexpr std::size_t MinPrmRecords = 64;
constexpr std::size_t ScopeRecordBytes = 256;
constexpr std::size_t ScopeEntryBytes = 8;
constexpr std::size_t GlovesPartBytes = 8;
constexpr std::size_t GlovesActionBytes = 24;

// List index 0 is page 1 and so an odd page. Neither value may be 0, which stands for a row not
// yet marked.
constexpr std::uint8_t RowMapOddPage = 1;
constexpr std::uint8_t RowMapEvenPage = 2;

// CNT header dwords written here; the page counts are AddPagesToCntHeader's.
namespace CntDword {
constexpr std::size_t Systems = 2;
constexpr std::size_t Pages = 3;
constexpr std::size_t MachineValue8 = 8;
constexpr std::size_t MachineValue9 = 9;
constexpr std::size_t FirstNeedle = 11;
constexpr std::size_t Marks = 12;
constexpr std::size_t NeedlesDoubled = 13;
constexpr std::size_t NeedleSpan = 14;
constexpr std::size_t KnitTimeHigh = 16;
constexpr std::size_t KnitTimeMiddle = 17;
constexpr std::size_t KnitTimeLow = 18;
constexpr std::size_t Option49 = 19;
constexpr std::size_t TrailingPagesMarked = 20;
constexpr std::size_t PatternWidth = 22;
constexpr std::size_t UserRows = 23;
constexpr std::size_t GlovesSeparator = 25;
}  // namespace CntDword
constexpr std::uint32_t CntMarksValue = 22;

// Works in 64 bits so that a large size reaches the limit check unwrapped. 5 becomes 8, 8 stays 8.
std::uint64_t RoundUpTo4(std::uint64_t bytes) {
    return (bytes + 3) / 4 * 4;
}

// A record has room for 256 / 8 = 32 entries, and a group may hold no more. Bytes behind the last
// entry are left as they were.
void StoreScopeGroup(const tagStitchScopeGroup& group, std::span<std::uint8_t> record) {
    std::size_t at = 0;
    for (const tagStitchScope& scope : group.entries()) {
        platform::storeLe16(record, at, scope.system);
        platform::storeLe16(record, at + 2, scope.from);
        platform::storeLe16(record, at + 4, scope.to);
        platform::storeLe16(record, at + 6, scope.value);
        at += ScopeEntryBytes;
    }
}

// The 24 bytes of an action have room for three parts; the second starts at byte 8 with its values
// at 12 and 14.
void StoreGlovesAction(const tagGlovesChainAction& action, std::span<std::uint8_t> record) {
    std::size_t at = 0;
    for (const tagGlovesChainPart& part : action.parts) {
        std::copy(part.bytes.begin(), part.bytes.end(), record.begin() + static_cast<long>(at));
        platform::storeLe16(record, at + 4, static_cast<std::uint16_t>(part.value1));
        platform::storeLe16(record, at + 6, static_cast<std::uint16_t>(part.value2));
        at += GlovesPartBytes;
    }
}

// With needles counted double a PAT line's needle n is needle 2n, and a
// sequence line fills both needles of each pair.
void WriteDoubledPatLine(std::span<const std::uint8_t> line, bool sequenceLine, std::uint32_t width,
                         std::span<std::uint8_t> out) {
    // A plan byte holds two needles, so the line may end before the width does. Width 5 puts
    // needles 0 to 4 on 0, 2, 4, 6 and 8; an ordinary line leaves the odd needles untouched, which
    // is why the caller clears `out` first.
    const std::size_t needles = std::min<std::size_t>(width, 2 * line.size());
    for (std::size_t needle = 0; needle < needles; ++needle) {
        const std::uint8_t code = GetNeedleCode(line, needle);
        SetNeedleCode(out, 2 * needle, code);
        if (sequenceLine) {
            SetNeedleCode(out, 2 * needle + 1, code);
        }
    }
}

}  // namespace

// Call this before InsertPatHeaderLine, whose line count takes in whatever the list holds at that
// time.
void ClosingStages::AppendPatSequenceLines() {
    try {
        PatLineList& lines = m_pages.m_PatLines;
        // Without room for both lines up front, the second emplace_back could move the list and
        // leave `bySix` dangling.
        lines.reserve(lines.size() + SequenceLines);
        PatLine& bySix = lines.emplace_back(m_state.m_nPlanBytes, 0);
        PatLine& byThree = lines.emplace_back(m_state.m_nPlanBytes, 0);
        const std::size_t needles =
            std::min<std::size_t>(m_state.m_nWidth, 2 * std::size_t{m_state.m_nPlanBytes});
        for (std::size_t needle = 0; needle < needles; ++needle) {
            // Needle 7 gets 7 % 6 + 1 = 2 here and 7 % 3 + 1 = 2 below; the + 1 keeps code 0,
            // which counts as no code, out of both lines.
            SetNeedleCode(bySix, needle, static_cast<std::uint8_t>(needle % 6 + 1));
            SetNeedleCode(byThree, needle, static_cast<std::uint8_t>(needle % 3 + 1));
        }
    } catch (const std::bad_alloc&) {
        throw CCompileException(kErrorOutOfMemory);
    }
}

// Puts the header at index 0, so the first pattern line moves to index 1, where FillCntHeader
// reads it. A second call would add a second header.
void ClosingStages::InsertPatHeaderLine() {
    if (m_state.m_nPlanBytes < PatHeaderBytes ||
        2 * std::uint32_t{m_state.m_nPlanBytes} > MaxWordValue) {
        throw CCompileException(kErrorPatternSize);
    }
    // A page names its PAT lines in 16-bit words.
    if (m_pages.m_PatLines.size() > MaxWordValue) {
        throw CCompileException(kErrorOther, {m_pages.m_PatLines.size()});
    }
    try {
        // Taken before the header joins the list, so the header does not count itself.
        const auto linesBehind = static_cast<std::uint16_t>(m_pages.m_PatLines.size());
        PatLine& header = m_pages.m_PatLines.emplace_back(m_state.m_nPlanBytes, 0);
        platform::storeLe16(header, 0, static_cast<std::uint16_t>(2 * m_state.m_nPlanBytes));
        platform::storeLe16(header, 2, linesBehind);
        platform::storeLe16(header, 4, m_state.MarksWithoutComb() ? PatMarksWord : 0);
        // Moves the new line to the front and keeps the order of the others. `header` must not be
        // used after this, since its place may then hold another line.
        std::rotate(m_pages.m_PatLines.begin(), m_pages.m_PatLines.end() - 1,
                    m_pages.m_PatLines.end());
    } catch (const std::bad_alloc&) {
        throw CCompileException(kErrorOutOfMemory);
    }
}

// The side thread fills the PAT part while `stages` runs on the calling thread, and both ways out
// wait for it. The stages must leave the PAT lines and the PAT slot alone, and the header line
// must already be in the list.
void ClosingStages::WritePatPartWhile(const std::function<void()>& stages) {
    const bool doubled = m_state.IsOptionSet(OptionField20);
    // Doubled needles take one byte for each pattern needle, rounded up to an even count: width
    // 201 gives 202 bytes.
    const std::size_t lineBytes =
        doubled ? m_state.m_nWidth + m_state.m_nWidth % 2 : std::size_t{m_state.m_nPlanBytes};
    if (lineBytes < PatHeaderBytes || 2 * lineBytes > MaxWordValue) {
        throw CCompileException(kErrorPatternSize);
    }
    // The thread reads nothing the stages may change but the part it fills.
    const PatLineList& lines = m_pages.m_PatLines;
    const std::uint32_t width = m_state.m_nWidth;
    tagDataBufferInfo& part = m_state.m_pHcdBuffers->parts[PatSlot];
    std::future<bool> written = platform::startBeside([&lines, &part, doubled, lineBytes, width] {
        const std::size_t linesBytes = lineBytes * lines.size();
        // A failure comes back as false, and the calling thread turns it into the exception. The
        // block is not cleared, so the lines and the tail below have to cover it to the last byte.
        if (!TryAllocPart(part, RoundUpTo4(linesBytes), PartBytes::SetInBands)) {
            return false;
        }
        part.width = static_cast<std::uint32_t>(lineBytes);
        part.height = static_cast<std::uint32_t>(lines.size());
        // Every byte of a line is written, 0 past what the line holds.
        const auto writeLine = [&](std::size_t index) {
            const std::span<std::uint8_t> out = part.bytes().subspan(index * lineBytes, lineBytes);
            if (doubled && index != 0) {
                std::ranges::fill(out, 0);
                WriteDoubledPatLine(lines[index], index + SequenceLines >= lines.size(), width,
                                    out);
            } else {
                const std::size_t held = std::min(lines[index].size(), out.size());
                std::copy_n(lines[index].begin(), held, out.begin());
                std::ranges::fill(out.subspan(held), 0);
            }
        };
        // In bands side by side: for a large pattern the part is tens of
        // megabytes of fresh pages, which outlast the stages beside it.
        WalkRowBands(static_cast<std::uint32_t>(lines.size()), lineBytes,
                     [&](std::uint32_t from, std::uint32_t to) {
                         for (std::size_t index = from; index < to; ++index) {
                             writeLine(index);
                         }
                         return to;
                     });
        // The rounding to 4 can leave up to 3 bytes behind the last line: 3 lines of 101 bytes
        // fill 303 of 304.
        std::ranges::fill(part.bytes().subspan(linesBytes), 0);
        // The stored header counts the packed needles. Doubled lines are longer, so word 0 is set
        // again from the length really written; without doubling the value stays the same.
        platform::storeLe16(part.bytes(), 0, static_cast<std::uint16_t>(2 * lineBytes));
        return true;
    });
    // The PAT part comes before the stages in the order of the compile, so
    // its failure is the one told.
    const auto finish = [&written] {
        if (!written.get()) {
            throw CCompileException(kErrorOutOfMemory);
        }
    };
    try {
        stages();
    } catch (...) {
        // The thread may still be filling the part, so wait before the exception leaves. If finish
        // throws, its exception replaces that of the stages.
        finish();
        throw;
    }
    finish();
}

void ClosingStages::WritePrmPart() {
    const std::vector<tagPrmData>& blocks = m_economy.PrmList();
    // 10 blocks still give 64 records, of which the first 10 are written here; 70 blocks give 70.
    const std::size_t records = std::max(blocks.size(), MinPrmRecords);
    const std::span<std::uint8_t> out =
        AllocPart(PrmSlot, std::uint64_t{records} * tagPrmData::Bytes);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        blocks[k].WriteTo(out.subspan(k * tagPrmData::Bytes).first<tagPrmData::Bytes>());
    }
}

void ClosingStages::WriteScopePart() {
    tagDataBufferInfo& part = m_state.m_pHcdBuffers->parts[ScopeRecordSlot];
    // Released before the empty check, so that a pattern without scope groups leaves the slot
    // empty.
    part.Release();
    if (m_pages.m_scopeGroups.empty()) {
        return;
    }
    // Dividing the limit avoids a product that could overflow, and bounds the count before the
    // cast to 32 bits.
    if (m_pages.m_scopeGroups.size() > MaxBlockBytes / ScopeRecordBytes ||
        !part.Create(ScopeRecordBytes, static_cast<std::uint32_t>(m_pages.m_scopeGroups.size()),
                     0)) {
        throw CCompileException(kErrorOutOfMemory);
    }
    const std::span<std::uint8_t> out = part.bytes();
    for (std::size_t k = 0; k < m_pages.m_scopeGroups.size(); ++k) {
        StoreScopeGroup(m_pages.m_scopeGroups[k],
                        out.subspan(k * ScopeRecordBytes, ScopeRecordBytes));
    }
}

void ClosingStages::WriteGlovesChainPart() {
    m_state.m_pHcdBuffers->parts[GlovesChainSlot].Release();
    const std::vector<tagGlovesChainAction>& chain = m_gloves.GlovesChain();
    if (m_state.m_pMachineInfo->glovesMachine == 0 || chain.empty()) {
        return;
    }
    const std::span<std::uint8_t> out =
        AllocPart(GlovesChainSlot, RoundUpTo4(std::uint64_t{chain.size()} * GlovesActionBytes));
    for (std::size_t k = 0; k < chain.size(); ++k) {
        StoreGlovesAction(chain[k], out.subspan(k * GlovesActionBytes, GlovesActionBytes));
    }
}

// A row keeps the parity of the first page whose back bed knits it with yarn;
// every page of the list counts, whichever stage appended it.
void ClosingStages::WriteRowMapPart() {
    // One byte a row, and 0 until a page claims it, so the part has to start zeroed. 10 rows take
    // 12 bytes, the last 2 of them never marked.
    const std::span<std::uint8_t> out = AllocPart(RowMapSlot, RoundUpTo4(m_state.m_nRows));
    for (std::size_t index = 0; index < m_pages.m_Pages.size(); ++index) {
        const tagCntDataPage& page = m_pages.m_Pages[index];
        const std::uint8_t mark = index % 2 == 0 ? RowMapOddPage : RowMapEvenPage;
        for (int system = 1; system <= m_state.SystemCount(); ++system) {
            const std::uint16_t stored = page.GetRowNo(system, false);
            // Stored row numbers count from 1, and 0 means none. The last test keeps the write
            // inside the map: with 10 rows, a stored 11 gives 10 >= 10 and is passed over.
            if (page.GetPatLine(system, false) == 0 || page.GetYarnMask(system) == 0 ||
                stored == 0 || stored - 1U >= m_state.m_nRows) {
                continue;
            }
            std::uint8_t& row = out[stored - 1U];
            row = row == 0 ? mark : row;
        }
    }
}

// The header fills the first CntPageBytes and page 0 follows it. The page list must be final by
// now, because both the header counts and the part size come from it.
void ClosingStages::WriteCntPart() {
    tagCntFileHeader header;
    header.Init();
    m_pages.AddPagesToCntHeader(header);
    FillCntHeader(header);
    // The header and the pages set every byte: a page is whole words.
    static_assert(CntPageBytes % 4 == 0);
    const std::span<std::uint8_t> out =
        AllocPart(CntSlot, RoundUpTo4((std::uint64_t{m_pages.m_Pages.size()} + 1) * CntPageBytes),
                  PartBytes::SetInBands);
    header.WriteTo(out);
    // In bands side by side, as the PAT part: a large pattern's pages are
    // tens of megabytes of fresh pages.
    const CntPageList& pages = m_pages.m_Pages;
    WalkRowBands(static_cast<std::uint32_t>(pages.size()), CntPageBytes,
                 [&](std::uint32_t from, std::uint32_t to) {
                     for (std::size_t index = from; index < to; ++index) {
                         std::ranges::copy(pages[index].image(),
                                           out.subspan((index + 1) * CntPageBytes).begin());
                     }
                     return to;
                 });
}

// Takes the knit times and the trailing page flag as they stand, so the stages that set them have
// to come first.
void ClosingStages::FillCntHeader(tagCntFileHeader& header) const {
    std::int32_t first = -1;
    std::int32_t last = -1;
    if (m_pages.m_PatLines.size() > 1) {
        CCompileCore::GetPlanNeedleRange(m_pages.m_PatLines[1], first, last);
    }
    // Needles 10 to 19 give first needle 10 and span 10; doubled they give 20 and 2 * 9 + 1 = 19,
    // which ends on needle 38.
    const std::uint32_t scale = NeedlesDoubled() ? 2 : 1;
    const bool selects = first >= 0;
    header[CntDword::Systems] = m_state.m_pMachineInfo->knittingSystems;
    header[CntDword::Pages] = static_cast<std::uint32_t>(m_pages.m_Pages.size());
    header[CntDword::MachineValue8] = m_state.m_pMachineInfo->cntMachineValue8;
    header[CntDword::MachineValue9] = m_state.m_pMachineInfo->cntMachineValue9;
    // A first line that selects no needle spans none.
    header[CntDword::FirstNeedle] = selects ? scale * static_cast<std::uint32_t>(first) : 0;
    if (m_state.MarksWithoutComb()) {
        header[CntDword::Marks] = CntMarksValue;
    }
    header[CntDword::NeedlesDoubled] = NeedlesDoubled() ? 1 : 0;
    header[CntDword::NeedleSpan] =
        selects ? scale * static_cast<std::uint32_t>(last - first) + 1 : 0;
    header[CntDword::KnitTimeHigh] = m_nKnitTimeHigh;
    header[CntDword::KnitTimeMiddle] = m_nKnitTimeMiddle;
    header[CntDword::KnitTimeLow] = m_nKnitTimeLow;
    header[CntDword::Option49] = static_cast<std::uint32_t>((*m_state.m_pParameter)[OptionField49]);
    header[CntDword::TrailingPagesMarked] = m_bTrailingPagesMarked ? 1 : 0;
    header[CntDword::PatternWidth] = m_state.m_nWidthCopy;
    // The guard keeps m_nRows - 1 from running below zero for a pattern without rows.
    header[CntDword::UserRows] =
        m_state.m_nRows == 0 ? 0 : static_cast<std::uint32_t>(m_state.UserRow(m_state.m_nRows - 1));
    header[CntDword::GlovesSeparator] = m_gloves.GlovesSeparator();
}

std::span<std::uint8_t> ClosingStages::AllocPart(std::size_t slot, std::uint64_t bytes,
                                                 PartBytes start) {
    tagDataBufferInfo& part = m_state.m_pHcdBuffers->parts[slot];
    if (!TryAllocPart(part, bytes, start)) {
        throw CCompileException(kErrorOutOfMemory);
    }
    return part.bytes();
}

// The old block is gone even when this returns false. The limit is tested in 64 bits, before the
// cast could cut an oversized value down to a small one. Unless the start is Zeroed, the caller
// must write every byte itself.
bool ClosingStages::TryAllocPart(tagDataBufferInfo& part, std::uint64_t bytes, PartBytes start) {
    part.Release();
    if (bytes > MaxBlockBytes) {
        return false;
    }
    const auto count = static_cast<std::uint32_t>(bytes);
    return start == PartBytes::Zeroed ? part.Alloc(count)
                                      : part.AllocUnfilled(count, BlockPages::Small);
}

// Either option doubles the needle numbers in the CNT header, while only OptionField20 widens the
// lines of the PAT part.
bool ClosingStages::NeedlesDoubled() const {
    return m_state.IsOptionSet(OptionField19) || m_state.IsOptionSet(OptionField20);
}

}  // namespace compile
