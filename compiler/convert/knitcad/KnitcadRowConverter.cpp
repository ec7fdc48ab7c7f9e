/*
 * Turns one row record at a time into a work page and carries state from row to row: the running
 * pattern lines, carrier positions, last yarn masks and offsets, class, level and repeat ranges.
 * The steps of Convert have a fixed order because later ones read what earlier ones put on the
 * page: the carriers need the pattern lines, the yarn words the masks, the offsets the racking and
 * select words. Systems are numbered as in the record until the very end, when a row moving right
 * has two of them exchanged. Records must therefore come in machine order, through one converter.
 */
#include "compiler/convert/knitcad/KnitcadRowConverter.h"

#include <algorithm>
#include <bit>

namespace compile {

namespace {

constexpr std::uint8_t CamSelectionBits = 0x3F;
// The bit directly above the six cam selection bits; SetPatLines reads it as one extra line for
// that bed.
constexpr int LineOffsetBit = 6;
constexpr int HighCarrierStep = 10;
constexpr int LastLowCarrier = 8;

// By cam mode (rows) and cam selection (columns: 0, 3, 5, 6, 7 | 1 | 2 | 4 |
// 8 | 9 | 10 and above).
constexpr std::array<std::array<KnitcadCam, 7>, 4> CamTable{{
    {{{1, 1}, {2, 1}, {1, 2}, {1, 3}, {1, 2}, {2, 102}, {0, 0}}},
    {{{1, 4}, {2, 4}, {1, 4}, {1, 4}, {1, 4}, {2, 4}, {0, 0}}},
    {{{1, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 2}, {1, 102}, {0, 0}}},
    {{{1, 4}, {1, 4}, {1, 4}, {1, 4}, {1, 4}, {1, 4}, {1, 4}}},
}};
constexpr std::array<std::size_t, 10> CamColumns{0, 1, 2, 0, 3, 0, 0, 0, 4, 5};
constexpr std::size_t HighSelectionColumn = 6;

namespace Rack {
constexpr std::uint16_t Plain = 0xC0;
constexpr std::uint16_t PlainHalf = 0x80;
constexpr std::uint16_t Right = 0xC1;
constexpr std::uint16_t RightHalf = 0x81;
// The same value as RightHalf, so the Zero branches in SetOffsets also take a half racking to the
// right, with its amount.
constexpr std::uint16_t Zero = 0x81;
}  // namespace Rack

// Flags2 takes the odd bits and Flags15 the even ones, so both fit one word without overlap:
// Flags2 of 5 gives 0x22, Flags15 of 3 gives 0x05, together 0x27.
constexpr std::array<std::uint16_t, 4> Flags2Bits{0x02, 0x08, 0x20, 0x80};
constexpr std::array<std::uint16_t, 4> Flags15Bits{0x01, 0x04, 0x10, 0x40};
constexpr std::uint16_t Flags14Bit1 = 1;
constexpr std::uint16_t Flags14Bit2 = 4;

constexpr std::uint16_t Value14Base = 10;
constexpr std::uint8_t Value14Last = 7;
constexpr std::array<std::uint16_t, 4> Mode1Values{1, 2, 3, 255};
constexpr std::uint16_t Constant2Value = 2;
constexpr std::uint16_t Constant1Value = 1;
constexpr std::uint8_t NoCarrier = 1;  // YarnMode of a system without a carrier of its own
constexpr std::uint8_t LastYarnMode = 0;
constexpr std::uint8_t ActiveClass = 1;

std::uint16_t doubled(std::uint8_t value) {
    return static_cast<std::uint16_t>(2 * value);
}

std::uint16_t rowEndOf(bool movingRight) {
    return movingRight ? KnitcadRowRightEnd : KnitcadRowLeftEnd;
}

// Codes of one carrier number in both groups, such as 3 and 13.
bool partners(int a, int b) {
    // Codes eight apart pair up, such as 2 and 10. The first test keeps a code from being its own
    // partner, so repeated moves of one code are not taken for a pair.
    return a != b && a % 8 == b % 8;
}

// Equal targets do not count as further, so on a tie DropPartnerMoves keeps the earlier move.
bool reachesFurther(const KnitcadCarrierMove& a, const KnitcadCarrierMove& b, bool movingRight) {
    return movingRight ? a.to > b.to : a.to < b.to;
}

std::uint16_t bitsOf(std::uint8_t value, const std::array<std::uint16_t, 4>& bits) {
    std::uint16_t word = 0;
    for (std::size_t k = 0; k < bits.size(); ++k) {
        word = static_cast<std::uint16_t>(word | ((value >> k & 1) != 0 ? bits[k] : 0));
    }
    return word;
}

void swapWords(KnitcadWorkPage& page, std::size_t a, std::size_t b) {
    const std::uint16_t kept = page.Word(a);
    page.SetWord(a, page.Word(b));
    page.SetWord(b, kept);
}

}  // namespace

// System 3 compares the whole CodeByte and ignores CamMode. The other systems mask off the two
// upper bits first: CodeByte 0x49 is selection 9, column 5, and gives {2, 102} in cam mode 0.
// Selections from 10 up give {0, 0}, except in mode 3, where each column holds {1, 4}.
KnitcadCam KnitcadCamOf(int system, const KnitcadBedFields& bed) {
    if (system == 3) {
        switch (bed.CodeByte) {
            case 0:
                return {1, 1};
            case 1:
                return {2, 1};
            case 2:
            case 8:
                return {1, 2};
            case 4:
                return {1, 3};
            default:
                return {};
        }
    }
    const std::uint8_t selection = bed.CodeByte & CamSelectionBits;
    const std::size_t column =
        selection < CamColumns.size() ? CamColumns[selection] : HighSelectionColumn;
    return CamTable[bed.CamMode & 3][column];
}

// A record whose racking fields are all zero keeps the previous racking, unless RackEnable asks
// for the plain one with amount 0. RackZero outranks direction and amount. Otherwise direction and
// half pick the word: RackDir 1 with amount 3 gives {0xC1, 3}, and {0x81, 3} with RackHalf 1.
KnitcadRacking KnitcadRackingOf(const KnitcadRowRecord& record, KnitcadRacking previous) {
    const bool half = record.RackHalf == 1;
    if (record.RackAux1 == 0 && record.RackAmount == 0 && record.RackAux2 == 0 &&
        record.RackHalf == 0 && record.RackDir == 0 && !record.RackZero) {
        return record.RackEnable ? KnitcadRacking{half ? Rack::PlainHalf : Rack::Plain, 0}
                                 : previous;
    }
    if (record.RackZero) {
        return {Rack::Zero, 0};
    }
    if (record.RackDir == 1) {
        return {half ? Rack::RightHalf : Rack::Right, record.RackAmount};
    }
    return {half ? Rack::PlainHalf : Rack::Plain, record.RackAmount};
}

KnitcadStatus KnitcadRowConverter::Convert(const KnitcadRowRecord& record, KnitcadWorkPage& page) {
    page.ClearRecordFields();
    page.sequence = record.Sequence;
    page.program = record.Program;
    page.pageNumber = record.PageNumber;
    page.carrierSet = record.CarrierSet;
    SetPatLines(record, page);
    SetActions(record, page);
    if (const KnitcadStatus moved = MoveCarriers(record, page); moved != KnitcadStatus::Converted) {
        return moved;
    }
    SetYarnWords(record, page);
    // The page's racking words are passed as the previous racking, so they have to be read before
    // the two writes below.
    const KnitcadRacking racking = KnitcadRackingOf(
        record, {page.Word(KnitcadField::Racking), page.Word(KnitcadField::RackingAmount)});
    page.SetWord(KnitcadField::Racking, racking.word);
    page.SetWord(KnitcadField::RackingAmount, racking.amount);
    SetPageFields(record, page);
    // The carriers of this row have already moved, so the positions set here count from the next
    // row on.
    PlaceCarrier18AtStart(record);
    SetOffsets(record, page);
    // A one-system machine has no system to exchange with.
    if (record.MovesRight() && m_context.systems >= 2) {
        // Two systems change places as 1 and 2; with more, 1 and 3 change and 2 stays. This comes
        // last because the steps above, and the masks and offsets remembered for later rows, go by
        // the record's numbering.
        ExchangeSystems(page, m_context.systems == 2 ? 2 : 3);
    }
    return KnitcadStatus::Converted;
}

void KnitcadRowConverter::SetPatLines(const KnitcadRowRecord& record, KnitcadWorkPage& page) {
    if (record.CourseReset1 != 0) {
        m_frontLine = record.CourseReset1;
    }
    if (record.CourseReset2 != 0) {
        m_backLine = record.CourseReset2;
    }
    for (int system = 1; system <= m_context.systems; ++system) {
        const KnitcadSystemFields& fields = record.System(system);
        m_frontLine = static_cast<std::uint16_t>(m_frontLine + fields.front.CourseStep);
        m_backLine = static_cast<std::uint16_t>(m_backLine + fields.back.CourseStep);
        page.SetSlotWord(
            KnitcadField::PatLine, GetBedSlot(system, true),
            static_cast<std::uint16_t>(m_frontLine + (fields.front.CodeByte >> LineOffsetBit & 1)));
        page.SetSlotWord(
            KnitcadField::PatLine, GetBedSlot(system, false),
            static_cast<std::uint16_t>(m_backLine + (fields.back.CodeByte >> LineOffsetBit & 1)));
    }
}

void KnitcadRowConverter::SetActions(const KnitcadRowRecord& record, KnitcadWorkPage& page) const {
    for (int system = 1; system <= m_context.systems; ++system) {
        for (const bool front : {true, false}) {
            const KnitcadSystemFields& fields = record.System(system);
            const KnitcadBedFields& bed = front ? fields.front : fields.back;
            const KnitcadCam cam = KnitcadCamOf(system, bed);
            const std::size_t slot = GetBedSlot(system, front);
            // ValueA switches the action kind and ValueB the cam code; a zero value clears its
            // word whatever the cam table says. The select words written here are also what
            // SetOffsets tests later.
            page.SetSlotWord(KnitcadField::ActionKind, slot, bed.ValueA != 0 ? cam.actionKind : 0);
            page.SetSlotWord(KnitcadField::CamCode, slot, bed.ValueB != 0 ? cam.camCode : 0);
            page.SetSelectWord(slot, 0, doubled(bed.ValueA));
            page.SetSelectWord(slot, 1, doubled(bed.ValueB));
        }
    }
}

// Moves are first chosen for all systems and only then applied, so m_positions holds the row's
// starting positions during the choice. A system in NoCarrier mode is skipped. With a carrier set
// the moves come from ChooseMoves, without one from FollowLastCarrier. Each applied move ends up
// as two entries on the page, one at its start and one at its end.
KnitcadStatus KnitcadRowConverter::MoveCarriers(const KnitcadRowRecord& record,
                                                KnitcadWorkPage& page) {
    const KnitcadTables& tables = m_context.tables;
    const bool wholeRow = tables.carrierSets.HasEntries(record.CarrierSet, m_context.systems);
    std::array<Ranges, KnitcadSystems> systemRanges{};
    std::vector<Move> moves;
    // Choices are made against this copy, so a later range or system sees where an earlier one has
    // left a carrier.
    KnitcadCarrierPositions trial = m_positions;
    for (int system = 1; system <= m_context.systems; ++system) {
        if (record.System(system).YarnMode == NoCarrier) {
            continue;
        }
        const std::uint16_t line = page.SlotWord(KnitcadField::PatLine, GetBedSlot(system, true));
        std::optional<Ranges> ranges = KnitcadNeedleRangesOf(tables.design, line, wholeRow);
        if (!ranges) {
            m_context.report.Line(u"纱嘴停放点错误"_qs);
            return KnitcadStatus::YarnStopError;
        }
        // Kept per system because FollowLastCarrier needs the ranges again in the second loop.
        systemRanges[static_cast<std::size_t>(system - 1)] = std::move(*ranges);
        if (record.CarrierSet == 0) {
            continue;
        }
        const KnitcadStatus chosen = ChooseMoves(
            record, system, systemRanges[static_cast<std::size_t>(system - 1)], trial, moves);
        if (chosen != KnitcadStatus::Converted) {
            return chosen;
        }
    }
    std::vector<Move> applied;
    for (const Move& move : moves) {
        // A move takes two entries, so half the capacity is the limit; one move more fails the row
        // instead of being cut off.
        if (applied.size() == KnitcadEntry::Capacity / 2) {
            return KnitcadStatus::YarnStopError;
        }
        ApplyMove(move, page);
        applied.push_back(move);
    }
    // With carrier set 0 the first loop has chosen nothing, so `applied` is still empty when this
    // starts.
    for (int system = 1; system <= m_context.systems && record.CarrierSet == 0; ++system) {
        if (record.System(system).YarnMode != LastYarnMode) {
            continue;
        }
        const KnitcadStatus followed = FollowLastCarrier(
            record, system, systemRanges[static_cast<std::size_t>(system - 1)], page, applied);
        if (followed != KnitcadStatus::Converted) {
            return followed;
        }
    }
    // Whole moves are sorted, not entries, so the two entries of a move stay together. The stable
    // sort keeps several moves of one code in the order they were chosen.
    if (m_context.params.SortYarnList != 0) {
        std::stable_sort(applied.begin(), applied.end(), [](const Move& a, const Move& b) {
            return a.system != b.system ? a.system < b.system : a.code < b.code;
        });
    }
    std::vector<tagIntarsiaTick> entries;
    for (const Move& move : applied) {
        entries.push_back({KnitcadEntry::Code(move.system, move.code, true), move.from});
        entries.push_back({KnitcadEntry::Code(move.system, move.code, false), move.to});
    }
    page.SetEntries(entries, m_context.params.SortYarnList != 0);
    return KnitcadStatus::Converted;
}

KnitcadStatus KnitcadRowConverter::ChooseMoves(const KnitcadRowRecord& record, int system,
                                               const Ranges& ranges, KnitcadCarrierPositions& trial,
                                               std::vector<Move>& moves) const {
    const bool right = record.MovesRight();
    const std::size_t firstOfSystem = moves.size();
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        // Ranges are visited in the direction of travel, so a row moving left starts with the last
        // one. Carrier set entries are looked up by the range's own index, not by the order of the
        // visit.
        const std::size_t n = right ? k : ranges.size() - 1 - k;
        const KnitcadCarrierSetEntry entry =
            m_context.tables.carrierSets.Entry(record.CarrierSet, system, n);
        for (const int carrier : {int{entry.first}, int{entry.second}}) {
            if (carrier == 0) {
                continue;
            }
            if (carrier > LastLowCarrier) {
                return KnitcadStatus::CarrierSetError;
            }
            // Parked carriers run on to the end of the row; the others stop at the end of their
            // range on the side the row moves to.
            const std::uint16_t target =
                record.ParkCarriers ? rowEndOf(right) : ranges[n].End(right);
            const int low = *KnitcadCarrierCode(carrier);
            const int high = *KnitcadCarrierCode(carrier + HighCarrierStep);
            // Moving right, the high code is taken while it stands left of the target; moving
            // left, the low code while it stands right of it. For carrier 3 moving right to 200,
            // code 13's carrier goes if it stands at 50, but carrier 3 goes if 13 stands at 300.
            // Moving left to 100, carrier 3 goes from 101, while at 100 it has no way left and 13
            // is taken.
            const int code =
                right ? (trial[high] < target ? high : low) : (trial[low] <= target ? high : low);
            moves.push_back({system, code, trial[code], target});
            trial[code] = target;
        }
    }
    DropPartnerMoves(right, firstOfSystem, trial, moves);
    return KnitcadStatus::Converted;
}

