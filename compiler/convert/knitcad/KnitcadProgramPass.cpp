/*
 * Turns the row records into finished pages in a fixed order of steps, each working on what the
 * one before left in m_pages. The records are converted one by one on a single work page and
 * carrier 18 is handled before a page is stored; the clean-up, the totals and the direction check
 * then run over the whole list. m_hasYarn18Start is set before the conversion, since it decides
 * from which row carrier 18 is handled, whether the first select words are fixed and how
 * directions are checked.
 */
#include "compiler/convert/knitcad/KnitcadProgramPass.h"

#include "compiler/convert/knitcad/KnitcadCarrier18.h"
#include "compiler/convert/knitcad/KnitcadPageChecks.h"

#include <algorithm>
#include <array>
#include <optional>

namespace compile {

namespace {

constexpr int MaxReplacement = 8;

struct FixedSelects {
    std::uint16_t first;
    std::uint16_t second;
};
constexpr std::array<FixedSelects, 2> FirstPagesSelects{{{20, 10}, {10, 20}}};
constexpr std::array<std::size_t, 6> ClearedSelects{0x12, 0x14, 0x16, 0x1a, 0x1c, 0x1e};
constexpr std::size_t FirstSelect = 0x10;
constexpr std::size_t SecondSelect = 0x18;

}  // namespace

KnitcadStatus KnitcadProgramPass::Run(const std::vector<KnitcadRowRecord>& records,
                                      KnitcadCarrierPositions& positions) {
    if (records.empty()) {
        return KnitcadStatus::OpenFileError;
    }
    // The converter moves `positions` along row by row, so the direction check at the end needs
    // this copy of where the carriers stood before the first row.
    const KnitcadCarrierPositions start = positions;
    m_hasYarn18Start = std::any_of(records.begin(), records.end(),
                                   [](const KnitcadRowRecord& r) { return r.StartsYarn18(); });
    if (const KnitcadStatus converted = ConvertRecords(records, positions);
        converted != KnitcadStatus::Converted) {
        return converted;
    }
    if (m_context.params.BoardType == ShimaBoard::None && !m_hasYarn18Start) {
        FixFirstSelectWords();
    }
    // Pages are removed before the counting, so the totals describe the list that is kept.
    if (m_context.params.EnableYarn18 == 0 && m_context.params.FilterEmptyRow != 0) {
        RemoveEmptyPagePairs(m_pages);
    }
    m_totals = CountKnitcadTotals(m_pages);
    return m_context.params.CheckYarnPosition != 0
               ? CheckCarrierDirections(m_pages, start, m_totals, !m_hasYarn18Start)
               : KnitcadStatus::Converted;
}

KnitcadStatus KnitcadProgramPass::ConvertRecords(const std::vector<KnitcadRowRecord>& records,
                                                 KnitcadCarrierPositions& positions) {
    KnitcadRowConverter converter(m_context, positions);
    KnitcadWorkPage page;
    // Once true it stays true: from the first page when no record starts yarn 18 or the board is
    // Thousands, otherwise from the first record that starts it.
    bool handling = !m_hasYarn18Start || m_context.params.BoardType == ShimaBoard::Thousands;
    m_pages.reserve(records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        const KnitcadRowRecord& record = records[k];
        if (const KnitcadStatus converted = converter.Convert(record, page);
            converted != KnitcadStatus::Converted) {
            return converted;
        }
        m_context.report.Line(u"Y1:%1, Y2:%2"_qs.arg(page.YarnMask(1)).arg(page.YarnMask(2)));
        handling = handling || record.StartsYarn18();
        if (handling) {
            if (const KnitcadStatus handled = HandleCarrier18(page);
                handled != KnitcadStatus::Converted) {
                return handled;
            }
        }
        m_pages.push_back(page);
        m_context.report.Progress(static_cast<int>(k * 100 / records.size()));
    }
    m_repeats = converter.RepeatRanges();
    return KnitcadStatus::Converted;
}

KnitcadStatus KnitcadProgramPass::HandleCarrier18(KnitcadWorkPage& page) {
    const ShimaControlParams& params = m_context.params;
    if (params.EnableYarn18 == 0) {
        DropCarrier18(page);
        return KnitcadStatus::Converted;
    }
    if (params.ReplacYarn18 < 0 || params.ReplacYarn18 > MaxReplacement) {
        return KnitcadStatus::SplitYarnError;
    }
    if (params.ReplacYarn18 == 0) {
        return KnitcadStatus::Converted;
    }
    std::optional<KnitcadWorkPage> down;
    const bool wholeRow =
        m_context.tables.carrierSets.HasEntries(page.carrierSet, m_context.systems);
    const KnitcadStatus replaced =
        ReplaceParkedCarrier18(page, params.ReplacYarn18, m_context.tables.design, wholeRow, down);
    // ConvertRecords stores `page` after this returns, so the extra page lands directly before it,
    // and m_pages can outgrow the number of records.
    if (down) {
        m_pages.push_back(*down);
    }
    return replaced;
}

// Without a comb the first two pages select fixed needles.
void KnitcadProgramPass::FixFirstSelectWords() {
    // Page one gets 20 and 10, page two 10 and 20; a program of one page stops after the first
    // pair. The other six words from 0x12 to 0x1e are cleared.
    for (std::size_t k = 0; k < FirstPagesSelects.size() && k < m_pages.size(); ++k) {
        KnitcadWorkPage& page = m_pages[k];
        page.SetWord(FirstSelect, FirstPagesSelects[k].first);
        page.SetWord(SecondSelect, FirstPagesSelects[k].second);
        for (const std::size_t at : ClearedSelects) {
            page.SetWord(at, 0);
        }
    }
}

}  // namespace compile
