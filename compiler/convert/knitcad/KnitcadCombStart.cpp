/*
 * Supplies the stitch values of the comb rows and builds the pages that run ahead of a pattern. A
 * constant table holds the page layouts; pageOf writes one entry onto a fresh page, and
 * KnitcadCombStartPages strings the pages together in three groups: entries 0 to 21, then 26 and
 * 27, then 22 and 23 or 24 and 25. Page order is therefore not table order. The design is only
 * read, and nothing is kept from one call to the next.
 */
#include "compiler/convert/knitcad/KnitcadCombStart.h"

#include "compiler/convert/knitcad/KnitcadCodes.h"
#include "compiler/records/StartSequences.h"

#include <array>
#include <optional>

namespace compile {

namespace {

// Pattern k; file row j takes pattern 11 - j. Unlike the compile's start,
// every row begins with its first code, and pattern 10 differs.
constexpr std::array<StartSequence, KnitcadCombPatRows> CombRowPatterns = [] {
    std::array<StartSequence, KnitcadCombPatRows> patterns = kStartSequences;
    // Pattern 10 serves file row 1. Only its codes change here; its period stays the one from
    // kStartSequences.
    patterns[10].codes = {0, 4, 0, 5};
    return patterns;
}();

// A bed of a template page: PAT line and select word 0, action kind 1.
struct TemplateBed {
    std::uint16_t line;
    std::uint16_t select;
};
using CombBed = std::optional<TemplateBed>;

// Entries are filled by position, so the member order is part of the table below. It goes by
// system, front bed before back: slots 2 and 0, then 3 and 1. Neighbours of one type, such as
// parkYarns and unionYarns, can be swapped without a compile error.
struct PageTemplate {
    CombBed slot2;  // system 1 front
    CombBed slot0;  // system 1 back
    std::uint32_t yarns1;
    CombBed slot3;  // system 2 front
    CombBed slot1;  // system 2 back
    std::uint32_t yarns2;
    std::uint16_t rack;
    std::uint16_t density;
    std::uint16_t combMark;
    std::uint16_t yarn18Mark;
    std::uint32_t parkYarns;
    std::uint32_t unionYarns;
};

constexpr CombBed none = std::nullopt;
constexpr TemplateBed bed(std::uint16_t line, std::uint16_t select) {
    return {line, select};
}

constexpr std::array<PageTemplate, 28> Templates{{
    {bed(1, 16), bed(1, 32), 128, none, none, 0, 128, 64, 1, 1, 0, 128},
    {bed(1, 32), bed(1, 16), 128, none, none, 0, 128, 64, 1, 85, 128, 0},
    {bed(2, 16), bed(2, 32), 128, none, none, 0, 128, 64, 2, 1, 0, 128},
    {bed(2, 32), bed(2, 16), 128, none, none, 0, 128, 64, 2, 85, 128, 0},
    {none, none, 0, none, none, 0, 128, 64, 3, 1, 0, 0},
    {none, none, 0, none, none, 0, 128, 64, 3, 2, 0, 0},
    {bed(3, 4), bed(3, 8), 0, bed(3, 20), bed(3, 40), 128, 128, 64, 3, 3, 0, 128},
    {bed(4, 16), bed(4, 32), 128, none, none, 0, 128, 64, 3, 85, 128, 0},
    {bed(5, 16), bed(5, 32), 128, none, none, 0, 128, 64, 4, 1, 0, 128},
    {bed(6, 16), bed(6, 32), 128, none, none, 0, 128, 64, 4, 85, 128, 0},
    {bed(7, 16), bed(7, 32), 128, none, none, 0, 128, 64, 5, 1, 0, 128},
    {bed(7, 32), bed(7, 16), 128, none, none, 0, 128, 64, 5, 85, 128, 0},
    {bed(8, 16), bed(8, 32), 128, none, none, 0, 128, 64, 6, 1, 0, 128},
    {bed(8, 32), bed(8, 16), 128, none, none, 0, 128, 64, 6, 2, 0, 0},
    {bed(9, 32), bed(9, 0), 128, none, none, 0, 128, 64, 6, 3, 0, 0},
    {bed(9, 0), bed(9, 32), 128, none, none, 0, 128, 64, 6, 85, 128, 0},
    {none, none, 0, none, none, 0, 128, 64, 7, 1, 0, 0},
    {none, none, 0, none, none, 0, 128, 64, 7, 2, 0, 0},
    {bed(10, 4), bed(10, 8), 0, bed(10, 20), bed(10, 40), 128, 128, 64, 7, 3, 0, 128},
    {bed(11, 16), bed(11, 32), 128, none, none, 0, 128, 64, 7, 85, 128, 0},
    {bed(12, 16), bed(12, 32), 128, none, none, 0, 128, 64, 8, 1, 0, 128},
    {bed(12, 32), bed(12, 16), 128, none, none, 0, 128, 64, 8, 85, 128, 0},
    {bed(1, 16), none, 0, none, none, 0, 128, 64, 100, 86, 0, 0},
    {none, none, 0, none, bed(1, 16), 0, 128, 64, 100, 87, 0, 0},
    {bed(1, 32), none, 0, none, none, 0, 128, 64, 100, 86, 0, 0},
    {none, none, 0, none, bed(1, 32), 0, 128, 64, 100, 87, 0, 0},
    {bed(1, 16), bed(1, 32), 128, none, none, 0, 128, 62, 255, 88, 0, 0},
    {bed(1, 32), bed(1, 16), 128, none, none, 0, 128, 62, 255, 89, 0, 0},
}};

// With the two pairs that follow, these make 22 + 2 + 2 pages, which has to stay equal to
// KnitcadCombPages.
constexpr std::size_t FirstTemplates = 22;
constexpr std::array<std::size_t, 2> SecondRowTemplates{26, 27};
constexpr std::array<std::size_t, 2> LastTemplates{22, 23};
// Entries 24 and 25 equal 22 and 23 but for the select word, 32 in place of 16.
constexpr std::array<std::size_t, 2> LastTemplatesAfterStart{24, 25};
// The design's first row that begins with these codes takes the other end.
constexpr std::array<std::uint8_t, 4> StartCodes{2, 3, 4, 1};
constexpr std::array<std::size_t, 6> Words24{0x8a, 0x8e, 0x90, 0x92, 0x94, 0x96};
constexpr std::uint16_t Word24 = 24;
constexpr int CombSlots = 4;

// An absent bed writes nothing, so its slot keeps what a new page holds.
void setBed(KnitcadWorkPage& page, std::size_t slot, const CombBed& bed) {
    if (!bed) {
        return;
    }
    page.SetSlotWord(KnitcadField::PatLine, slot, bed->line);
    page.SetSlotWord(KnitcadField::ActionKind, slot, 1);
    page.SetSelectWord(slot, 0, bed->select);
}

KnitcadWorkPage pageOf(const PageTemplate& entry) {
    KnitcadWorkPage page;
    setBed(page, 2, entry.slot2);
    setBed(page, 0, entry.slot0);
    setBed(page, 3, entry.slot3);
    setBed(page, 1, entry.slot1);
    page.SetYarnMask(1, entry.yarns1);
    page.SetYarnMask(2, entry.yarns2);
    page.SetWord(KnitcadField::Racking, entry.rack);
    // Density goes to all four slots, also to those whose bed is absent.
    for (std::size_t slot = 0; slot < CombSlots; ++slot) {
        page.SetSlotWord(KnitcadField::Density, slot, entry.density);
    }
    page.SetWord(KnitcadField::CombMark, entry.combMark);
    page.SetWord(KnitcadField::Yarn18Mark, entry.yarn18Mark);
    page.SetDword(KnitcadField::ParkYarns, entry.parkYarns);
    page.SetDword(KnitcadField::UnionYarns, entry.unionYarns);
    for (const std::size_t at : Words24) {
        page.SetWord(at, Word24);
    }
    page.SetWord(KnitcadField::StartWord, 1);
    return page;
}

// Whether the first stitch of the design's first row and the three behind
// it carry the start codes.
bool beginsWithStartCodes(const KnitcadDesign& design) {
    const std::span<const std::uint8_t> row = design.Row(0);
    for (std::size_t n = 0; n < row.size(); ++n) {
        // Zeros and values with the marker flag are passed over; the first plain stitch alone
        // decides. A row 0, 0, 2, 3, 4, 1 matches, while 5, 2, 3, 4, 1 does not, because no later
        // needle is tried.
        if (row[n] < 1 || row[n] > LastStitchCode) {
            continue;
        }
        for (std::size_t k = 0; k < StartCodes.size(); ++k) {
            // A row that ends inside the four codes does not match; the length test has to come
            // before the read.
            if (n + k >= row.size() || row[n + k] != StartCodes[k]) {
                return false;
            }
        }
        return true;
    }
    return false;
}

}  // namespace

// The row must be below 12, since the index is an unsigned subtraction without a check: row 0
// reads pattern 11 and row 11 reads pattern 0. The needle may be any number, as the codes repeat
// with the pattern's period.
std::uint8_t KnitcadCombPatValue(std::size_t row, std::size_t needle) {
    const StartSequence& pattern = CombRowPatterns[KnitcadCombPatRows - 1 - row];
    return pattern.codes[needle % pattern.period];
}

// Without a stitch in row 0 both needles are 0, and with a single one they are equal, so either
// case fails the first test. Needles 3 to 10 span 8, which fits a pattern width of 10.
bool KnitcadCombFits(const KnitcadDesign& design) {
    const std::uint32_t first = design.FirstUsedNeedle();
    const std::uint32_t last = design.LastUsedNeedle();
    return first < last && last - first + 1 <= design.PatternWidth();
}

std::vector<KnitcadWorkPage> KnitcadCombStartPages(const KnitcadDesign& design) {
    std::vector<KnitcadWorkPage> pages;
    pages.reserve(KnitcadCombPages);
    for (std::size_t k = 0; k < FirstTemplates; ++k) {
        pages.push_back(pageOf(Templates[k]));
    }
    for (std::size_t k = 0; k < SecondRowTemplates.size(); ++k) {
        KnitcadWorkPage& page = pages.emplace_back(pageOf(Templates[SecondRowTemplates[k]]));
        page.SetWord(KnitcadField::KnitStart, static_cast<std::uint16_t>(k));
    }
    const auto& last = beginsWithStartCodes(design) ? LastTemplatesAfterStart : LastTemplates;
    for (const std::size_t k : last) {
        KnitcadWorkPage& page = pages.emplace_back(pageOf(Templates[k]));
        // Replaces the 100 that entries 22 to 25 carry, so that value does not reach a page.
        page.SetWord(KnitcadField::CombMark, 0);
    }
    return pages;
}

}  // namespace compile
