/*
 * Draws the rows at the base of the piece from the bottom up: start rows, then for a final pattern
 * with a pull board the rows that bring the yarn carriers in, then separation rows. Alternate,
 * CarrierRow and PatternRow are the building blocks: each checks for room, draws at the run's
 * current row, sets its sections and advances the run. They share the state in m_bottom, where
 * `phase` carries the stitch alternation from block to block and `used` holds the carriers already
 * in. A false result stops the drawing at once and is passed up to Draw's caller, while rows
 * already drawn stay.
 */
#include "flatmachine/craft/generator/CraftCxWasteBase.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>
#include <bit>

namespace velmar {
namespace {

constexpr int kMostNarrowWidth = 22;
constexpr std::uint8_t kBackCode = 9;
constexpr std::uint8_t kFrontCode = 8;
constexpr std::uint8_t kPlainCode = 1;
// CarrierBit puts carrier n at bit n - 1, so this mask keeps carriers 1 to 8.
constexpr std::uint32_t kOtherCarrierBits = 0xFF;
// Carriers brought in together in one pass.
constexpr int kCarriersPerPass = 2;

}  // namespace

// The width is one more than a multiple of three, the step between stitches in PatternRow. 20
// needles give 17 / 3 * 3 + 1 = 16; from 24 needles on the cap of 22 holds.
int CraftCxWasteBase::NarrowWidth(int startNeedles) {
    return std::min((startNeedles - 3) / 3 * 3 + 1, kMostNarrowWidth);
}

std::uint32_t CraftCxWasteBase::CarrierBit(int yarn) {
    const int carrier = compile::CCompileAssist::Color2YarnNo(CellValue(yarn));
    // The mask keeps the shift within 0 to 31. A carrier number of 0 would land on bit 31, which
    // OtherCarriers masks out.
    return 1U << static_cast<unsigned>((carrier - 1) & 31);
}

int CraftCxWasteBase::Setting(int key) const {
    return m_run.Setting(key);
}

bool CraftCxWasteBase::Fits(int rows) const {
    return m_run.HasRoom(rows);
}

// The rectangle starts at the run's current row, so it has to be taken before the run advances.
// With base column 10 and 40 needles, the narrow left block covers columns 10 to 31 and the narrow
// right one 28 to 49.
platform::Rect CraftCxWasteBase::Rect(const Block& block) const {
    const int s = m_run.StartNeedles();
    const int l0 = m_run.Values().BaseColumn;
    const int w = NarrowWidth(s);
    switch (block.width) {
        case Width::NarrowLeft:
            return m_run.RowRect(m_run.Rows(), block.rows, l0, w);
        case Width::NarrowRight:
            return m_run.RowRect(m_run.Rows(), block.rows, l0 + s - w, w);
        case Width::Full:
            break;
    }
    return m_run.FullRows(m_run.Rows(), block.rows);
}

void CraftCxWasteBase::SetBaseSections(int row, int yarn, int rows) const {
    m_run.SetRowSections(row, Setting(CraftCxSectionBirdEyes), yarn, rows);
}

bool CraftCxWasteBase::Alternate(Block block, int yarn, bool first) {
    if (!Fits(block.rows)) {
        return false;
    }
    FillRectAlternate(m_run.Knit(), Rect(block), m_bottom.phase, first, true);
    SetBaseSections(m_run.Rows(), yarn, block.rows);
    // A single row turns the phase for the next block; a two-row block leaves it as it was.
    if (block.rows == 1) {
        m_bottom.phase = !m_bottom.phase;
    }
    m_run.Advance(block.rows);
    return true;
}

bool CraftCxWasteBase::CarrierRow(int yarn, Width width) {
    if (!Fits(1)) {
        return false;
    }
    // The row gets no stitches, only the outside code and the yarn in its sections, so the phase
    // stays unchanged for the stitches that follow.
    FillRectColor(m_run.Knit(), Rect({.rows = 1, .width = width}), kOutsideCode);
    SetBaseSections(m_run.Rows(), yarn);
    // Recording the carrier is what takes it out of OtherCarriers, and the loops over that set end
    // only because of it.
    Use(yarn);
    m_run.Advance(1);
    return true;
}

bool CraftCxWasteBase::PatternRow(int yarn, Width width, std::uint8_t front) {
    if (!Fits(1)) {
        return false;
    }
    // Front and back stitches stand three columns apart, and the phase decides which of them opens
    // the six-column repeat. Turning it after the row makes the next pattern row swap beds.
    const std::array<std::uint8_t, 6> withPhase{front, 0, 0, kBackCode, 0, 0};
    const std::array<std::uint8_t, 6> withoutPhase{kBackCode, 0, 0, front, 0, 0};
    FillRectPatternPhase(m_run.Knit(), Rect({.rows = 1, .width = width}),
                         m_bottom.phase ? withPhase : withoutPhase, false);
    SetBaseSections(m_run.Rows(), yarn);
    m_bottom.phase = !m_bottom.phase;
    m_run.Advance(1);
    return true;
}

// Worked out afresh on each call: a setting of 1101 in binary with carrier 1 used leaves 1100,
// carriers 3 and 4.
std::uint32_t CraftCxWasteBase::OtherCarriers() const {
    return static_cast<std::uint32_t>(Setting(CraftCxOtherYarns)) & kOtherCarrierBits &
           ~m_bottom.used;
}

bool CraftCxWasteBase::Draw() {
    if (!DrawStartRows()) {
        return false;
    }
    // This is an assignment, so it also clears carriers left from an earlier call. Yarn 1 counts
    // as in from here because the start rows have knitted with it.
    m_bottom.used = CarrierBit(Setting(CraftCxYarn1));
    if (m_run.IsFinal() && m_run.Fields().PullBoard != 0) {
        if (!DrawPullBoardCarriers() || !DrawCarrierSection()) {
            return false;
        }
    }
    return DrawSeparations();
}

bool CraftCxWasteBase::DrawStartRows() {
    const int yarn1 = Setting(CraftCxYarn1);
    const int yarn8 = Setting(CraftCxYarn8);
    const bool pullYarn8 = m_run.Fields().PullBoard != 0 && Setting(CraftCxPullYarn8) != 0;
    const int row = m_run.Rows();
    if (!Alternate({.rows = 2}, yarn1)) {
        return false;
    }
    m_run.SetValue(row, funcline::kKnittingSpeed, 1);
    m_run.SetValue(row, funcline::kPageGroup, 1);
    // Must follow Alternate, which has just given both rows yarn 1. On several systems without the
    // pull yarn 8 setting, the four start rows end up with yarns 1, 8, 8, 1.
    SetBaseSections(row + 1, m_run.IsOneSystem() || pullYarn8 ? yarn1 : yarn8);
    if (m_run.IsOneSystem() || pullYarn8) {
        return true;
    }
    if (!Alternate({.rows = 2}, yarn1)) {
        return false;
    }
    SetBaseSections(row + 2, yarn8);
    return true;
}

bool CraftCxWasteBase::DrawPullBoardCarriers() {
    const tagCraftCxFields& f = m_run.Fields();
    const int yarn5 = Setting(CraftCxYarn5);
    int second = 0;
    // Yarn 3 is second if the piece has a yarn 2 position and either works on several systems
    // without the one-yarn setting, or has neck parts without the one-v setting. Otherwise the
    // second ribbing yarn takes the place, and 0 leaves the second rows out.
    if (m_run.Values().Yarn2Position != 0 &&
        !((m_run.IsOneSystem() || Setting(CraftCxOneYarn) != 0) &&
          (!f.HasNeckParts() || Setting(CraftCxOneV) != 0))) {
        second = Setting(CraftCxYarn3);
    } else if (m_run.HasRibbingYarn2()) {
        second = Setting(CraftCxYarnRibbing2);
    }
    // Kept from before the draw, as CarrierRow moves the run on and the lycra mark belongs to the
    // row just drawn.
    const int lycraRow = m_run.Rows();
    if (!CarrierRow(yarn5)) {
        return false;
    }
    // Once the lycra yarn is marked here, its carrier counts as in and DrawCarrierPass will not
    // bring it in again.
    if (m_run.MarkLycra(lycraRow)) {
        Use(Setting(CraftCxLycarYarn));
    }
    if (second != 0 && !CarrierRow(second)) {
        return false;
    }
    const int yarn1 = Setting(CraftCxYarn1);
    if (!Alternate({.width = Width::NarrowLeft}, yarn1)) {
        return false;
    }
    const int patternRow = m_run.Rows();
    if (!PatternRow(yarn5)) {
        return false;
    }
    m_run.MarkLycra(patternRow);
    if (second != 0 && !PatternRow(second)) {
        return false;
    }
    return Alternate({.width = Width::NarrowLeft}, yarn1);
}

bool CraftCxWasteBase::DrawCarrierSection() {
    const int yarn1 = Setting(CraftCxYarn1);
    if (m_run.Values().Yarn2Position != 0 || m_run.IsOneYarnPiece()) {
        if (!Alternate({.rows = 2}, yarn1) || !DrawYarn2Carriers() || !DrawOtherCarriers()) {
            return false;
        }
        MarkSectionEnd();
        return true;
    }
    const tagCraftCxFields& f = m_run.Fields();
    const bool oneV = Setting(CraftCxOneV) != 0;
    const bool yarn7 = f.HasNeckParts() && m_run.Totals().GetVNeckNarrowing() == 0 && !oneV;
    // Yarns 3 and 7 are recorded ahead of their rows to keep them out of the passes below;
    // DrawRightEndCarriers brings them in at the other edge.
    if (!oneV) {
        Use(Setting(CraftCxYarn3));
    }
    if (yarn7) {
        Use(Setting(CraftCxYarn7));
    }
    while (OtherCarriers() != 0) {
        if (!Alternate({.rows = 2}, yarn1) || !DrawCarrierPass()) {
            return false;
        }
    }
    if (!Alternate({}, yarn1) || !DrawRightEndCarriers(yarn7) || !Alternate({}, yarn1)) {
        return false;
    }
    MarkSectionEnd();
    return true;
}

bool CraftCxWasteBase::DrawYarn2Carriers() {
    const tagCraftCxFields& f = m_run.Fields();
    const int ribbing2 = Setting(CraftCxYarnRibbing2);
    // The second ribbing yarn may already have come in through DrawPullBoardCarriers, in which
    // case it is skipped.
    const bool withRibbing2 = m_run.HasRibbingYarn2() && !IsUsed(ribbing2);
    const int yarn1 = Setting(CraftCxYarn1);
    const Block narrow{.width = Width::NarrowLeft};
    const bool yarn2Carriers =
        m_run.Values().Yarn2Position != 0 &&
        ((!m_run.IsOneSystem() && Setting(CraftCxOneYarn) == 0) || f.HasNeckParts());
    if (yarn2Carriers) {
        if (!f.HasNeckParts() || Setting(CraftCxOneV) != 0) {
            return true;
        }
        const int yarn7 = Setting(CraftCxYarn7);
        // The short-circuit chain is also the drawing order: carrier rows, narrow waste rows,
        // pattern rows, narrow waste rows. A block without room stops the ones after it.
        return CarrierRow(yarn7) && (!withRibbing2 || CarrierRow(ribbing2)) &&
               Alternate(narrow, yarn1) && PatternRow(yarn7) &&
               (!withRibbing2 || PatternRow(ribbing2)) && Alternate(narrow, yarn1);
    }
    if (!withRibbing2) {
        return true;
    }
    return CarrierRow(ribbing2) && Alternate(narrow, yarn1) && PatternRow(ribbing2) &&
           Alternate(narrow, yarn1);
}

// Passes apart by two rows of waste yarn, and from the rows below when the
// neck's carrier came in there.
bool CraftCxWasteBase::DrawOtherCarriers() {
    if (OtherCarriers() == 0) {
        return true;
    }
    const int yarn1 = Setting(CraftCxYarn1);
    if (IsUsed(Setting(CraftCxYarn7)) && !Alternate({.rows = 2}, yarn1)) {
        return false;
    }
    // Three carriers give a pass of two, two waste rows and a pass of one, with no waste rows
    // after the last pass.
    while (OtherCarriers() != 0) {
        if (!DrawCarrierPass() || (OtherCarriers() != 0 && !Alternate({.rows = 2}, yarn1))) {
            return false;
        }
    }
    return true;
}

// The two lowest carriers still to come, or the last one.
bool CraftCxWasteBase::DrawCarrierPass() {
    std::uint32_t others = OtherCarriers();
    std::array<int, kCarriersPerPass> pass{};
    int count = 0;
    // The list is complete before the first CarrierRow changes the used set. Bits 10110 give
    // carriers 2 and 3 and leave carrier 5 for the next pass.
    for (; count < kCarriersPerPass && others != 0; ++count) {
        const int bit = std::countr_zero(others);
        others &= others - 1;
        pass[static_cast<std::size_t>(count)] =
            compile::CCompileAssist::Yarn2ColorNo(CellValue(bit + 1));
    }
    const std::span<const int> carriers = std::span(pass).first(static_cast<std::size_t>(count));
    const int yarn1 = Setting(CraftCxYarn1);
    const Block narrow{.width = Width::NarrowLeft};
    return std::ranges::all_of(carriers, [&](int yarn) { return CarrierRow(yarn); }) &&
           Alternate(narrow, yarn1) &&
           std::ranges::all_of(carriers, [&](int yarn) { return PatternRow(yarn); }) &&
           Alternate(narrow, yarn1);
}

bool CraftCxWasteBase::DrawRightEndCarriers(bool yarn7) {
    const bool oneV = Setting(CraftCxOneV) != 0;
    const int yarn1 = Setting(CraftCxYarn1);
    const int yarn3 = Setting(CraftCxYarn3);
    const int yarn7Carrier = Setting(CraftCxYarn7);
    const Block narrow{.width = Width::NarrowRight};
    const std::uint8_t front = Setting(CraftCxDoubleRibbing) != 0 ? kFrontCode : kPlainCode;
    // Yarn 7 comes in before yarn 3 but knits its pattern row after it. With the one-v setting the
    // caller passes `yarn7` as false, so only the two narrow waste blocks remain.
    return (!yarn7 || CarrierRow(yarn7Carrier, Width::NarrowRight)) &&
           (oneV || CarrierRow(yarn3, Width::NarrowRight)) && Alternate(narrow, yarn1) &&
           (oneV || PatternRow(yarn3, Width::NarrowRight)) &&
           (!yarn7 || PatternRow(yarn7Carrier, Width::NarrowRight, front)) &&
           Alternate(narrow, yarn1, m_run.Fields().HasNeckParts());
}

void CraftCxWasteBase::MarkSectionEnd() {
    const int end = m_run.Rows();
    // Set before the early return, so the end is known even when no expansion marks are written.
    m_bottom.carrierEnd = end;
    if (m_run.Values().BrevaneMode != 1 || Setting(CraftCxExpandHeight) != 0) {
        return;
    }
    // With an end of 30, rows 28 and 29 get 1 and 2. Marks 3 and 4 go to rows 30 and 31, which
    // DrawSeparations has yet to draw.
    m_run.SetValue(end - 2, funcline::kExpansion, 1);
    m_run.SetValue(end - 1, funcline::kExpansion, 2);
    if (m_run.HasFourExpansionMarks()) {
        m_run.SetValue(end, funcline::kExpansion, 3);
        m_run.SetValue(end + 1, funcline::kExpansion, 4);
    }
}

bool CraftCxWasteBase::DrawSeparations() {
    const tagCraftCxFields& f = m_run.Fields();
    const CraftCxWorkingValues& v = m_run.Values();
    const bool neckParts = f.HasNeckParts();
    const bool oneV = Setting(CraftCxOneV) != 0;
    const int yarn1 = Setting(CraftCxYarn1);
    const int yarn3 = Setting(CraftCxYarn3);
    const int yarn5 = Setting(CraftCxYarn5);
    const int yarn7 = Setting(CraftCxYarn7);
    const int yarn8 = Setting(CraftCxYarn8);
    if (m_run.IsFinal() && !m_run.IsOneSystem() && v.LeftWidening > 0 && f.PullBoard == 0 &&
        !(yarn8 == yarn7 && neckParts)) {
        if (!Alternate({.rows = 2}, yarn8)) {
            return false;
        }
        // Only the upper of the two rows is cleared, from column 0 up to the base column.
        SetRowPixels(m_run.Knit(), m_run.LineOfRow(m_run.Rows() - 1), 0, kOutsideCode, v.BaseColumn,
                     false);
    }
    if (neckParts && v.Yarn2Position != 0 && !oneV) {
        if (!Alternate({}, yarn3) || !Alternate({}, yarn7)) {
            return false;
        }
        FillRowBlank(m_run.Knit(), m_run.LineOfRow(m_run.Rows() - 1),
                     v.LeftWidening + v.RightWidening + m_run.StartNeedles(), true);
    }
    // The row is drawn by the last operand, so it appears only if the conditions before it hold.
    // It covers the case of equal yarns 7 and 8 that the first block above leaves out.
    if (!m_run.IsOneSystem() && neckParts && m_run.Totals().GetVNeckNarrowing() == 0 &&
        v.Yarn2Position == 0 && yarn7 == yarn8 && f.PullBoard == 0 && !oneV &&
        !Alternate({}, yarn7)) {
        return false;
    }
    const int race = Setting(CraftCxRaceHeight);
    if (race != 0 && race != 3 && race != 4) {
        const int row = m_run.Rows();
        if (!Alternate({}, yarn5)) {
            return false;
        }
        m_run.MarkLycra(row);
    }
    // Whatever was drawn above, the base closes with yarn 1.
    return Alternate({}, yarn1) && Alternate({}, yarn1);
}

}  // namespace velmar