// Of a carrier's two codes moving on one system, the one that reaches
// further stays; a later one that goes back where it stood.
void KnitcadRowConverter::DropPartnerMoves(bool movingRight, std::size_t first,
                                           KnitcadCarrierPositions& trial,
                                           std::vector<Move>& moves) const {
    // Only moves from `first` on are compared, which keeps the search within one system. If code 2
    // goes right to 150 and code 10 later to 200, the first is erased; with both at 200 the later
    // one is. Either erase puts the next unchecked move at index `later`, so it advances only when
    // nothing is removed.
    for (std::size_t later = first + 1; later < moves.size();) {
        const auto earlier =
            std::find_if(moves.begin() + static_cast<std::ptrdiff_t>(first),
                         moves.begin() + static_cast<std::ptrdiff_t>(later),
                         [&](const Move& m) { return partners(m.code, moves[later].code); });
        if (earlier == moves.begin() + static_cast<std::ptrdiff_t>(later)) {
            ++later;
        } else if (reachesFurther(moves[later], *earlier, movingRight)) {
            moves.erase(earlier);
        } else {
            // m_positions has not been changed for this row yet, so it gives back the position
            // from before the row.
            trial[moves[later].code] = m_positions[moves[later].code];
            moves.erase(moves.begin() + static_cast<std::ptrdiff_t>(later));
        }
    }
}

