/*
 * Gives the work pages their final values and joins them into one CNT part. FinishKnitcadPages
 * marks the comb or knitting start across the pages, then finishes each page on its own, ending
 * with its check sum. BuildKnitcadCnt writes a header page and copies the page images behind it
 * unchanged, so changes to a page have to be made before that call.
 */
#include "compiler/convert/knitcad/KnitcadCntPart.h"

#include "compiler/cnt/CntFileHeader.h"
#include "compiler/convert/knitcad/KnitcadCarriers.h"
#include "compiler/convert/knitcad/KnitcadCombStart.h"
#include "compiler/records/ShimaControlParams.h"

#include <algorithm>
#include <optional>

namespace compile {

namespace {

constexpr std::uint16_t CombMarked = 1;
constexpr std::uint16_t Tuck = 2;
constexpr std::uint16_t TuckCam = 1;
constexpr std::uint16_t TuckPairKind = 3;
constexpr std::uint16_t TuckPairCam = 4;

constexpr std::uint32_t KnitcadCntHeaderVersion = 0x01010109;
constexpr std::size_t SystemsDword = 2;
constexpr std::size_t PagesDword = 3;
constexpr std::size_t CarriersDword = 5;
constexpr std::size_t EvenFirstUseDword = 6;
constexpr std::size_t OddFirstUseDword = 7;
constexpr std::size_t OneDword = 10;
constexpr std::size_t FirstNeedleDword = 11;
constexpr std::size_t StartPageDword = 12;
constexpr std::size_t NeedleSpanDword = 14;

bool isYarn18Marked(const KnitcadWorkPage& page) {
    return page.Word(KnitcadField::Yarn18Mark) == KnitcadYarn18Marked;
}

// With marked pages the pass before the last mark becomes the start and
// the pages before it the comb's; without, the page behind the first pass
// that knits is where knitting starts.
std::uint32_t markCombPages(std::vector<KnitcadWorkPage>& pages, bool anyYarn18Start) {
    if (anyYarn18Start) {
        std::optional<std::size_t> last;
        std::optional<std::size_t> secondLast;
        // Walks backwards and stops at the second mark found. The test comes before the decrement,
        // so an empty list never enters the loop and `k` is a valid index inside it.
        for (std::size_t k = pages.size(); k-- > 0 && !secondLast;) {
            if (isYarn18Marked(pages[k])) {
                (last ? secondLast : last) = k;
            }
        }
        if (!last) {
            return 0;
        }
        // With marks on pages 2 and 6, pages 3 to 5 get the comb mark, the later mark moves from
        // page 6 to page 5, and 6 is returned. Without an earlier mark the comb pages begin at 0.
        const std::size_t from = secondLast ? *secondLast + 1 : 0;
        for (std::size_t k = from; k < *last; ++k) {
            pages[k].SetWord(KnitcadField::CombMark, CombMarked);
        }
        // If the first page has the last mark, there is no page to move it to; it is just removed.
        if (*last > 0) {
            pages[*last - 1].SetWord(KnitcadField::Yarn18Mark, KnitcadYarn18Marked);
        }
        pages[*last].SetWord(KnitcadField::Yarn18Mark, 0);
        return static_cast<std::uint32_t>(*last);
    }
    // It takes two neighbouring pages that both knit, and the second one is marked; a knitting
    // page followed by one that does not knit is passed over. Writing `k + 1 <` rather than
    // subtracting from the size also covers an empty list.
    for (std::size_t k = 0; k + 1 < pages.size(); ++k) {
        if (pages[k].Knits() && pages[k + 1].Knits()) {
            pages[k + 1].SetWord(KnitcadField::KnitStart, 1);
            break;
        }
    }
    return 0;
}

// A tuck is recognised by the action kind of one bed together with the cam code of the opposite
// bed: kind 2 in front and cam 1 at the back become 3 and 4. The two rounds touch different words,
// so their order does not matter, and the new values no longer match on a second run.
void pairTucks(KnitcadWorkPage& page, int system) {
    for (const bool front : {true, false}) {
        const std::size_t kindSlot = GetBedSlot(system, front);
        const std::size_t camSlot = GetBedSlot(system, !front);
        if (page.SlotWord(KnitcadField::ActionKind, kindSlot) == Tuck &&
            page.SlotWord(KnitcadField::CamCode, camSlot) == TuckCam) {
            page.SetSlotWord(KnitcadField::ActionKind, kindSlot, TuckPairKind);
            page.SetSlotWord(KnitcadField::CamCode, camSlot, TuckPairCam);
        }
    }
}

void finishPage(KnitcadWorkPage& page, int combType, int systems, KnitcadMargins margins) {
    if (combType == ShimaBoard::System) {
        for (int system = 1; system <= systems; ++system) {
            for (const bool front : {true, false}) {
                const std::size_t slot = GetBedSlot(system, front);
                const std::uint16_t line = page.SlotWord(KnitcadField::PatLine, slot);
                // 0 means that the bed has no PAT line; shifting it would create one.
                if (line != 0) {
                    page.SetSlotWord(KnitcadField::PatLine, slot,
                                     static_cast<std::uint16_t>(line + KnitcadCombPatRows));
                }
            }
        }
    }
    std::vector<tagIntarsiaTick> entries = page.Entries();
    for (tagIntarsiaTick& entry : entries) {
        // 0 and 8000 name the row ends, not needles, and must keep their values. With a left
        // margin of 10, needle 25 becomes 35 while 8000 stays 8000.
        if (entry.Needle != KnitcadRowLeftEnd && entry.Needle != KnitcadRowRightEnd) {
            entry.Needle = static_cast<std::uint16_t>(entry.Needle + margins.left);
        }
    }
    page.SetEntries(entries, true);
    for (int system = 1; system <= systems; ++system) {
        pairTucks(page, system);
    }
    // Has to be the last step: the lines, needles and tuck codes above are part of the page, and a
    // later change would leave the sum stale.
    page.UpdateCheckSum();
}

void appendImage(std::vector<std::uint8_t>& cnt, const KnitcadWorkPage& page) {
    cnt.insert(cnt.end(), page.Image().begin(), page.Image().end());
}

}  // namespace

std::uint32_t FinishKnitcadPages(std::vector<KnitcadWorkPage>& pages, int combType, int systems,
                                 KnitcadMargins margins, bool anyYarn18Start) {
    // Runs before the loop below because the marks change page words that the check sums must take
    // in. Other comb types report start page 0.
    const std::uint32_t startPage =
        combType == ShimaBoard::Thousands ? markCombPages(pages, anyYarn18Start) : 0;
    for (KnitcadWorkPage& page : pages) {
        finishPage(page, combType, systems, margins);
    }
    return startPage;
}

std::vector<std::uint8_t> BuildKnitcadCnt(const KnitcadCntSummary& summary,
                                          const std::vector<KnitcadWorkPage>& startPages,
                                          const std::vector<KnitcadWorkPage>& pages) {
    tagCntFileHeader header;
    header[0] = CntPartMagic;
    header[1] = KnitcadCntHeaderVersion;
    header[SystemsDword] = static_cast<std::uint32_t>(summary.systems);
    // The header page itself is not counted.
    header[PagesDword] = static_cast<std::uint32_t>(startPages.size() + pages.size());
    header[CarriersDword] = summary.totals.carriers;
    header[EvenFirstUseDword] = summary.totals.evenFirstUse;
    header[OddFirstUseDword] = summary.totals.oddFirstUse;
    header[OneDword] = 1;
    // Needles count from 1 but the header from 0, and 0 in the summary means no needle was used.
    // Needles 101 to 300 give a first needle of 100 and a span of 200.
    header[FirstNeedleDword] = summary.firstUsedNeedle == 0 ? 0 : summary.firstUsedNeedle - 1;
    // With start pages in front, their number is also the 0-based index of the first page behind
    // them: four of them give 4.
    header[StartPageDword] =
        startPages.empty() ? summary.startPageIndex : static_cast<std::uint32_t>(startPages.size());
    header[NeedleSpanDword] =
        summary.firstUsedNeedle == 0 ? 0 : summary.lastUsedNeedle - summary.firstUsedNeedle + 1;

    // The header takes a whole page of zeroed bytes, so the first page image begins at
    // CntPageBytes.
    std::vector<std::uint8_t> cnt(CntPageBytes);
    cnt.reserve(CntPageBytes * (1 + startPages.size() + pages.size()));
    header.WriteTo(cnt);
    for (const KnitcadWorkPage& page : startPages) {
        appendImage(cnt, page);
    }
    for (const KnitcadWorkPage& page : pages) {
        appendImage(cnt, page);
    }
    return cnt;
}

}  // namespace compile
