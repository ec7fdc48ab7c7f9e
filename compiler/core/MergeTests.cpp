// The tests a row generator asks before it puts the current row pass on a
// system of the current page: whether the pass may share the page with the
// rows the other systems hold. They only read the page, the function lines,
// the colour actions, the options and the PAT lines.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/OtherSystems.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

#include <algorithm>

namespace compile {
namespace {

constexpr std::uint16_t kKnitKind = 1;
// Counts both as knitting (IsKnitKind) and as a move between the beds (HasMoveAction), so a system
// with this kind can pass a plain-kind test and still fail a follow-up or racking test.
constexpr std::uint16_t kKnitOverKind = 3;
// Lies inside the range 1 to 5 that IsStitchCam accepts, so a test that must leave the move cam
// out has to exclude it by name.
constexpr std::uint16_t kMoveCam = 4;
// Bit 15 of a select word marks the word and selects no needle, and code 0
// is no needle.
constexpr std::uint16_t kSelectingBits = 0x7FFE;
constexpr std::uint8_t kLeftRacking = 1;
// As a racking amount, 100 stands for no shift at all and not for 100 needles; FrontRackOffset
// turns it into 0.
constexpr std::uint8_t kNoRackingAmount = 100;
// The last code that still gives an offset: (16 - 14) / 2 is 1 needle, while 15 would come to 0.
constexpr std::uint16_t kHighestFollowUpCode = 14;

bool IsKnitKind(std::uint16_t kind) {
    return kind == kKnitKind || kind == kKnitOverKind;
}
bool IsPlainKind(std::uint16_t kind) {
    return kind == 0 || IsKnitKind(kind);
}
bool IsStitchCam(std::uint16_t cam) {
    return (cam >= 1 && cam <= 5) || cam == 100 || cam == 101;
}
bool IsPlainCam(std::uint16_t cam) {
    return cam == 0 || IsStitchCam(cam);
}
// Bit n of a select word selects the needles whose code is n. The mask is cleaned before the
// shift, so 0x8006 selects codes 1 and 2 only, and neither code 0 nor code 15 ever counts as
// selected. The code must stay below 32 for the shift to be defined.
bool IsSelected(std::uint8_t code, std::uint16_t mask) {
    return ((kSelectingBits & mask) >> code & 1u) != 0;
}
// Function lines 9 to 13 and 19 read 0 as 1.
std::uint8_t OneForZero(std::uint8_t value) {
    return value == 0 ? 1 : value;
}

}  // namespace

// The signed distance from a back needle to the front needle facing it: front = back + offset.
// Direction 1 with amount 3 gives 3; with any other direction, 0 included, the same amount gives
// -3.
std::int32_t KnitRowPlanner::FrontRackOffset(std::uint8_t direction, std::uint8_t amount) {
    const std::int32_t needles = amount == kNoRackingAmount ? 0 : amount;
    return direction == kLeftRacking ? needles : -needles;
}

// Looks at the opposite bed of the same system, not at other systems. With the option off nothing
// is checked; with it on, a transfer or a kind 3 action over there forbids the merge.
bool KnitRowPlanner::IsSystemMergeAllowed(int system, bool front) const {
    if (!m_state.IsOptionSet(OptionFBTransfer)) {
        return true;
    }
    const std::uint16_t otherKind = m_pages.m_CurPage.GetActionKind(system, !front);
    return otherKind != kTransferKind && otherKind != kKnitOverKind;
}

// Every other system of the machine is examined, the last one too.
bool KnitRowPlanner::IsSystemFreeForAction(int system, bool strict) const {
    if (m_state.IsOptionSet(OptionMergeKnitTransfer)) {
        return true;
    }
    // The strict test looks for knitting, by kind or by cams 1, 2, 3 and 5; the other one looks
    // for a transfer only. Neither includes the other: a system that only transfers passes the
    // strict test if its cams do.
    const auto busyBed = [&](int other, bool front) {
        const std::uint16_t kind = m_pages.m_CurPage.GetActionKind(other, front);
        const std::uint16_t cam = m_pages.m_CurPage.GetCamCode(other, front);
        return strict ? IsKnitKind(kind) || (cam >= 1 && cam <= 5 && cam != kMoveCam)
                      : kind == kTransferKind;
    };
    return !AnyOtherSystem(system, m_state.KnitSystemCount(), [&](int other) {
        return busyBed(other, true) || busyBed(other, false);
    });
}

// Gives a system's row only when both beds hold plain kinds and plain cams and the system selects
// something. The callers read an empty result as no objection, so a system with a transfer never
// blocks in AreSystemRowsCompatible or CanJoinSystems.
std::optional<std::uint32_t> KnitRowPlanner::ComparableSystemRow(int system) const {
    for (const bool front : {true, false}) {
        if (!IsPlainKind(m_pages.m_CurPage.GetActionKind(system, front)) ||
            !IsPlainCam(m_pages.m_CurPage.GetCamCode(system, front))) {
            return std::nullopt;
        }
    }
    if (m_pages.m_CurPage.IsSystemSelectEmpty(system)) {
        return std::nullopt;
    }
    return m_pages.SystemRow(m_pages.m_CurPage, system);
}

bool KnitRowPlanner::AreSystemRowsCompatible(int system) const {
    if (m_state.IsOptionSet(OptionMergeDifferSpeed)) {
        return true;
    }
    // The function lines that must agree between the current row and the row of each comparable
    // system. Because 0 reads as 1, a row with 0 fits a row with 1, but 0 against 2 blocks.
    static constexpr std::array<std::uint32_t, 6> kLines{9, 10, 11, 12, 13, 19};
    const auto differs = [&](int other) {
        const std::optional<std::uint32_t> row = ComparableSystemRow(other);
        return row && std::ranges::any_of(kLines, [&](std::uint32_t line) {
                   return OneForZero(m_state.GetFuncLineRaw(funcline::ItemOf(line, 1), *row)) !=
                          OneForZero(
                              m_state.GetFuncLineRaw(funcline::ItemOf(line, 1), m_state.m_nRow));
               });
    };
    return !AnyOtherSystem(system, m_state.KnitSystemCount(), differs);
}

// A comparable system blocks in two ways: its own row has racking fraction 1 while either flag is
// set, or its beds already collide under its own racking and either the second flag is set or the
// current row has fraction 1. With both flags false and a current fraction other than 1, nothing
// blocks.
bool KnitRowPlanner::CanJoinSystems(int system, bool a, bool b) const {
    const auto blocks = [&](int other) {
        const std::optional<std::uint32_t> row = ComparableSystemRow(other);
        if (!row) {
            return false;
        }
        return (m_state.GetFuncLineRaw(funcline::kRackingFraction, *row) == 1 && (a || b)) ||
               (HasSystemRackingCollision(other) &&
                (b || m_state.GetFuncLineRaw(funcline::kRackingFraction, m_state.m_nRow) == 1));
    };
    return !AnyOtherSystem(system, m_state.KnitSystemCount(), blocks);
}

// A system knitting the same PAT line on both beds with the same codes would
// knit one needle twice, unless its row asks for that (function line 21).
bool KnitRowPlanner::IsSameNeedleFree(int system) const {
    // The needles a bed of a system knits on, by its select words.
    const auto knitMask = [&](int other, bool front) {
        std::uint16_t mask = 0;
        if (IsKnitKind(m_pages.m_CurPage.GetActionKind(other, front))) {
            mask |= m_pages.m_CurPage.GetSelectWord(other, front, 1);
        }
        if (IsStitchCam(m_pages.m_CurPage.GetCamCode(other, front))) {
            mask |= m_pages.m_CurPage.GetSelectWord(other, front, 0);
        }
        return mask;
    };
    const auto knitsTwice = [&](int other) {
        // Comparing codes without looking at needles is enough only because both beds use the same
        // PAT line, which CanMergeIntoSystems checks before it calls here. Front 0x0006 and back
        // 0x0004 then share code 2, and so the same needles.
        return (knitMask(other, false) & knitMask(other, true) & kSelectingBits) != 0 &&
               m_pages.FuncAtRow(funcline::kSeparateSystems,
                                 m_pages.SystemRow(m_pages.m_CurPage, other)) != 1;
    };
    return !AnyOtherSystem(system, m_state.KnitSystemCount(), knitsTwice);
}

// The front and back selections of systems 1 to `lastSystem` grow together:
// a lower system's selection stays in force for the higher ones.
bool KnitRowPlanner::AreBedsApartUnderOffset(int lastSystem, std::int32_t offset) const {
    std::uint16_t frontMask = 0;
    std::uint16_t backMask = 0;
    for (int system = 1; system <= lastSystem; ++system) {
        const std::uint16_t frontLine = m_pages.m_CurPage.GetPatLine(system, true);
        const std::uint16_t backLine = m_pages.m_CurPage.GetPatLine(system, false);
        // A skipped system adds nothing to the masks, but what lower systems added stays in them
        // for the next one.
        if (m_pages.FuncAtRow(funcline::kSeparateSystems,
                              m_pages.SystemRow(m_pages.m_CurPage, system)) == 1 ||
            frontLine == 0 || backLine == 0) {
            continue;
        }
        // Only kind 1 adds its word here; kind 3 does not, unlike in IsSameNeedleFree.
        if (m_pages.m_CurPage.GetActionKind(system, true) == kKnitKind) {
            frontMask |= m_pages.m_CurPage.GetSelectWord(system, true, 1);
        }
        const std::uint16_t frontCam = m_pages.m_CurPage.GetCamCode(system, true);
        if ((frontCam >= 1 && frontCam <= 3) || frontCam == 100 || frontCam == 101) {
            frontMask |= m_pages.m_CurPage.GetSelectWord(system, true, 0);
        }
        if (m_pages.m_CurPage.GetActionKind(system, false) == kKnitKind) {
            backMask |= m_pages.m_CurPage.GetSelectWord(system, false, 1);
        }
        const std::uint16_t backCam = m_pages.m_CurPage.GetCamCode(system, false);
        if (backCam >= 1 && backCam <= 3) {
            backMask |= m_pages.m_CurPage.GetSelectWord(system, false, 0);
        }
        // Nothing can face yet, but the masks live on. If system 1 selects only front code 1 and
        // system 2 only back code 2, the pair is tested at system 2, on the PAT lines of system 2.
        if (frontMask == 0 || backMask == 0) {
            continue;
        }
        if (HaveFacingSelections(frontLine, frontMask, backLine, backMask, offset)) {
            return false;
        }
    }
    return true;
}

// Whether some selected back needle faces a selected front needle under the offset. PAT lines are
// numbered from 1, so 0 or a number past the end has no needles and cannot collide.
bool KnitRowPlanner::HaveFacingSelections(std::uint16_t frontLine, std::uint16_t frontMask,
                                          std::uint16_t backLine, std::uint16_t backMask,
                                          std::int32_t offset) const {
    if ((backMask & kSelectingBits) == 0 || (frontMask & kSelectingBits) == 0 || backLine == 0 ||
        backLine > m_pages.m_PatLines.size() || frontLine == 0 ||
        frontLine > m_pages.m_PatLines.size()) {
        return false;
    }
    const std::span<const std::uint8_t> backCodes = m_pages.m_PatLines[backLine - 1];
    const std::span<const std::uint8_t> frontCodes = m_pages.m_PatLines[frontLine - 1];
    const auto width = static_cast<std::int32_t>(m_state.m_nWidth);
    // The back needles whose facing front needle lies on the pattern.
    const std::int32_t first = std::max(0, -offset);
    // Keeps back + offset inside the row. With width 10, offset 3 pairs back needles 0 to 6 with
    // front 3 to 9, and offset -3 pairs back 3 to 9 with front 0 to 6. An offset as large as the
    // width leaves no pairs.
    const std::int32_t end = std::min(width, width - offset);
    for (std::int32_t back = first; back < end; ++back) {
        if (IsSelected(GetNeedleCode(backCodes, static_cast<std::size_t>(back)), backMask) &&
            IsSelected(GetNeedleCode(frontCodes, static_cast<std::size_t>(back + offset)),
                       frontMask)) {
            return true;
        }
    }
    return false;
}

// Picks the racking under which the lower systems must keep their beds apart: that of the lowest
// racked system, else that of the current row when both beds use the same PAT lines, else none.
// System 1 has no lower systems, so it passes at once.
bool KnitRowPlanner::CanMergeIntoSystems(int system) const {
    if (system < 2 || system > CntMaxSystems) {
        return true;
    }
    std::optional<std::uint32_t> racked;
    bool stopped = false;
    // Stops at the first lower system whose row is racked. Without such a system, `racked` is left
    // with the row of system - 1, which has no racking needles, or empty; both lead to offset 0
    // below.
    for (int lower = 1; lower < system && !stopped; ++lower) {
        racked = m_pages.SystemRow(m_pages.m_CurPage, lower);
        stopped = racked && m_state.GetRackingNeedlesAt(*racked) != 0;
    }
    if (!stopped) {
        bool sameLines = true;
        // The comparison takes in all systems of the page, not just the lower ones; a single
        // system with different lines on its beds makes it false.
        for (int any = 1; any <= CntMaxSystems; ++any) {
            sameLines = sameLines && m_pages.m_CurPage.GetPatLine(any, true) ==
                                         m_pages.m_CurPage.GetPatLine(any, false);
        }
        if (sameLines) {
            // With equal lines and no racking, each needle faces the one with its own code, so
            // comparing select words replaces the needle scan.
            if (m_state.GetRackingNeedlesAt(m_state.m_nRow) == 0) {
                return IsSameNeedleFree(system);
            }
            racked = m_state.m_nRow;
        }
    }
    const std::int32_t offset =
        racked ? FrontRackOffset(m_state.GetFuncLineAt(funcline::kRackingDirection, *racked),
                                 m_state.GetRackingNeedlesAt(*racked))
               : 0;
    return AreBedsApartUnderOffset(system - 1, offset);
}

bool KnitRowPlanner::IsLine21SetInSystems() const {
    for (int system = 1; system <= CntMaxSystems; ++system) {
        if (const std::optional<std::uint32_t> row = m_pages.SystemRow(m_pages.m_CurPage, system);
            row && m_state.GetFuncLineAt(funcline::kSeparateSystems, *row) == 1) {
            return true;
        }
    }
    // The current row is asked as well, since it may not be on the page yet.
    return m_state.GetFuncLineAt(funcline::kSeparateSystems, m_state.m_nRow) == 1;
}

// The three values are compared as one, so rows that differ only in the racking fraction count as
// differently racked.
KnitRowPlanner::RowRacking KnitRowPlanner::RackingOfRow(std::uint32_t row) const {
    return {m_state.GetFuncLineAt(funcline::kRackingDirection, row),
            m_state.GetRackingNeedlesAt(row),
            m_state.GetFuncLineAt(funcline::kRackingFraction, row)};
}

// Compares the current row's racking with that of each lower system. Equal racking always fits.
// Otherwise strict refuses a held row with a racking amount, and a racked current row refuses a
// lower system that racking would disturb. With current amount 2 and an unracked system below, the
// system blocks if it works on both beds but not if it only knits on one.
bool KnitRowPlanner::CanShareLine8SystemsEx(int system, bool connect, bool strict) const {
    const RowRacking current = connect ? RowRacking{} : RackingOfRow(m_state.m_nRow);
    for (int lower = std::min(system, CntMaxSystems) - 1; lower >= 1; --lower) {
        const std::optional<std::uint32_t> row = m_pages.SystemRow(m_pages.m_CurPage, lower);
        if (!row) {
            continue;
        }
        // A system with a nonzero AuxB stands in with the same default racking that `connect`
        // gives the current row, so the two match when both apply.
        const RowRacking held =
            m_pages.m_CurPage.GetSystemAuxB(lower) != 0 ? RowRacking{} : RackingOfRow(*row);
        if (held == current) {
            continue;
        }
        if (strict && held.amount != 0) {
            return false;
        }
        if (current.amount != 0 && IsSystemRackSensitive(lower)) {
            return false;
        }
    }
    return true;
}

bool KnitRowPlanner::HasMoveAction(int system) const {
    for (const bool front : {true, false}) {
        const std::uint16_t kind = m_pages.m_CurPage.GetActionKind(system, front);
        if (kind == kTransferKind || kind == kKnitOverKind ||
            m_pages.m_CurPage.GetCamCode(system, front) == kMoveCam) {
            return true;
        }
    }
    return false;
}

// Racking matters to a system that moves stitches or has a kind or cam on both beds. With one bed
// idle, no stitch depends on which needles face each other.
bool KnitRowPlanner::IsSystemRackSensitive(int system) const {
    if (HasMoveAction(system)) {
        return true;
    }
    if (m_pages.m_CurPage.GetActionKind(system, true) == 0 &&
        m_pages.m_CurPage.GetCamCode(system, true) == 0) {
        return false;
    }
    return m_pages.m_CurPage.GetActionKind(system, false) != 0 ||
           m_pages.m_CurPage.GetCamCode(system, false) != 0;
}

// Unlike the tests of other systems, this one includes `system` itself. A page that already
// carries the code passes without a scan.
bool KnitRowPlanner::AreSystemsFreeUpTo(int system, std::uint16_t code) const {
    if (m_pages.m_CurPage.GetWord(CntWord::FollowUpCode) == code) {
        return true;
    }
    // System 2 checks 2 and then 1; a number outside 1 to 3 starts from the highest system of the
    // page.
    const int highest = system >= 1 && system <= 3 ? system : CntMaxSystems;
    for (int lower = highest; lower >= 1; --lower) {
        if (!IsSystemFreeForFollowUp(lower, code)) {
            return false;
        }
    }
    return true;
}

// A system is free when it carries no different code, moves no stitches, and either leaves a bed
// idle or keeps its beds apart under the offset of the code. Own code 0 means none and fits with
// any.
bool KnitRowPlanner::IsSystemFreeForFollowUp(int system, std::uint16_t code) const {
    const std::uint16_t ownCode = m_pages.m_CurPage.GetSystemAuxA(system);
    if (ownCode != 0 && ownCode != code) {
        return false;
    }
    if (HasMoveAction(system)) {
        return false;
    }
    bool bedIdle = false;
    for (const bool front : {true, false}) {
        // Bit 15 is dropped first, so a word of 0x8000 selects nothing and its kind does not make
        // the bed busy.
        const bool kindSelects = (m_pages.m_CurPage.GetSelectWord(system, front, 1) & 0x7FFF) != 0;
        const bool camSelects = (m_pages.m_CurPage.GetSelectWord(system, front, 0) & 0x7FFF) != 0;
        const bool hasKind = kindSelects && m_pages.m_CurPage.GetActionKind(system, front) != 0;
        const bool hasCam = camSelects && m_pages.m_CurPage.GetCamCode(system, front) != 0;
        bedIdle = bedIdle || (!hasKind && !hasCam);
    }
    return bedIdle ||
           (IsFollowUpOffsetClear(system, code) && IsFollowUpOffsetClear(system, ownCode));
}

bool KnitRowPlanner::IsFollowUpOffsetClear(int system, std::uint16_t code) const {
    if (code == 0 || code > kHighestFollowUpCode) {
        return true;
    }
    // Codes come in pairs of equal distance and opposite direction: 1 gives 7 and 2 gives -7, down
    // to 13 with 1 and 14 with -1. The integer division is what makes the odd code match its even
    // neighbour.
    const auto needles = static_cast<std::int32_t>((16 - code) / 2);
    return AreBedsApartUnderOffset(system, code % 2 != 0 ? needles : -needles);
}

// Scans up to CntMaxSystems rather than the machine's system count. A system without a row cannot
// disagree.
bool KnitRowPlanner::AreSystemsSameRowClass(int system) const {
    const int fixed = m_pages.GetRowFixedSystem(m_state.m_nRow);
    return !AnyOtherSystem(system, CntMaxSystems, [&](int other) {
        const std::optional<std::uint32_t> row = m_pages.SystemRow(m_pages.m_CurPage, other);
        return row && m_pages.GetRowFixedSystem(*row) != fixed;
    });
}

bool KnitRowPlanner::AreSystemsSameLine19(int system) const {
    const std::uint8_t current =
        OneForZero(m_state.GetFuncLineAt(funcline::kPageGroup, m_state.m_nRow));
    return !AnyOtherSystem(system, CntMaxSystems, [&](int other) {
        // A system without yarn does not take part, whatever its row says.
        if (m_pages.m_CurPage.GetYarnMask(other) == 0) {
            return false;
        }
        const std::optional<std::uint32_t> row = m_pages.SystemRow(m_pages.m_CurPage, other);
        return row && OneForZero(m_state.GetFuncLineAt(funcline::kPageGroup, *row)) != current;
    });
}

// The stricter relative of CanShareLine8SystemsEx: it ignores the current row and refuses any
// racking held below. A nonzero direction is enough to refuse, even with amount 0, unless the
// system has a nonzero AuxB.
bool KnitRowPlanner::CanShareLine8Systems(int system) const {
    for (int lower = std::min(system, CntMaxSystems) - 1; lower >= 1; --lower) {
        const std::optional<std::uint32_t> row = m_pages.SystemRow(m_pages.m_CurPage, lower);
        if (!row || m_pages.m_CurPage.GetSystemAuxB(lower) != 0) {
            continue;
        }
        if (m_state.GetFuncLineAt(funcline::kRackingDirection, *row) != 0 ||
            m_state.GetRackingNeedlesAt(*row) != 0) {
            return false;
        }
    }
    return true;
}

// Asks the facing question for the current row from its colours and plan, before any PAT line is
// involved. `maskA` selects front needles and `maskB` back needles.
bool KnitRowPlanner::HasRackingCollision(std::span<const std::uint8_t> colours,
                                         std::span<const std::uint8_t> plan, std::uint16_t maskA,
                                         std::uint16_t maskB) const {
    if ((kSelectingBits & maskA) == 0 || (kSelectingBits & maskB) == 0) {
        return false;
    }
    const std::int32_t offset =
        FrontRackOffset(m_state.GetFuncLineAt(funcline::kRackingDirection, m_state.m_nRow),
                        m_state.GetRackingNeedlesAt(m_state.m_nRow));
    const auto knitsOn = [](std::uint32_t stitch) {
        return stitch == 1 || (stitch >= 4 && stitch <= 6);
    };
    const auto needles =
        static_cast<std::int32_t>(std::min<std::size_t>(m_state.m_nWidth, colours.size()));
    for (std::int32_t front = 0; front < needles; ++front) {
        // The front needle leads here, so the offset is subtracted: with offset 2, front needle 5
        // faces back needle 3. Needles whose partner falls off the row are passed over.
        const std::int32_t back = front - offset;
        if (back < 0 || back >= needles ||
            !IsSelected(GetNeedleCode(plan, static_cast<std::size_t>(front)), maskA) ||
            !IsSelected(GetNeedleCode(plan, static_cast<std::size_t>(back)), maskB)) {
            continue;
        }
        // Each needle is judged by its own colour, the front one by its front code and the back
        // one by its back code, so two different colours can collide.
        if (knitsOn(m_state.m_ColorActions[colours[static_cast<std::size_t>(front)]].frontCode) &&
            knitsOn(m_state.m_ColorActions[colours[static_cast<std::size_t>(back)]].backCode)) {
            return true;
        }
    }
    return false;
}

// Uses the system's own row for the racking, not the current one, and the page's PAT lines for the
// needles.
bool KnitRowPlanner::HasSystemRackingCollision(int system) const {
    const std::optional<std::uint32_t> row = m_pages.SystemRow(m_pages.m_CurPage, system);
    const std::uint16_t frontLine = m_pages.m_CurPage.GetPatLine(system, true);
    const std::uint16_t backLine = m_pages.m_CurPage.GetPatLine(system, false);
    if (!row || frontLine == 0 || backLine == 0 || frontLine > m_pages.m_PatLines.size() ||
        backLine > m_pages.m_PatLines.size()) {
        return false;
    }
    const std::int32_t offset =
        FrontRackOffset(m_state.GetFuncLineRaw(funcline::kRackingDirection, *row),
                        m_state.GetFuncLineRaw(funcline::kRackingNeedles, *row));
    // The kind's word is taken without looking at the kind. CanJoinSystems calls this only after
    // ComparableSystemRow has limited the kinds to 0, 1 and 3, so a transfer's selection does not
    // get in that way. The cam's word is left out for the move cam.
    const auto bedMask = [this, system](bool front) {
        std::uint16_t mask = m_pages.m_CurPage.GetSelectWord(system, front, 1);
        if (m_pages.m_CurPage.GetCamCode(system, front) != kMoveCam) {
            mask |= m_pages.m_CurPage.GetSelectWord(system, front, 0);
        }
        return mask;
    };
    return HaveFacingSelections(frontLine, bedMask(true), backLine, bedMask(false), offset);
}

}  // namespace compile
