// The yarn-plan and V-neck generators and the page's tick records: a pass
// knitted by several yarns, each over its own areas, or by the yarn pair of
// a V-neck, takes one system that carries all of them, and each yarn's area
// ends go into the page as tick records.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/ColorPasses.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/RuntimeFaults.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

#include <algorithm>
#include <array>
#include <utility>

namespace compile {
namespace {

// A code without this bit is passed over by CopyYarnTicks.
constexpr std::uint16_t kTickRecord = 0x8000;
// Two bits that hold the system less one, so system 3 is stored as 0x0200.
constexpr std::uint16_t kTickSystemBits = 0x0300;
// Both tables count as one run of positions, which TickSlot splits again.
constexpr std::size_t kPageTicks =
    tagCntDataPage::TickTable1Count + tagCntDataPage::TickTable2Count;

// The partner of yarn `yarn` in the table, 0 for none or for itself.
std::uint8_t PartnerOf(std::span<const std::uint8_t> partners, std::uint8_t yarn) {
    // The table is indexed by yarn - 1 and may be shorter than the highest yarn; a yarn beyond its
    // end has no partner.
    if (partners.empty() || yarn == 0 || yarn > partners.size()) {
        return 0;
    }
    const std::uint8_t partner = partners[yarn - 1U];
    return partner == yarn ? std::uint8_t{0} : partner;
}

// Each non-zero yarn of the list, and after it its partner.
template <typename Visit>
void ForEachPassYarn(std::span<const std::uint8_t> yarns, std::span<const std::uint8_t> partners,
                     Visit visit) {
    for (const std::uint8_t yarn : yarns) {
        if (yarn == 0) {
            continue;
        }
        visit(yarn);
        if (const std::uint8_t partner = PartnerOf(partners, yarn); partner != 0) {
            visit(partner);
        }
    }
}

// Page position `position` of the tick records: the first table, then the
// second.
std::pair<TickTable, std::size_t> TickSlot(std::size_t position) {
    if (position < tagCntDataPage::TickTable1Count) {
        return {TickTable::First, position};
    }
    return {TickTable::Second, position - tagCntDataPage::TickTable1Count};
}

}  // namespace

// Surveys the pass, checks every yarn's side, places the codes on one system, flips the sides and
// only then writes the ticks, which need the system number. A pass that does not act is recorded
// as empty and leaves the sides alone; the result is true for it as well.
bool ColorPasses::GenerateYarnPlanActions(std::span<const std::uint8_t> colours,
                                          const YarnPassPlan& plan,
                                          std::span<const tagIntarsiaTick> ticks,
                                          std::span<const std::uint8_t> yarns,
                                          std::uint16_t patLine,
                                          std::span<const std::uint8_t> partners) {
    RunCatchingFaults([&] {
        YarnPassPlacement placement = SurveyYarnPass(colours, plan, patLine);
        if (!placement.acts) {
            m_stitches.RecordEmptyPass(patLine, patLine);
            return;
        }
        // Every yarn must stand on a side before the pass takes it across.
        ForEachPassYarn(yarns, partners, [&](std::uint8_t yarn) {
            // YarnMask comes first because it throws on a yarn number above the highest, before
            // that number indexes the side table.
            placement.carriers |= m_yarns.YarnMask(yarn, 0);
            const std::uint8_t side = m_yarns.m_yarnTable[yarn - 1U];
            // The flip further down turns everything but 1 into 1, so a yarn with no side yet has
            // to stop here, before any code is placed.
            if (side != 1 && side != 2) {
                throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
            }
        });
        // Only the first listed yarn is named in the placement; the others are known to it through
        // the carrier mask.
        placement.yarn = yarns.empty() ? std::uint8_t{0} : yarns.front();
        const int system = PlaceYarnPassCodes(colours, plan, placement);
        // Each carried yarn crosses once, however often the list names it.
        for (std::size_t yarn = 0; yarn < 32; ++yarn) {
            // Bit n stands for yarn n + 1. With yarns 3 and 5, where 5 is also the partner of 3,
            // the mask is 20 and each of the two flips once.
            if ((placement.carriers >> yarn & 1U) != 0) {
                m_yarns.m_yarnTable[yarn] = m_yarns.m_yarnTable[yarn] == 1 ? 2 : 1;
            }
        }
        CheckIntarsiaTick(ticks, system, yarns, partners);
        m_pages.m_CurPage.SetWord(CntWord::TickFlag, kTicksByNeedlePosition);
        m_rowActions.AssembleRowActions(system);
    });
    return true;
}

// Follows the same path as the yarn-plan pass for a single pair, but leaves the crossing to the
// placement, so no sides are flipped here.
bool ColorPasses::GenerateVNeckActions(std::span<const std::uint8_t> colours,
                                       const YarnPassPlan& plan,
                                       std::span<const tagIntarsiaTick> ticks, std::uint8_t yarnA,
                                       std::uint8_t yarnB, std::uint16_t patLine) {
    RunCatchingFaults([&] {
        YarnPassPlacement placement = SurveyYarnPass(colours, plan, patLine);
        if (!placement.acts) {
            m_stitches.RecordEmptyPass(patLine, patLine);
            return;
        }
        // The pair crosses when it opens the pass's system, as an intarsia
        // yarn and its partner do.
        placement.yarn = yarnA;
        placement.partner = yarnB;
        placement.carriers = m_yarns.YarnMask(yarnA, yarnB);
        placement.togglesOnOpen = true;
        const int system = PlaceYarnPassCodes(colours, plan, placement);
        // Wraps the pair in the list and table that CheckIntarsiaTick expects: for yarns 3 and 7,
        // entry 2 holds 7, so the ticks of 3 are copied first and those of 7 after them. If the
        // first yarn is 0, the list yields no yarn and only the end mark is written.
        std::array<std::uint8_t, 256> partners{};
        if (yarnA != 0) {
            partners[yarnA - 1U] = yarnB;
        }
        const std::array<std::uint8_t, 1> pair{yarnA};
        CheckIntarsiaTick(ticks, system, pair, partners);
        m_pages.m_CurPage.SetWord(CntWord::TickFlag, kTicksByNeedlePosition);
        m_rowActions.AssembleRowActions(system);
    });
    return true;
}

// Appends the ticks of the pass after the loop entries the page already holds. `position` runs on
// from yarn to yarn, so the records of one yarn stay together in the order the list names the
// yarns.
void ColorPasses::CheckIntarsiaTick(std::span<const tagIntarsiaTick> ticks, int system,
                                    std::span<const std::uint8_t> yarns,
                                    std::span<const std::uint8_t> partners) {
    if (system < 1 || system > CntMaxSystems) {
        throw CCompileException(kErrorSystemCount);
    }
    std::size_t position = CountLoopEntries();
    const std::uint32_t carried = m_pages.m_CurPage.GetYarnMask(system);
    ForEachPassYarn(yarns, partners, [&](std::uint8_t yarn) {
        // The page's own mask for the system decides: a listed yarn that the system does not carry
        // gets no records.
        if ((carried >> (yarn - 1U) & 1U) != 0) {
            CopyYarnTicks(ticks, system, yarn, position);
        }
    });
    // Tables filled to the last place carry no end mark, as there is no position left for one.
    if (position < kPageTicks) {
        const auto [table, index] = TickSlot(position);
        m_pages.m_CurPage.SetTick(table, index,
                                  {tagIntarsiaTick::EndMark, tagIntarsiaTick::EndMark});
    }
}

void ColorPasses::CopyYarnTicks(std::span<const tagIntarsiaTick> ticks, int system,
                                std::uint8_t yarn, std::size_t& position) {
    const auto systemBits = static_cast<std::uint16_t>((system - 1) << 8);
    // No more records are read than the page could hold, even if the list is longer and has no end
    // mark.
    for (std::size_t record = 0; record < std::min(ticks.size(), kPageTicks); ++record) {
        const tagIntarsiaTick tick = ticks[record];
        if (tick.Code == tagIntarsiaTick::EndMark) {
            return;
        }
        // The low byte of a code holds yarn - 1, so other yarns' records are skipped here and
        // picked up when their own turn comes.
        if ((tick.Code & kTickRecord) == 0 || (tick.Code & 0xFF) != yarn - 1U) {
            continue;
        }
        // Tested only once a matching record needs a place, so records that fill the tables
        // exactly still pass.
        if (position == kPageTicks) {
            throw CCompileException(
                kErrorIntarsiaTick,
                {static_cast<int>(m_pages.m_CurPage.GetRowNo(system, true)) + 1});
        }
        const auto [table, index] = TickSlot(position++);
        // The system bits are replaced and the rest of the code is kept: 0x8002, a record of yarn
        // 3, becomes 0x8102 on system 2. The needle is copied unchanged.
        m_pages.m_CurPage.SetTick(
            table, index,
            {static_cast<std::uint16_t>((tick.Code & ~kTickSystemBits) | systemBits), tick.Needle});
    }
}

// Counts the entries at the head of each table, up to the first zero code or end mark.
std::size_t ColorPasses::CountLoopEntries() const {
    std::size_t count = 0;
    for (const TickTable table : {TickTable::First, TickTable::Second}) {
        const std::size_t size = tagCntDataPage::TickCount(table);
        for (std::size_t index = 0; index < size; ++index) {
            const std::uint16_t code = m_pages.m_CurPage.GetTick(table, index).Code;
            if (code == 0 || code == tagIntarsiaTick::EndMark) {
                // Leaves the current table only; the second is still counted from its own start.
                break;
            }
            ++count;
        }
    }
    return count;
}

}  // namespace compile