void KnitcadRowConverter::ApplyMove(const Move& move, KnitcadWorkPage& page) {
    m_positions[move.code] = move.to;
    // The bit is added to the mask, so several carriers on one system collect in it.
    page.SetYarnMask(move.system, page.YarnMask(move.system) | KnitcadCarrierBit(move.code));
}

// A system without carrier set and without a mode of its own knits on with
// its last carrier along the row's one range.
KnitcadStatus KnitcadRowConverter::FollowLastCarrier(const KnitcadRowRecord& record, int system,
                                                     const Ranges& ranges, KnitcadWorkPage& page,
                                                     std::vector<Move>& moves) {
    // The row fails only if there is neither a single carrier nor a single range. With mask 0x0C
    // and one range, both bits go onto the page, but only the lowest code, 2, gets a move. That
    // move runs from the start to the end of the range, not from the carrier's stored position.
    const std::uint32_t mask = m_lastMasks[static_cast<std::size_t>(system - 1)];
    if (std::popcount(mask) != 1 && ranges.size() != 1) {
        return KnitcadStatus::OtherError;
    }
    page.SetYarnMask(system, mask);
    // Bits above the carrier codes are left out, so countr_zero below finds a valid index into
    // m_positions; the zero case has to return first.
    const std::uint32_t carriers = mask & ((1U << KnitcadCarrierCodes) - 1);
    if (carriers == 0 || ranges.empty()) {
        return KnitcadStatus::Converted;
    }
    if (moves.size() == KnitcadEntry::Capacity / 2) {
        return KnitcadStatus::YarnStopError;
    }
    const bool right = record.MovesRight();
    const Move move{system, std::countr_zero(carriers), ranges.front().Start(right),
                    ranges.front().End(right)};
    m_positions[move.code] = move.to;
    moves.push_back(move);
    return KnitcadStatus::Converted;
}

