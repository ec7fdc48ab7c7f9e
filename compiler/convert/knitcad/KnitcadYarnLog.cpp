/*
 * Renders converted CNT pages as a text log, one block per page. Each block opens with the page
 * number and a direction bar, then gives one line for every start entry of the page's carrier list
 * that has a matching end entry, and closes with a rule. The pages are only read.
 */
#include "compiler/convert/knitcad/KnitcadYarnLog.h"

#include "compiler/convert/knitcad/KnitcadCarriers.h"

#include <QString>

#include <optional>

namespace compile {

namespace {

constexpr qsizetype DirectionWidth = 43;
constexpr qsizetype RuleWidth = 58;

}  // namespace

QByteArray KnitcadYarnLog(const std::vector<KnitcadWorkPage>& pages,
                          std::uint32_t firstPageNumber) {
    QByteArray log;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const KnitcadWorkPage& page = pages[k];
        log += QString::asprintf("PageNo = %05u", static_cast<unsigned>(firstPageNumber + k))
                   .toLatin1();
        // The direction follows the index in `pages`, not the printed number: the first page
        // points right even when `firstPageNumber` is 2.
        log += "  " + QByteArray(DirectionWidth, k % 2 == 0 ? '>' : '<') + '\n';
        const std::vector<tagIntarsiaTick> entries = page.Entries();
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const tagIntarsiaTick& start = entries[e];
            if (!KnitcadEntry::IsStart(start.Code)) {
                continue;
            }
            const std::optional<tagIntarsiaTick> end = KnitcadEndEntryOf(entries, e);
            // A carrier that comes down without an end entry on this page gets no line.
            if (!end) {
                continue;
            }
            const int system = KnitcadEntry::SystemOf(start.Code);
            log += QString::asprintf(
                       "System:%d    PatCourse:%u    Yarn:%d   YarnDown:%u   YarnUp:%u\n", system,
                       unsigned{page.SlotWord(KnitcadField::PatLine, GetBedSlot(system, true))},
                       KnitcadCarrierOfCode(KnitcadEntry::CarrierCodeOf(start.Code)),
                       unsigned{start.Needle}, unsigned{end->Needle})
                       .toLatin1();
        }
        log += QByteArray(RuleWidth, '=') + "\n\n";
    }
    return log;
}

}  // namespace compile
