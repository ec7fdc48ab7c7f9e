/*
 * Turns the current row request into one page of the CNT file, with a yarn-stop record in the YTX
 * file when the pass is marked intarsia. Values come from the request's masks and states and from
 * option columns, read at each system's row or at the page row. While a page is being filled,
 * system s stays in group s; only the written copy is put into slot order. After a successful
 * write the counters, the request and the page number advance. The end mark goes into the last
 * page afterwards.
 */
#include "cntcompiler/engine/CntPageWriter.h"
#include "cntcompiler/engine/OptionColumns.h"
#include "cntformat/CntFile.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace pellok {
namespace {

using cntfile::PassSystems;
using cntfile::tagPellokCntPage;

// 16383, the largest number that leaves bits 14 and 15 clear.
constexpr std::uint16_t MaxPatLineNumber = 0x3FFF;

// An option column read with its user-micro value byte.
struct OptionColumn {
    int column;
    int overrideByte;
};

constexpr OptionColumn KnitModifierColumn{18, overridebyte::KnitModifier};
constexpr OptionColumn KnitStitchColumn{24, 4};
constexpr OptionColumn TransferStitchColumn{25, 5};
constexpr OptionColumn RackingDirectionColumn{optioncolumn::RackingDirection,
                                              overridebyte::RackingDirection};
constexpr OptionColumn RackingNeedlesColumn{optioncolumn::RackingNeedles,
                                            overridebyte::RackingNeedles};
constexpr OptionColumn RackingPlusColumn{optioncolumn::RackingPlus, overridebyte::RackingPlus};
constexpr OptionColumn Byte102Column{31, 9};
constexpr OptionColumn Byte103Column{32, 10};
constexpr OptionColumn ClampCarrierColumn{75, 34};
constexpr OptionColumn ExpandCarrierColumn{76, 35};
constexpr std::array YarnOutColumns{OptionColumn{77, 36}, OptionColumn{78, 37},
                                    OptionColumn{79, 38}};
constexpr OptionColumn ScissorCarrierColumn{80, 39};
constexpr OptionColumn Byte127Column{83, 40};
constexpr OptionColumn Byte5Column{84, 41};
constexpr OptionColumn KnitSinkColumn{85, 42};
constexpr OptionColumn TransferSinkColumn{86, 43};
constexpr OptionColumn Byte104Column{optioncolumn::ClashExempt, overridebyte::ClashExempt};

// Speed, Roll, Sub Roll and Roll Switch of knitting and of transferring passes.
constexpr std::array KnitRollerColumns{OptionColumn{35, 11}, OptionColumn{39, 13},
                                       OptionColumn{43, 15}, OptionColumn{47, 17}};
constexpr std::array TransferRollerColumns{OptionColumn{36, 12}, OptionColumn{40, 14},
                                           OptionColumn{44, 16}, OptionColumn{48, 18}};

// Read as plain pixels, never through a user micro.
constexpr int AdjustableDensityColumn = 26;
constexpr int YarnStopColumn = 91;

constexpr std::uint8_t FrontKnitModifier = 11;
constexpr std::uint8_t BackKnitModifier = 12;
// Bit 15 alone. A knit mask equal to this selects nothing besides the mark, which BuildHalf and
// TakesKnitModifier treat as a case of its own.
constexpr std::uint16_t KnitMaskMarkOnly = 0x8000;
constexpr std::uint8_t PlainKnitCode = 8;
constexpr std::uint8_t ModifiedKnitCode = 9;
constexpr std::uint8_t LycraStitch = 10;
// The last two already include the 128 that FillStitches adds to option values, because this array
// replaces the rollers after that addition.
constexpr std::array<std::uint8_t, 4> LycraRollers{10, 10, 10 + 128, 10 + 128};
constexpr std::uint8_t StoredPlus = 128;
// The quarter step, at most 4, is added to one of these two side values, so it stays in the low
// bits and leaves the side readable.
constexpr std::uint8_t RackedLeft = 0xC0;
constexpr std::uint8_t RackedRight = 0x80;
constexpr std::array<std::uint8_t, 4> QuarterSteps{0, 1, 2, 4};  // by racking plus 0 to 3
constexpr std::size_t EndMarkBack = 12;                          // from a page's end to byte 116
constexpr char EndMark = 1;

namespace state {
constexpr std::uint8_t None = 0;
constexpr std::uint8_t Knit = 1;
constexpr std::uint8_t Transfer = 2;
constexpr std::uint8_t TransferToo = 3;
}  // namespace state

constexpr std::uint8_t VariantLycra = 1;
constexpr std::uint8_t VariantClash = 4;

// One bed half of a system entry, as the action encoding sees it.
struct HalfRequest {
    std::uint16_t line;
    std::uint8_t state;
    std::uint8_t variant;
    std::uint16_t knitMask;
    std::uint16_t altMask;
};

HalfRequest Front(const tagCntSystemEntry& entry) {
    return {entry.frontLine, entry.frontState, entry.frontAltKind, entry.frontKnitMask,
            entry.frontAltMask};
}

HalfRequest Back(const tagCntSystemEntry& entry) {
    return {entry.backLine, entry.backState, entry.backAltKind, entry.backKnitMask,
            entry.backAltMask};
}

// Action codes by state (none, knit, transfer) and variant 0 to 5.
constexpr std::array<std::array<std::uint8_t, 6>, 3> ActionCodes{{
    {0, 10, 12, 11, 7, 17},
    {8, 13, 15, 14, 7, 18},
    {1, 1, 1, 1, 7, 1},
}};

// State 3 shares the transfer row, so knit with variant 2 gives 15 while states 2 and 3 both give
// 1. A state above 3 gives 0. A variant above 5 falls back to 0 for none and knit and to 1 for the
// transfer states.
std::uint8_t ActionCode(std::uint8_t halfState, std::uint8_t variant) {
    const std::size_t row = halfState == state::TransferToo ? state::Transfer : halfState;
    if (row >= ActionCodes.size()) {
        return 0;
    }
    const auto& codes = ActionCodes[row];
    if (variant >= codes.size()) {
        return halfState == state::None || halfState == state::Knit ? 0 : 1;
    }
    return codes[variant];
}

cntfile::tagPellokCntBedHalf BuildHalf(const HalfRequest& half, bool fbTransfer) {
    std::uint8_t code = ActionCode(half.state, half.variant);
    if (fbTransfer && half.knitMask == KnitMaskMarkOnly) {
        // 13 and 14 are the knit codes of variants 1 and 3, and 10 and 11 are the codes of the
        // same variants without an action. A half whose mask holds only the mark is thus coded as
        // not knitting when fbTransfer is set.
        code = code == 13 ? 10 : code == 14 ? 11 : code;
    }
    cntfile::tagPellokCntBedHalf built;
    built.patLine = half.line;
    built.selectWord0 = half.knitMask;
    built.selectWord1 = half.altMask;
    // Keeps the code as built here, since ApplyKnitModifier may later change actionCode from 8 to
    // 9.
    built.actionCodeBuilt = code;
    built.actionCode = code;
    return built;
}

// Plain knitting (code 8) of a half that selects more than the mark alone
// becomes code 9 on the bed that the knit modifier column names.
bool TakesKnitModifier(const cntfile::tagPellokCntBedHalf& half) {
    return half.actionCode == PlainKnitCode && half.selectWord0 != KnitMaskMarkOnly;
}

void ApplyKnitModifier(cntfile::tagPellokCntBedHalf& half, bool named) {
    if (named && TakesKnitModifier(half)) {
        half.actionCode = ModifiedKnitCode;
    }
}

// The match is exact: a half in state 3 does not answer to Transfer here, although ActionCode
// reads both from one row.
bool HasState(const tagCntSystemEntry& entry, std::uint8_t halfState) {
    return entry.frontState == halfState || entry.backState == halfState;
}

bool AnyHalfHasState(const tagCntRowRequest& request, std::uint8_t halfState) {
    return std::any_of(request.systems.begin(), request.systems.begin() + PassSystems,
                       [&](const auto& entry) { return HasState(entry, halfState); });
}

// Whether a system before `system` with a line reads the same row: a row's
// yarn events then are in the page already, as the same bits.
bool RowReadByEarlierSystem(const tagCntRowRequest& request, std::size_t system) {
    const auto& entry = request.systems[system];
    // For system 0 the range is empty and the answer false. An earlier system counts only by its
    // front line, the same test that CollectYarnEvents uses to skip systems.
    return std::any_of(request.systems.begin(), request.systems.begin() + system,
                       [&](const tagCntSystemEntry& earlier) {
                           return earlier.frontLine != 0 && earlier.sourceRow == entry.sourceRow;
                       });
}

// A system the pass leaves idle: no yarn, no line, no selection, no action.
bool IsEmptySystem(const tagCntSystemEntry& entry, const cntfile::tagPellokCntSystemArea& area) {
    return entry.carrierMask == 0 && entry.frontLine == 0 && entry.backLine == 0 &&
           entry.frontKnitMask == 0 && entry.frontAltMask == 0 && entry.backKnitMask == 0 &&
           entry.backAltMask == 0 && area.front.actionCode == 0 && area.back.actionCode == 0;
}

bool HoldsLoop(std::uint8_t halfState) {
    return halfState == state::Knit || halfState == state::Transfer ||
           halfState == state::TransferToo;
}

// A half that holds its loops meets needles of the other bed that take
// variant 4 of their action.
bool NeedleClash(const tagCntRowRequest& request) {
    const auto clashes = [](const HalfRequest& holding, const HalfRequest& other) {
        return (holding.knitMask & other.altMask) != 0 && HoldsLoop(holding.state) &&
               other.variant == VariantClash;
    };
    // Each bed is tried as the holding one. A front knit mask of 0x0006 and a back alternate mask
    // of 0x0004 share one bit, which is a clash if the front half holds loops and the back half
    // has variant 4.
    return std::any_of(
        request.systems.begin(), request.systems.begin() + PassSystems, [&](const auto& entry) {
            return clashes(Front(entry), Back(entry)) || clashes(Back(entry), Front(entry));
        });
}

// Bytes 100 and 101 from the pass's racking code and the racking columns:
// odd codes rack to the left by (16 - code) / 2 pitches, even codes to the
// right, and direction 1 moves the needles the other way.
struct RackingBytes {
    std::uint8_t board;
    std::uint8_t pitches;
};

// Code 10 gives 3 pitches to the right. With direction 1 and 5 needles the total is 3 - 5 = -2, so
// the board byte is 0xC0 plus the quarter step and the pitch byte 2. A total of 0 counts as right.
RackingBytes Racking(int passRack, int direction, int needles, std::uint8_t quarterStep) {
    int base = 0;
    // Code 0 means no racking of the pass; without this test the formula would turn it into 8
    // pitches to the right.
    if (passRack != 0) {
        const int pitches = (16 - passRack) / 2;
        base = passRack % 2 != 0 ? -pitches : pitches;
    }
    const int total = base + (direction == 1 ? -needles : needles);
    const std::uint8_t side = total < 0 ? RackedLeft : RackedRight;
    return {static_cast<std::uint8_t>(side + quarterStep),
            static_cast<std::uint8_t>(std::abs(total) & 0xFF)};
}

// Option values 11 to 18 name carriers 1 to 8 as well.
int CarrierNumber(int value) {
    return value >= 11 && value <= 18 ? value - 10 : value;
}

// A yarn-out value names a carrier that leaves only when the pass uses it.
void NoteYarnOut(int value, std::uint8_t carriersOfPass, std::uint8_t& yarnOut) {
    const int carrier = CarrierNumber(value);
    if (carrier < 1 || carrier > 8) {
        return;
    }
    // Carrier 3 has bit 0x04, the same layout as the carrier masks of the request, so the two can
    // be compared directly.
    const auto bit = static_cast<std::uint8_t>(1u << (carrier - 1));
    if ((carriersOfPass & bit) != 0) {
        yarnOut |= bit;
    }
}

// A missing device and a short write both answer false, so callers need no null test of their own.
bool Append(QIODevice* device, std::span<const std::uint8_t> bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    return device != nullptr &&
           device->write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

// The largest needle that fits ten bits: two in the high byte of an entry and eight in the low
// byte.
constexpr unsigned YarnStopNeedleLimit = 1023;

// The pass's yarn stops as the YTX record holds them: with the 1x1
// conversion every needle of a valid entry doubled, and the entries moved
// down by the number of slots that come before system 1.
cntfile::Checked<cntfile::tagYtxRecord> ArrangeYarnStops(
    const std::array<std::uint8_t, YarnStopBytes>& yarnStops, bool doubleNeedles,
    std::size_t shift) {
    cntfile::tagYtxRecord record;
    for (std::size_t j = 0; j < record.entries.size(); ++j) {
        auto& entry = record.entries[j];
        entry = {yarnStops[2 * j], yarnStops[2 * j + 1]};
        if (!doubleNeedles || !entry.IsValid()) {
            continue;
        }
        // Needle 300 becomes 600, or 0x258: the high byte takes 2 in its lowest two bits and keeps
        // its upper six, and the low byte becomes 0x58. Needle 512 would give 1024 and is refused.
        const unsigned doubled = 2 * entry.Needle();
        if (doubled > YarnStopNeedleLimit) {
            return cntfile::FormatLimit::NeedleOutOfRange;
        }
        entry.high = static_cast<std::uint8_t>((entry.high & 0xFC) | (doubled >> 8));
        entry.low = static_cast<std::uint8_t>(doubled & 0xFF);
    }
    if (shift != 0) {
        auto& entries = record.entries;
        // Entries pushed past the end are dropped. The shift does not clear the slots it leaves at
        // the front, so they are filled with empty positions; otherwise old stops could appear
        // there a second time.
        std::shift_right(entries.begin(), entries.end(), static_cast<std::ptrdiff_t>(shift));
        std::fill_n(entries.begin(), shift, cntfile::tagCarrierPosition{});
    }
    return record;
}

}  // namespace

CntPageWriter::CntPageWriter(CompileState& state, const OptionLookups& lookups)
    : m_state(state), m_lookups(lookups) {}

// Mode 0 writes a page, any other mode the end mark. The refused limit is cleared first, so when
// the answer is false and no limit is set, the cause was a device and not a format limit.
bool CntPageWriter::WritePage(int mode) {
    m_refusedLimit.reset();
    m_state.writer.yarnStopEntryCount = 0;
    return mode == 0 ? WriteNextPage() : WriteEndMark();
}

// The page number and the PAT line numbers must fit their words; the two
// top bits of a line number are the editor's marks.
std::optional<cntfile::FormatLimit> CntPageWriter::PageLimit() const {
    if (m_state.pageNumber > static_cast<int>(cntfile::CntPageLimit)) {
        return cntfile::FormatLimit::CntTooManyPages;
    }
    for (const tagCntSystemEntry& entry : m_state.rowRequest.systems) {
        if (entry.frontLine > MaxPatLineNumber || entry.backLine > MaxPatLineNumber) {
            return cntfile::FormatLimit::CntPatLineNumberTooLarge;
        }
    }
    return std::nullopt;
}

bool CntPageWriter::WriteEndMark() {
    // Without a page the mark would land in the header.
    if (m_state.writer.pagesWritten == 0) {
        return true;
    }
    QIODevice* file = m_state.cntFile;
    // The device must stand at the end of the last page. The test keeps the seek below from going
    // before the start of the file.
    if (file == nullptr || file->pos() < static_cast<qint64>(EndMarkBack)) {
        return false;
    }
    // One byte is overwritten in place, and the device is then 11 bytes before the end of the
    // page. A page written after that would run over the tail of the last one, so the end mark
    // must come last.
    return file->seek(file->pos() - static_cast<qint64>(EndMarkBack)) &&
           file->write(&EndMark, 1) == 1;
}

bool CntPageWriter::WriteNextPage() {
    tagCntRowRequest& request = m_state.rowRequest;
    // The limits are tested before anything changes, so a refused page leaves the request, the row
    // event flags and both files as they were.
    if (const auto limit = PageLimit()) {
        m_refusedLimit = limit;
        return false;
    }
    ResetPageImage(m_state.pageImage);
    // The page is filled in a local copy, and the shared image holds only reset values until the
    // copy is stored back below.
    tagPellokCntPage page = m_state.pageImage;
    const int pageRow = PageRow();

    CollectYarnEvents(page);
    MarkNipRows(page.clampExpand, pageRow);

    // The system groups must be filled before the pass values and sinker bits, which read the
    // action codes set here.
    FillSystemGroups(page);
    FillCarrierWords(page);
    FillRacking(page, pageRow);
    FillPassValues(page, pageRow);
    FillStitches(page, pageRow);

    const int arrangement = m_lookups.Pixel(optioncolumn::Arrangement, pageRow);
    page.sinkEnabled = SinkBits(page, arrangement);

    if (request.intarsiaMark == PassMarkSet) {
        // The record is written before the page because the page carries its index, which is the
        // number of records written before this one. The record also changes the request's stops,
        // so it is taken once per pass.
        const auto record = TakeYarnStops(arrangement);
        if (!record || !Append(m_state.ytxFile, record->ToBytes())) {
            return false;
        }
        page.ytxIndex = static_cast<std::uint16_t>(m_state.writer.ytxRecordsWritten++);
    }

    // The shared image keeps system order, while the file gets a reordered copy.
    m_state.pageImage = page;
    if (!Append(m_state.cntFile, InSlotOrder(page, arrangement).ToBytes())) {
        return false;
    }
    // Counting needs the page in system order and the request of this pass, so it takes the
    // unordered page and runs before NextRowRequest. The page number rises last because the slot
    // order depends on it.
    CountPage(page);
    NextRowRequest(request, m_state.currentRow, m_state.hiddenRows);
    ++m_state.pageNumber;
    return true;
}

// Page-level values come from the latest row that any system reads.
int CntPageWriter::PageRow() const {
    const auto& systems = m_state.rowRequest.systems;
    return std::max({systems[0].sourceRow, systems[1].sourceRow, systems[2].sourceRow});
}

// A row's clamp, expand and scissor events go into the first page that
// reads the row; its yarn-out carriers into every such page.
void CntPageWriter::CollectYarnEvents(tagPellokCntPage& page) {
    const tagCntRowRequest& request = m_state.rowRequest;
    // A filler pass adds no yarn events and leaves the row flags set, so a later page that reads
    // the row can still take them.
    if (request.fillerPassMark != 0) {
        return;
    }
    const auto carriersOfPass =
        static_cast<std::uint8_t>(request.systems[0].carrierMask | request.systems[1].carrierMask |
                                  request.systems[2].carrierMask);
    const bool brand = m_state.brandMode;
    const auto value = [&](const OptionColumn& at, int row) {
        return m_lookups.MicroRowValue(at.column, row, at.overrideByte);
    };

    for (std::size_t s = 0; s < PassSystems; ++s) {
        const tagCntSystemEntry& entry = request.systems[s];
        if (entry.frontLine == 0 || RowReadByEarlierSystem(request, s)) {
            continue;
        }
        const int row = entry.sourceRow;
        // Yarn-out is noted before the flag test, so it is repeated on later pages of the row
        // whenever their pass uses the carrier.
        for (const auto& column : YarnOutColumns) {
            NoteYarnOut(value(column, row), carriersOfPass, page.yarnOut);
        }
        if (brand) {
            NoteYarnOut(value(ScissorCarrierColumn, row), carriersOfPass, page.yarnOut);
        }

        const auto flag = static_cast<std::size_t>(row);
        // A cleared flag means that an earlier page took the events of this row. A row beyond the
        // table is treated the same way.
        if (flag >= m_state.rowEventFlags.size() || m_state.rowEventFlags[flag] == 0) {
            continue;
        }
        const int scissor = CarrierNumber(value(ScissorCarrierColumn, row));
        const int clamp = value(ClampCarrierColumn, row);
        const int expand = value(ExpandCarrierColumn, row);
        if (brand) {
            NoteYarnOut(scissor, carriersOfPass, page.yarnOut);
        }
        const auto isClampCarrier = [](int carrier) { return carrier >= 1 && carrier <= 4; };
        if (isClampCarrier(clamp)) {
            // Each carrier has two bits, clamp in the even one and expand in the odd one: carrier
            // 3 clamps with 0x10 and expands with 0x20. MarkNipRows relies on this layout for its
            // masks 0x55 and 0xAA.
            page.clampExpand |= static_cast<std::uint8_t>(1u << (2 * clamp - 2));
        }
        if (isClampCarrier(expand)) {
            page.clampExpand |= static_cast<std::uint8_t>(1u << (2 * expand - 1));
        }
        // In brand mode the scissor follows the clamp carrier, and the scissor column serves as a
        // further yarn-out column instead.
        const int scissorCarrier = brand ? clamp : scissor;
        if (isClampCarrier(scissorCarrier)) {
            page.scissor |= static_cast<std::uint8_t>(1u << (scissorCarrier - 1));
        }
        // The flag is cleared only when there was an event. In brand mode a scissor value alone
        // does not count, so the row stays open for its clamp or expand.
        if (clamp != 0 || expand != 0 || (!brand && scissor != 0)) {
            m_state.rowEventFlags[flag] = 0;
        }
    }
}

// With BREVANE the rows of the first expand and of the first clamp after it
// are kept for the nip-height warning.
void CntPageWriter::MarkNipRows(std::uint8_t clampExpand, int pageRow) {
    WriterCounters& counters = m_state.writer;
    if (!m_state.settings.brevane || (counters.lastExpandRow != 0 && counters.firstClampRow != 0)) {
        return;
    }
    constexpr std::uint8_t expandBits = 0xAA;
    constexpr std::uint8_t clampBits = 0x55;
    // Until a clamp is seen, each page with an expand overwrites the row: expands on page rows 4
    // and 9 and a clamp on 12 leave 9 and 12. A page with both stores its row twice, because the
    // expand is tested before the clamp row is set. Row 0 counts as not yet found.
    if (counters.firstClampRow == 0 && (clampExpand & expandBits) != 0) {
        counters.lastExpandRow = pageRow;
    }
    if (counters.firstClampRow == 0 && (clampExpand & clampBits) != 0) {
        counters.firstClampRow = pageRow;
    }
}

void CntPageWriter::FillSystemGroups(tagPellokCntPage& page) const {
    const bool fbTransfer = m_state.settings.fbTransfer;
    for (std::size_t s = 0; s < PassSystems; ++s) {
        const tagCntSystemEntry& entry = m_state.rowRequest.systems[s];
        auto& area = page.systems[s];
        area.front = BuildHalf(Front(entry), fbTransfer);
        area.back = BuildHalf(Back(entry), fbTransfer);
        // The modifier column is read only when a half could use it. Its value names one bed, 11
        // the front and 12 the back, so at most one half of a system changes.
        if (TakesKnitModifier(area.front) || TakesKnitModifier(area.back)) {
            const std::uint8_t modifier = m_lookups.MicroRowValue(
                KnitModifierColumn.column, entry.sourceRow, KnitModifierColumn.overrideByte);
            ApplyKnitModifier(area.front, modifier == FrontKnitModifier);
            ApplyKnitModifier(area.back, modifier == BackKnitModifier);
        }
        area.systemByte = m_lookups.Pixel(optioncolumn::SystemByte, entry.sourceRow);
        page.knitRow[s] = static_cast<std::uint16_t>(entry.shownRow + 1);
    }
}

void CntPageWriter::FillCarrierWords(tagPellokCntPage& page) const {
    const tagCntRowRequest& request = m_state.rowRequest;
    for (std::size_t s = 0; s < PassSystems; ++s) {
        const std::uint8_t carriers = request.systems[s].carrierMask;
        // The mask goes into the high byte with 0x80 below it: carriers 1 and 3, mask 0x05, give
        // 0x0580. A system without carriers takes the NoCarrier word and adds nothing to the yarn
        // arrangement.
        page.carrierWord[s] = carriers == 0 ? tagPellokCntPage::NoCarrier
                                            : static_cast<std::uint16_t>(carriers << 8 | 0x80);
        if (carriers != 0) {
            page.yarnArrangement |= request.systemTagB[s];
        }
    }
}

void CntPageWriter::FillRacking(tagPellokCntPage& page, int pageRow) {
    const tagCntRowRequest& request = m_state.rowRequest;
    const auto value = [&](const OptionColumn& at) {
        return m_lookups.MicroRowValue(at.column, pageRow, at.overrideByte);
    };
    int direction = 0;
    int needles = 0;
    std::size_t plus = 0;
    // One non-zero noRacking entry switches off the racking columns for the whole page. The pass's
    // own racking code is still applied below.
    const bool racked = std::none_of(request.noRacking.begin(), request.noRacking.end(),
                                     [](auto b) { return b != 0; });
    if (racked) {
        direction = value(RackingDirectionColumn);
        const std::uint8_t given = value(RackingNeedlesColumn);
        needles = given == optioncolumn::RackingNeedlesNone ? 0 : given;
        plus = value(RackingPlusColumn);
        page.funcLine8Item4 = value(Byte102Column);
        page.funcLine8Item5 = value(Byte103Column);
    } else {
        page.funcLine8Item4 = 0;
        page.funcLine8Item5 = 0;
    }

    // A quarter pitch is only safe without transfers and needle clashes; the
    // finished file is then read back for clashes.
    std::uint8_t step = plus < QuarterSteps.size() ? QuarterSteps[plus] : 0;
    // Only plus 1 depends on the pass and falls back to step 0. Plus 2 and 3 keep their steps 2
    // and 4, and a value above 3 has already become 0.
    if (plus == 1) {
        const bool quarterSafe =
            !AnyHalfHasState(request, state::Transfer) && !NeedleClash(request);
        step = quarterSafe ? 1 : 0;
        if (quarterSafe) {
            m_state.writer.quarterRackingUsed = 1;
        }
    }
    const RackingBytes bytes = Racking(request.passRack, direction, needles, step);
    page.rockingBoard = bytes.board;
    page.racking = bytes.pitches;
}

void CntPageWriter::FillPassValues(tagPellokCntPage& page, int pageRow) const {
    const tagCntRowRequest& request = m_state.rowRequest;
    const auto value = [&](const OptionColumn& at) {
        return m_lookups.MicroRowValue(at.column, pageRow, at.overrideByte);
    };
    std::uint8_t density = 0;
    for (std::size_t s = 0; s < PassSystems; ++s) {
        // The page has one density for all systems, so the highest value among their rows is
        // taken.
        density = std::max(density,
                           m_lookups.Pixel(AdjustableDensityColumn, request.systems[s].sourceRow));
    }
    page.adjustableDensity = density;

    // Byte 104 changes only on pages that transfer or use variant 4.
    const bool transferOrVariant4 =
        std::any_of(page.systems.begin(), page.systems.begin() + PassSystems, [](const auto& area) {
            // Code 7 stands for variant 4 in every state and code 1 for a transfer. On other pages
            // the field keeps the value it had after the reset.
            const auto flagged = [](std::uint8_t code) { return code == 1 || code == 7; };
            return flagged(area.front.actionCode) || flagged(area.back.actionCode);
        });
    if (transferOrVariant4) {
        page.funcLine21Item1 = ColumnNinetyEightFlag(pageRow);
    }

    page.funcLine18Item1 = value(Byte127Column);
    page.funcLine18Item2 = value(Byte5Column);
    page.yarnStop = m_lookups.Pixel(YarnStopColumn, pageRow);
    page.patternArrange = 1;
    page.auxProgram = 0;
    page.intarsia = request.intarsiaMark;
    page.bothBedsMark = request.bothBedsMark;
    page.cycleFirstPage = request.cycleFirstPage;
    page.cycleCount = request.cycleCount;
    page.cycle2FirstPage = request.cycle2FirstPage;
    page.cycle2Count = request.cycle2Count;
}

// Column 98 of the page row, else of the first system row that has it.
std::uint8_t CntPageWriter::ColumnNinetyEightFlag(int pageRow) const {
    const auto value = [&](int row) {
        return m_lookups.MicroRowValue(Byte104Column.column, row, Byte104Column.overrideByte);
    };
    std::uint8_t flag = value(pageRow);
    // The systems are asked in order only while the flag is 0, and a system without a source row
    // is skipped. Whatever value is found, the page gets just 0 or 1.
    for (std::size_t s = 0; s < PassSystems && flag == 0; ++s) {
        const std::uint16_t row = m_state.rowRequest.systems[s].sourceRow;
        if (row != NoSourceRow) {
            flag = value(row);
        }
    }
    return flag != 0 ? 1 : 0;
}

void CntPageWriter::FillStitches(tagPellokCntPage& page, int pageRow) const {
    const tagCntRowRequest& request = m_state.rowRequest;
    bool lycra = false;
    for (std::size_t s = 0; s < PassSystems; ++s) {
        const tagCntSystemEntry& entry = request.systems[s];
        const bool lycraSystem =
            request.systemTagA[s] != 0 &&
            (entry.frontAltKind == VariantLycra || entry.backAltKind == VariantLycra);
        // Noted before the test for a front line, so a system that has only a back line still
        // counts towards the page's rollers although its own stitch is 0.
        lycra = lycra || lycraSystem;
        if (entry.frontLine == 0) {
            page.stitch[s] = 0;
            continue;
        }
        const OptionColumn& column =
            HasState(entry, state::Transfer) ? TransferStitchColumn : KnitStitchColumn;
        page.stitch[s] = lycraSystem ? LycraStitch
                                     : m_lookups.MicroRowValue(column.column, entry.sourceRow,
                                                               column.overrideByte);
    }

    // A pass that both knits and transfers uses the knitting rollers; the transfer columns apply
    // only when no half knits.
    const bool transferPass =
        !AnyHalfHasState(request, state::Knit) && AnyHalfHasState(request, state::Transfer);
    const auto& columns = transferPass ? TransferRollerColumns : KnitRollerColumns;
    std::array<std::uint8_t, 4> rollers{};
    for (std::size_t i = 0; i < rollers.size(); ++i) {
        rollers[i] = m_lookups.MicroRowValue(columns[i].column, pageRow, columns[i].overrideByte);
    }
    // Sub roll and roll switch are stored with 128 added, so an option value of 10 becomes 138.
    // The sum is cut to one byte.
    rollers[2] = static_cast<std::uint8_t>(rollers[2] + StoredPlus);
    rollers[3] = static_cast<std::uint8_t>(rollers[3] + StoredPlus);
    if (lycra && m_state.settings.jacquardLycar) {
        rollers = LycraRollers;
    }
    page.speed = rollers[0];
    page.roll = rollers[1];
    page.subRoll = rollers[2];
    page.rollSwitch = rollers[3];
}

// Bit k: sinkers on for the system in slot k. With SINKENABLED a pass that
// transfers keeps them on only for its transferring systems.
std::uint8_t CntPageWriter::SinkBits(const tagPellokCntPage& page, int arrangement) const {
    const auto pageNumber = static_cast<std::uint32_t>(m_state.pageNumber);
    std::array<std::uint8_t, PassSystems> sink{};
    std::array<bool, PassSystems> transfers{};
    for (std::size_t k = 0; k < PassSystems; ++k) {
        // SystemForSlot counts systems from 1, so 1 is taken off to index the request and the page
        // groups, which are both still in system order.
        const std::size_t s = cntfile::SystemForSlot(arrangement, pageNumber, k) - 1;
        const tagCntSystemEntry& entry = m_state.rowRequest.systems[s];
        transfers[k] = HasState(entry, state::Transfer);
        const OptionColumn& column = transfers[k] ? TransferSinkColumn : KnitSinkColumn;
        // An idle system reads no sinker column and leaves its bit clear, while a transferring one
        // always counts.
        const bool counts = transfers[k] || !IsEmptySystem(entry, page.systems[s]);
        sink[k] = counts
                      ? m_lookups.MicroRowValue(column.column, entry.sourceRow, column.overrideByte)
                      : 0;
    }
    const bool anyTransfer = std::find(transfers.begin(), transfers.end(), true) != transfers.end();
    std::uint8_t bits = 0;
    for (std::size_t k = 0; k < PassSystems; ++k) {
        // With all sinkers on and transfers in slots 0 and 2 only, the bits are 7, or 5 once
        // sinkEnabled clears the knitting slot.
        const bool cleared = m_state.settings.sinkEnabled && anyTransfer && !transfers[k];
        if (sink[k] != 0 && !cleared) {
            bits |= static_cast<std::uint8_t>(1u << k);
        }
    }
    return bits;
}

// The record of this pass; the request keeps the stops as written.
std::optional<cntfile::tagYtxRecord> CntPageWriter::TakeYarnStops(int arrangement) {
    auto& stops = m_state.rowRequest.yarnStops;
    const std::size_t firstSlotSystem =
        cntfile::SystemForSlot(arrangement, static_cast<std::uint32_t>(m_state.pageNumber), 0);
    // If system 3 works in the first slot, two slots come before system 1 in the cycle and the
    // entries move down by 2; with system 1 in front they stay put.
    const auto record =
        ArrangeYarnStops(stops, m_state.settings.oneByOneNewConversion, firstSlotSystem - 1);
    if (!record) {
        m_refusedLimit = record.limit();
        return std::nullopt;
    }
    for (std::size_t j = 0; j < record->entries.size(); ++j) {
        // The request takes over the doubled and shifted stops, so a second call for the same pass
        // would double and shift them again. A refusal returns above and leaves them untouched.
        stops[2 * j] = record->entries[j].high;
        stops[2 * j + 1] = record->entries[j].low;
    }
    return *record;
}

// The image keeps system s in group s; the file takes them in slot order.
tagPellokCntPage CntPageWriter::InSlotOrder(const tagPellokCntPage& page, int arrangement) const {
    // Only the four arrays kept per system are rearranged; everything else is copied as it is.
    // Reading from one page and writing to the other keeps a group from being overwritten before
    // it is moved.
    tagPellokCntPage ordered = page;
    const auto pageNumber = static_cast<std::uint32_t>(m_state.pageNumber);
    for (std::size_t k = 0; k < PassSystems; ++k) {
        // The page number must still be that of this page, since SinkBits and TakeYarnStops used
        // the same number and their slots have to match.
        const std::size_t s = cntfile::SystemForSlot(arrangement, pageNumber, k) - 1;
        ordered.systems[k] = page.systems[s];
        ordered.carrierWord[k] = page.carrierWord[s];
        ordered.stitch[k] = page.stitch[s];
        ordered.knitRow[k] = page.knitRow[s];
    }
    return ordered;
}

void CntPageWriter::CountPage(const tagPellokCntPage& page) {
    WriterCounters& counters = m_state.writer;
    ++counters.pagesWritten;
    std::uint8_t carriers = counters.carriersNotTakenOut;
    for (std::size_t s = 0; s < PassSystems; ++s) {
        if (IsEmptySystem(m_state.rowRequest.systems[s], page.systems[s])) {
            ++counters.emptySystemSlots;
        }
        carriers |= m_state.rowRequest.systems[s].carrierMask;
    }
    // Carriers stay noted from page to page until one takes them out: 0x01 left over, 0x06 used
    // now and 0x02 going out leave 0x05.
    counters.carriersNotTakenOut = static_cast<std::uint8_t>(carriers & ~page.yarnOut);
    if (page.clampExpand != 0) {
        counters.clampUsed = 1;
    }
}

}  // namespace pellok