void KnitcadRowConverter::SetYarnWords(const KnitcadRowRecord& record, KnitcadWorkPage& page) {
    std::uint32_t yarns = 0;
    for (int system = 1; system <= m_context.systems; ++system) {
        const std::uint32_t mask = page.YarnMask(system);
        if (mask != 0) {
            // An empty mask is not remembered, so a system that rested for some rows can still
            // follow the carrier it had before.
            m_lastMasks[static_cast<std::size_t>(system - 1)] = mask;
        }
        yarns |= mask;
    }
    page.SetDword(KnitcadField::UnionYarns, record.UnionFlag ? yarns : 0);
    page.SetDword(KnitcadField::ParkYarns, record.ParkCarriers ? yarns : 0);
    page.SetWord(KnitcadField::Flags,
                 static_cast<std::uint16_t>(bitsOf(record.Flags2, Flags2Bits) |
                                            bitsOf(record.Flags15, Flags15Bits)));
    // Bits 1 and 2 of the record move to bits 0 and 2 of the page: a Flags14 of 6 gives 5.
    page.SetWord(KnitcadField::Flags14,
                 static_cast<std::uint16_t>(((record.Flags14 & 0x02) != 0 ? Flags14Bit1 : 0) |
                                            ((record.Flags14 & 0x04) != 0 ? Flags14Bit2 : 0)));
}

