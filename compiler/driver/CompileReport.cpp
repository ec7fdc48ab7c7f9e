// The box that ends a full compile: how many pages and PAT lines the program
// has, how much of the systems' capacity its pages use and how long it knits.

#include "compiler/core/ClosingStages.h"
#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileMessages.h"

#include <QStringList>

namespace compile {
namespace {

// Works out the figures shown after a successful compile and formats them as one text.
// GetCompileReportFigures walks the finished page list, leaving out start pages, and takes the
// knit times that the closing stages stored earlier; FormatCompileReport only turns figures into
// text. It must run after the header and sequence lines are in, since it subtracts them.
constexpr std::uint32_t kReportCntRows = 70;
constexpr std::uint32_t kReportPatRows = 71;
constexpr std::uint32_t kReportEfficiency = 72;
constexpr std::uint32_t kReportKnitTimeHigh = 79;
constexpr std::uint32_t kReportKnitTimeMiddle = 80;
constexpr std::uint32_t kReportKnitTimeLow = 81;

// The header line and the two sequence lines are no rows of the program.
constexpr std::size_t kPatLinesNotRows = 3;
constexpr std::size_t kStartPatLines = 12;

// Splits seconds into hours, minutes and seconds: 3725 becomes 1, 2 and 5.
QString KnitTimeLine(std::uint32_t code, std::uint32_t seconds) {
    return FormatCompileMessage(code, {seconds / 3600, seconds % 3600 / 60, seconds % 60});
}

}  // namespace

// A start page is known by its contents alone: both package words must be nonzero.
// MarkCarrierStartPages relies on the same test.
bool ClosingStages::IsStartPage(const tagCntDataPage& page) {
    return page.GetWord(CntWord::PackageWords) != 0 && page.GetWord(CntWord::PackageWords + 1) != 0;
}

// One yarn carrier, or one PAT line, action, cam code or select word on either bed, is enough to
// make the slot count as used.
bool ClosingStages::IsSystemSlotEmpty(const tagCntDataPage& page, int system) {
    if (page.GetYarnMask(system) != 0) {
        return false;
    }
    for (const bool front : {true, false}) {
        if (page.GetPatLine(system, front) != 0 || page.GetActionKind(system, front) != 0 ||
            page.GetCamCode(system, front) != 0 || page.GetSelectWord(system, front, 1) != 0 ||
            page.GetSelectWord(system, front, 0) != 0) {
            return false;
        }
    }
    return true;
}

ClosingStages::CompileReportFigures ClosingStages::GetCompileReportFigures() const {
    CompileReportFigures figures;
    const std::size_t notRows =
        kPatLinesNotRows + (m_state.MarksWithoutComb() ? kStartPatLines : 0);
    // With start pages 3 + 12 lines are no rows, so 115 lines give 100. The comparison keeps a
    // shorter list from wrapping the unsigned difference.
    figures.patRows = m_pages.m_PatLines.size() > notRows ? m_pages.m_PatLines.size() - notRows : 0;

    const int systems = m_state.SystemCount();
    std::uint64_t emptySlots = 0;
    for (const tagCntDataPage& page : m_pages.m_Pages) {
        if (IsStartPage(page)) {
            continue;
        }
        ++figures.cntRows;
        for (int system = 1; system <= systems; ++system) {
            emptySlots += IsSystemSlotEmpty(page, system) ? 1u : 0u;
        }
    }
    // A program without a row uses nothing.
    const std::uint64_t systemSlots = figures.cntRows * static_cast<std::uint64_t>(systems);
    // The share of used slots in whole percent, rounded down. Ten pages on 4 systems make 40
    // slots; with 6 empty the result is 34 * 100 / 40 = 85.
    figures.efficiency = systemSlots == 0 ? 0 : (systemSlots - emptySlots) * 100 / systemSlots;
    figures.knitTimeHigh = m_nKnitTimeHigh;
    figures.knitTimeMiddle = m_nKnitTimeMiddle;
    figures.knitTimeLow = m_nKnitTimeLow;
    return figures;
}

QString ClosingStages::FormatCompileReport(const CompileReportFigures& figures) {
    const QStringList lines{
        FormatCompileMessage(kReportCntRows, {figures.cntRows}),
        FormatCompileMessage(kReportPatRows, {figures.patRows}),
        FormatCompileMessage(kReportEfficiency, {figures.efficiency}),
        KnitTimeLine(kReportKnitTimeHigh, figures.knitTimeHigh),
        KnitTimeLine(kReportKnitTimeMiddle, figures.knitTimeMiddle),
        KnitTimeLine(kReportKnitTimeLow, figures.knitTimeLow),
    };
    return lines.join(u"\n\n");
}

void ClosingStages::ShowCompileReport() {
    ShowCompileHint(FormatCompileReport(GetCompileReportFigures()));
}

}  // namespace compile
