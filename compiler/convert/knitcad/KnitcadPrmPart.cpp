/*
 * Translates each repeat range from page numbers of the main program into positions in the full
 * page list, then writes the found ones into a zero-filled table of fixed size.
 */
#include "compiler/convert/knitcad/KnitcadPrmPart.h"

#include "compiler/records/PrmData.h"

#include <limits>
#include <optional>
#include <span>

namespace compile {

namespace {

struct PageSpan {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

// The first page numbered as the range's first and the page numbered as its
// last, both of the main program; none without both.
std::optional<PageSpan> pagesOf(const KnitcadRepeatRange& range,
                                const std::vector<KnitcadWorkPage>& pages,
                                std::uint32_t pageOffset) {
    std::optional<std::uint64_t> first;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        if (pages[k].program != 0) {
            continue;
        }
        // Counts every page in the list, inserted sub-program pages included. With three such
        // pages after main page 5 and an offset of 10, pages 5 and 6 become 15 and 19.
        const std::uint64_t number = k + 1 + pageOffset;
        // Taken before the test for the last page, so that a range of one page finds both ends in
        // the same step.
        if (!first && pages[k].pageNumber == range.first) {
            first = number;
        }
        if (pages[k].pageNumber == range.last) {
            // A last page met before the first ends the search with no result.
            return first ? std::optional<PageSpan>({*first, number}) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

KnitcadStatus BuildKnitcadPrm(const std::vector<KnitcadRepeatRange>& ranges,
                              const std::vector<KnitcadWorkPage>& pages, std::uint32_t pageOffset,
                              std::vector<std::uint8_t>& prm) {
    std::vector<tagPrmData> records;
    for (const KnitcadRepeatRange& range : ranges) {
        const std::optional<PageSpan> span = pagesOf(range, pages, pageOffset);
        if (!span) {
            continue;
        }
        // Dropped ranges do not use up a record. Checking the last page is enough, as the first is
        // never greater.
        if (records.size() == KnitcadPrmRecords ||
            span->last > std::numeric_limits<std::uint16_t>::max()) {
            return KnitcadStatus::PrmRangesError;
        }
        records.push_back({.StartPage = static_cast<std::uint16_t>(span->first),
                           .EndPage = static_cast<std::uint16_t>(span->last),
                           .Value = range.count,
                           .Level = 0});
    }
    prm.assign(KnitcadPrmRecords * tagPrmData::Bytes, 0);
    for (std::size_t k = 0; k < records.size(); ++k) {
        records[k].WriteTo(
            std::span(prm).subspan(k * tagPrmData::Bytes).first<tagPrmData::Bytes>());
    }
    return KnitcadStatus::Converted;
}

}  // namespace compile