void KnitcadRowConverter::SetPageFields(const KnitcadRowRecord& record, KnitcadWorkPage& page) {
    const ShimaControlParams& params = m_context.params;
    // Zero means no change for class and level: the last nonzero value stays in force for the
    // following rows.
    m_class = record.Value13Class != 0 ? record.Value13Class : m_class;
    m_level = record.Value19Lo != 0 ? record.Value19Lo : m_level;
    if (record.DensityNumber != 0) {
        // One density number fills the slots of both beds on all systems; with 0 no slot is
        // written.
        for (std::size_t slot = 0; slot < 2 * KnitcadSystems; ++slot) {
            page.SetSlotWord(KnitcadField::Density, slot, record.DensityNumber);
        }
    }
    page.SetWord(KnitcadField::Value20, record.Value20);
    // Values 1 to 7 become 11 to 17. Outside that range the two low bits of Mode1 choose 1, 2, 3
    // or 255.
    page.SetWord(KnitcadField::Value14,
                 record.Value14 >= 1 && record.Value14 <= Value14Last
                     ? static_cast<std::uint16_t>(record.Value14 + Value14Base)
                     : Mode1Values[record.Mode1 & 3]);
    if (record.Value8Lo != 0) {
        page.SetWord(KnitcadField::Value15, record.Value15Hi);
    }
    if (record.Value5 != 0) {
        for (const std::size_t at : KnitcadField::Value5) {
            page.SetWord(at, record.Value5);
        }
    }
    page.SetWord(KnitcadField::Constant2, Constant2Value);
    page.SetWord(KnitcadField::Flag1, record.Flag1 ? 1 : 0);
    if (params.BoardType == ShimaBoard::Thousands) {
        page.SetWord(KnitcadField::Yarn18Mark, record.StartsYarn18() ? KnitcadYarn18Marked : 0);
    }
    page.SetWord(KnitcadField::Constant1, Constant1Value);
    page.SetWord(KnitcadField::Constant0, 0);
    std::uint16_t classSystems = 0;
    // A system gets its bit when its Value13Flags is not set, so with systems 1 and 3 unset the
    // word is 5. In a class other than ActiveClass the loop does not run and the word is 0.
    for (int system = 1; system <= m_context.systems && m_class == ActiveClass; ++system) {
        if (!record.System(system).Value13Flags) {
            classSystems = static_cast<std::uint16_t>(classSystems | 1U << (system - 1));
        }
    }
    page.SetWord(KnitcadField::ClassSystems, classSystems);
    page.SetWord(KnitcadField::Flag18,
                 static_cast<std::uint16_t>((record.Flag18 ? 1 : 0) + (record.Flag14b ? 2 : 0)));
    if (record.Value17Class != 0) {
        page.SetWord(KnitcadField::Value17, record.Value17Class);
    }
    for (int system = 1; system <= m_context.systems; ++system) {
        page.SetWord(KnitcadField::Level + 2 * static_cast<std::size_t>(system - 1),
                     record.System(system).Value19Flags ? m_level : 0);
    }
    // Only main program records add a range. Page 20 with a length of 4 gives pages 16 to 20, and
    // a table count of 3 is stored as 4.
    if (record.RepeatIndex != 0 && record.Program == 0) {
        m_repeats.push_back(
            {record.PageNumber - record.RepeatLength, record.PageNumber,
             static_cast<std::uint16_t>(m_context.tables.repeats.Count(record.RepeatIndex) + 1)});
    }
}

