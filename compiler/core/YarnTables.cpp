// The yarn tables of a compile and the sides of the yarn carriers: an odd
// page takes the carriers from the left (side 1) to the right (side 2), an
// even page back.

#include "compiler/core/YarnTables.h"

#include "compiler/assist/CompileAssist.h"
#include "compiler/document/YsyLayout.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

namespace compile {
namespace {

// The YSY part: the document's yarn table, then records numbered from 1 of
// 256 colour pairs of four bytes.
constexpr std::size_t kYsyEntryBytes = 4;
// A pair with this colour on either side is passed over like one with 0, so neither colour reaches
// GetColorYarnNo, which throws for a colour without a yarn.
constexpr std::uint8_t kNoSwapColour = 9;

std::uint32_t PairOf(std::uint8_t first, std::uint8_t second) {
    return static_cast<std::uint32_t>(first) << 8 | second;
}

// The side the carriers start from on a page of this parity.
std::uint8_t StartSide(std::int32_t parity) {
    // Compared with 0 and not with 1, because an odd negative parity leaves the remainder -1.
    return parity % 2 != 0 ? 1 : 2;
}

}  // namespace

// 0 means no yarn and passes. The limit keeps a yarn's bit inside the 32 bits of YarnMask and its
// entry inside m_yarnTable.
void YarnTables::CheckYarnNumber(std::uint8_t yarn) const {
    if (yarn > kHighestYarn) {
        throw CCompileException(kErrorYarn, {m_state.CurrentUserRow(), yarn});
    }
}

// AreYarnsOnSide holds for two zeros, as it finds nothing to compare, so an empty pair is turned
// down here first.
bool YarnTables::IsPairOnSide(std::uint32_t pair, std::int32_t parity) const {
    const std::uint8_t first = FirstYarnOf(pair);
    const std::uint8_t second = SecondYarnOf(pair);
    return (first != 0 || second != 0) && AreYarnsOnSide(first, second, parity);
}

// Checks no range itself: IsPairOnSide must have accepted the pair before, which also ensures that
// the named yarns stand on side 1 or 2.
void YarnTables::ToggleSidesOfPair(std::uint32_t pair) {
    const std::uint8_t first = FirstYarnOf(pair);
    const std::uint8_t second = SecondYarnOf(pair);
    // A pair that names one yarn twice moves it once.
    for (const std::uint8_t yarn : {first, second == first ? std::uint8_t{0} : second}) {
        if (yarn != 0) {
            std::uint8_t& side = m_yarnTable[yarn - 1u];
            side = side == 1 ? 2 : 1;
        }
    }
}

// With parity 1, yarns 3 and 5 both on side 1 move to side 2. The same call again returns false,
// while parity 2 takes them back.
bool YarnTables::ToggleYarnSides(std::uint8_t yarnA, std::uint8_t yarnB, std::int32_t parity) {
    const std::uint32_t pair = PairOf(yarnA, yarnB);
    if (!IsPairOnSide(pair, parity)) {
        return false;
    }
    ToggleSidesOfPair(pair);
    return true;
}

bool YarnTables::SetYarnPairAndToggle(std::uint8_t yarnA, std::uint8_t yarnB, std::int32_t parity) {
    // Set before the sides are looked at, so the pair stays current even when the move fails.
    CurYarnPair = PairOf(yarnA, yarnB);
    return ToggleYarnSides(yarnA, yarnB, parity);
}

bool YarnTables::SelectYarnPairAndToggle(std::int32_t parity, const tagYarnArrayEntry* entry) {
    if (entry != nullptr) {
        CurYarnPair = entry->yarn;
        // An entry decides alone: when its yarn cannot start on this page, the row's pairs are not
        // tried.
        return ToggleYarnSides(0, entry->yarn, parity);
    }
    for (const std::uint32_t pair : {YarnPairA, YarnPairB}) {
        // When neither pair can start, pair B is left as the current one and no yarn has moved.
        CurYarnPair = pair;
        if (IsPairOnSide(pair, parity)) {
            ToggleSidesOfPair(pair);
            return true;
        }
    }
    return false;
}

std::uint32_t YarnTables::CurYarnMask() const {
    return YarnMask(FirstYarnOf(CurYarnPair), SecondYarnOf(CurYarnPair));
}

std::uint32_t YarnTables::YarnMask(std::uint8_t yarnA, std::uint8_t yarnB) const {
    std::uint32_t mask = 0;
    for (const std::uint8_t yarn : {yarnA, yarnB}) {
        CheckYarnNumber(yarn);
        if (yarn != 0) {
            // Yarns 1 and 3 give 0b101; a yarn named twice sets the same bit.
            mask |= 1u << (yarn - 1u);
        }
    }
    return mask;
}

bool YarnTables::AreYarnsOnSide(std::uint8_t yarnA, std::uint8_t yarnB, std::int32_t parity) const {
    const std::uint8_t wanted = StartSide(parity);
    for (const std::uint8_t yarn : {yarnA, yarnB}) {
        CheckYarnNumber(yarn);
        if (yarn != 0 && m_yarnTable[yarn - 1u] != wanted) {
            return false;
        }
    }
    return true;
}

bool YarnTables::AreYarnSidesDifferent(std::uint8_t i, std::uint8_t j) const {
    // Added as int, so index 255 becomes 256 and is turned down instead of wrapping to 0.
    for (const int yarn : {i + 1, j + 1}) {
        if (yarn > kHighestYarn) {
            throw CCompileException(kErrorYarn, {m_state.CurrentUserRow(), yarn});
        }
    }
    const std::uint8_t side = m_yarnTable[i];
    // Two yarns that are not placed count as different, since side 0 does not tell where they
    // stand.
    return !((side == 1 || side == 2) && side == m_yarnTable[j]);
}

void YarnTables::InitYarnTables() {
    const std::span<const std::uint8_t> ysy = m_state.Slot(YsySlot).bytes();
    // Cleared first, so yarns past the end of a short YSY part read as not placed.
    m_yarnTable = {};
    std::copy_n(ysy.begin(), std::min(ysy.size(), m_yarnTable.size()), m_yarnTable.begin());
    m_yarnTableCopy = m_yarnTable;
    const std::int32_t safety = (*m_state.m_pParameter)[OptionWaySafeNeedle];
    const auto width = static_cast<std::int32_t>(m_state.m_nWidth);
    for (std::size_t yarn = 0; yarn < YarnRecordCount; ++yarn) {
        tagYarnRecord& record = m_yarnRecords[yarn];
        record.side = m_yarnTable[yarn];
        if (record.side == 1) {
            // With a safety distance of 3 and a width of 64, the left side parks at -4 and the
            // right side at 64 + 6 + 1 = 71.
            record.parkingPosition = -safety - 1;
        } else if (record.side == 2) {
            record.parkingPosition = width + 2 * safety + 1;
        }
        record.positions.fill(record.parkingPosition);
        // Leftmost above rightmost: the range starts without a needle in it.
        record.leftmostNeedle = width;
        record.rightmostNeedle = 0;
    }
    m_startYarnRecords = m_yarnRecords;
}

std::uint8_t YarnTables::GetColorYarnNo(std::uint8_t colour) const {
    const std::uint8_t yarn = CCompileAssist::Color2YarnNo(colour);
    if (yarn == 255) {
        throw CCompileException(kErrorYarn, {m_state.CurrentUserRow(), colour});
    }
    return yarn;
}

std::uint8_t YarnTables::GetYarnCarrierIndex(std::uint8_t yarn) const {
    if (yarn > kHighestYarn) {
        throw CCompileException(kErrorYarn, {m_state.CurrentUserRow(), yarn});
    }
    return CCompileAssist::Yarn2ColorNo(yarn);
}

void YarnTables::LoadYarnSwapTable() {
    // Emptied ahead of the early returns, so a row without a record does not keep the replacements
    // of the row before.
    YarnSwapTable = {};
    const std::uint8_t record = m_state.GetFuncLineRaw(funcline::kWeaveMode3, m_state.m_nRow);
    if (record == 0) {
        return;
    }
    const std::span<const std::uint8_t> ysy = m_state.Slot(YsySlot).bytes();
    const std::size_t start = kYsyHeadBytes + (record - 1u) * kYsyRecordBytes;
    // Record 1 starts right behind the head. A record that the part holds incompletely is left out
    // whole, which keeps the reads below in range.
    if (start + kYsyRecordBytes > ysy.size()) {
        return;
    }
    for (std::size_t entry = start; entry < start + kYsyRecordBytes; entry += kYsyEntryBytes) {
        const std::uint8_t from = ysy[entry];
        const std::uint8_t to = ysy[entry + 1];
        if (from == 0 || to == 0 || from == kNoSwapColour || to == kNoSwapColour) {
            continue;
        }
        std::uint8_t& swap = YarnSwapTable[GetColorYarnNo(from) - 1u];
        // The first pair for a yarn wins; a later one does not replace it.
        if (swap == 0) {
            swap = GetColorYarnNo(to);
        }
    }
}

}  // namespace compile