// Carrier 18 waits at the right end with carrier 8 when only one of the
// first two systems brings no carrier of its own.
void KnitcadRowConverter::PlaceCarrier18AtStart(const KnitcadRowRecord& record) {
    const ShimaControlParams& params = m_context.params;
    // The comparison is true for exactly one system in NoCarrier mode, not for both or neither.
    const bool oneWithoutCarrier =
        (record.System(1).YarnMode == NoCarrier) != (record.System(2).YarnMode == NoCarrier);
    if (params.BoardType != ShimaBoard::Thousands && params.EnableYarn18 != 0 &&
        record.Sequence == 1 && oneWithoutCarrier) {
        m_positions[*KnitcadCarrierCode(8)] = KnitcadRowRightEnd;
        m_positions[KnitcadCarrier18Code] = KnitcadRowRightEnd;
    }
}

// ShiftKeep 1 to 3 starts from the system's last offsets, other values from 0, and a SideShift of
// 1 or 2 overrides both beds. With amount 3, SideShift 1 sets the back bed to -4 for a full
// racking to the right, 3 for a half one and -3 for a plain one without half. SideShift 2 sets the
// front bed to the opposite values 4, -3 and 3.
void KnitcadRowConverter::SetOffsets(const KnitcadRowRecord& record, KnitcadWorkPage& page) {
    const int word = page.Word(KnitcadField::Racking);
    const int amount = page.Word(KnitcadField::RackingAmount);
    const int rack = record.RackAmount;
    for (int system = 1; system <= m_context.systems; ++system) {
        const KnitcadSystemFields& fields = record.System(system);
        std::array<std::int16_t, 2>& last = m_lastOffsets[static_cast<std::size_t>(system - 1)];
        int front = 0;
        int back = 0;
        if (fields.ShiftKeep >= 1 && fields.ShiftKeep <= 3) {
            front = last[0];
            back = last[1];
        }
        if (fields.SideShift == 1) {
            front = 0;
            back = word == Rack::Right  ? -1 - amount
                   : word == Rack::Zero ? amount
                                        : (record.RackHalf == 0 ? -rack : rack);
        } else if (fields.SideShift == 2) {
            back = 0;
            front = word == Rack::Right  ? amount + 1
                    : word == Rack::Zero ? -amount
                                         : (record.RackHalf == 1 ? -rack : rack);
        }
        // The offsets are remembered before the select test. A bed that selects nothing shows 0 on
        // this page, yet a later row with ShiftKeep still finds the real value.
        last = {static_cast<std::int16_t>(front), static_cast<std::int16_t>(back)};
        const auto selects = [&page, system](bool onFront) {
            const std::size_t slot = GetBedSlot(system, onFront);
            return page.SelectWord(slot, 0) | page.SelectWord(slot, 1);
        };
        page.Offset(system, true) = selects(true) != 0 ? last[0] : std::int16_t{0};
        page.Offset(system, false) = selects(false) != 0 ? last[1] : std::int16_t{0};
        page.StoreOffsets(system);
    }
}

void KnitcadRowConverter::ExchangeSystems(KnitcadWorkPage& page, int other) const {
    for (const bool front : {true, false}) {
        const std::size_t a = GetBedSlot(1, front);
        const std::size_t b = GetBedSlot(other, front);
        for (const std::size_t field :
             {KnitcadField::PatLine, KnitcadField::ActionKind, KnitcadField::CamCode,
              KnitcadField::Density, KnitcadField::SlotWord}) {
            swapWords(page, field + 2 * a, field + 2 * b);
        }
        // Each slot has two select words side by side, so slots lie four bytes apart here and two
        // bytes apart in the fields above.
        swapWords(page, KnitcadField::SelectWord0 + 4 * a, KnitcadField::SelectWord0 + 4 * b);
        swapWords(page, KnitcadField::SelectWord1 + 4 * a, KnitcadField::SelectWord1 + 4 * b);
        std::swap(page.Offset(1, front), page.Offset(other, front));
    }
    const std::uint32_t yarns = page.YarnMask(1);
    page.SetYarnMask(1, page.YarnMask(other));
    page.SetYarnMask(other, yarns);
    // The swap above changed only the offset values, so both systems have to be stored into the
    // page again.
    page.StoreOffsets(1);
    page.StoreOffsets(other);
    for (std::size_t k = 0; k < KnitcadEntry::Capacity; ++k) {
        tagIntarsiaTick entry = page.Entry(k);
        // The used entries stand at the front, so the first unused one ends the search.
        if (!KnitcadEntry::IsUsed(entry.Code)) {
            break;
        }
        const int system = KnitcadEntry::SystemOf(entry.Code);
        if (system == 1 || system == other) {
            // The carrier and its position stay as they are and only the system number changes, in
            // step with the exchanged yarn masks.
            entry.Code = KnitcadEntry::WithSystem(entry.Code, system == 1 ? other : 1);
            page.SetEntry(k, entry);
        }
    }
}

}  // namespace compile
